#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ContentStore;
class CreationAttachSheet;
class CreationStore;
class DesktopServices;
class QLabel;
class QLineEdit;
class QMessageBox;
class QScrollArea;
class QVBoxLayout;
class SavedMediaLibraryState;

// The "Saved media" tab: every finished file once, searchable, with the posts using it, attaching
// to another post and moving files nothing needs to the Trash. Brings its own scrolling. The
// stores and desktop must outlive it.
class SavedMediaLibrary final : public QWidget {
    Q_OBJECT
public:
    SavedMediaLibrary(CreationStore& store, ContentStore& content, std::function<void(const QUuid&)> openPost,
                      std::shared_ptr<DesktopServices> desktop, QWidget* parent = nullptr);
    ~SavedMediaLibrary() override;

    SavedMediaLibraryState& state() const { return *m_state; }
    QLineEdit* searchField() const { return m_search; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* errorLabel() const { return m_error; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The entry widgets, in list order.
    QList<QWidget*> entries() const;
    CreationAttachSheet* attachSheet() const { return m_attachSheet; }
    QMessageBox* removalDialog() const { return m_removal; }

private:
    void rebuildEntries();
    void refresh();
    QWidget* makeEntry(qsizetype index, QWidget* parent);

    std::unique_ptr<SavedMediaLibraryState> m_state;
    std::shared_ptr<DesktopServices> m_desktop;
    QLineEdit* m_search = nullptr;
    QLabel* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QLabel* m_error = nullptr;
    QPointer<CreationAttachSheet> m_attachSheet;
    QPointer<QMessageBox> m_removal;
};
