#pragma once

#include <QDialog>

class CreationEditorHost;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The exports panel of the creation editor: the creation's finished files, newest first, each
// with Play, Show in file manager, Move to Trash and "Attach to existing post…", and the entry to
// clean up copied media. A fixed 730 x 460 sheet; rebuilt whenever the host changes. The host
// must outlive it.
class CreationExportLibrary final : public QDialog {
    Q_OBJECT
public:
    static constexpr int panelWidth = 730;
    static constexpr int panelHeight = 460;

    explicit CreationExportLibrary(CreationEditorHost& host, QWidget* parent = nullptr);

    QPushButton* doneButton() const { return m_done; }
    // The row of the export with that file name, once listed.
    QWidget* row(const QString& fileName) const;
    QWidget* cleanupRow() const { return m_cleanupRow; }
    QPushButton* cleanupButton() const { return m_cleanup; }
    QLabel* emptyLabel() const { return m_empty; }

private:
    void refresh();

    CreationEditorHost& m_host;
    QPushButton* m_done = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_cleanupRow = nullptr;
    QPushButton* m_cleanup = nullptr;
    QLabel* m_empty = nullptr;
};
