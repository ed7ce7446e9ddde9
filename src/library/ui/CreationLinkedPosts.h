#pragma once

#include <QDialog>

class CreationEditorHost;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The linked-posts panel of the creation editor: each post the creation serves with a button
// that opens it, or a note for a post that was removed. A sheet 650 wide, rebuilt whenever the
// host changes. The host must outlive it.
class CreationLinkedPosts final : public QDialog {
    Q_OBJECT
public:
    static constexpr int panelWidth = 650;

    explicit CreationLinkedPosts(CreationEditorHost& host, QWidget* parent = nullptr);

    QPushButton* doneButton() const { return m_done; }
    // The rows in stored order.
    QList<QWidget*> rows() const;
    QLabel* emptyLabel() const { return m_empty; }

private:
    void refresh();

    CreationEditorHost& m_host;
    QPushButton* m_done = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_empty = nullptr;
};
