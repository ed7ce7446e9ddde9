#pragma once

#include "planner/ContentCampaign.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>

class ContentCampaignEditorState;
class ContentStore;
class ContentTextEditor;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class QPushButton;
class QWidget;

// The sheet that names a plan, edits its notes and, for a plan made for a song, its target release
// date. Works on a private copy until "Save plan"; window-modal, 560 wide. Escape runs Cancel,
// Return runs "Save plan", and closing the window does nothing.
class ContentCampaignEditor final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 560;
    static QString discardTitle() { return QStringLiteral("Discard these plan changes?"); }

    ContentCampaignEditor(ContentStore& store, const ContentCampaign& original,
                          std::function<void(const ContentCampaign&)> onSave, QWidget* parent = nullptr);
    ~ContentCampaignEditor() override;

    ContentCampaignEditorState& state() const { return *m_state; }
    QLabel* headingLabel() const { return m_heading; }
    QLineEdit* nameField() const { return m_name; }
    QWidget* songSection() const { return m_song; }
    QLabel* songLabel() const { return m_songTitle; }
    QCheckBox* releaseToggle() const { return m_releaseToggle; }
    QDateEdit* releasePicker() const { return m_releasePicker; }
    ContentTextEditor* notesEditor() const { return m_notes; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }
    // The discard question while it is up.
    QMessageBox* discardQuestion() const { return m_question; }

    // Escape and the Cancel button: closes an unchanged sheet, else asks first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();

    std::unique_ptr<ContentCampaignEditorState> m_state;
    QLabel* m_heading = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_song = nullptr;
    QLabel* m_songTitle = nullptr;
    QCheckBox* m_releaseToggle = nullptr;
    QWidget* m_releaseRow = nullptr;
    QDateEdit* m_releasePicker = nullptr;
    ContentTextEditor* m_notes = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPointer<QMessageBox> m_question;
};
