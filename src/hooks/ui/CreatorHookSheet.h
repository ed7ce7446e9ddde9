/*
 * Puts the settings of one hook on screen over a state object that the sheet owns, using modal
 * dialogs borrowed from its creator. Ownership is split: a unique_ptr holds the state, while the
 * controls are plain pointers that the accessors lend out. Outside code reaches the data through
 * state() and the controls through those accessors, and learns from a single signal that the sheet
 * is done.
 */
#pragma once

#include "hooks/CreatorHookSheetState.h"

#include <QWidget>

#include <memory>

// Forward declarations are enough because the header uses these types by pointer or reference
// alone. Code that works with a control through an accessor must include that control's own
// header.
class Clock;
class DoubleSlider;
class HookCardPreview;
class HookSourceThumbnail;
class MediaImportDialogs;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The hook sheet's content: the settings of one hook, its preview and the buttons that prepare and
// apply it. It reads and drives a CreatorHookSheetState; "Cancel" and a successful apply close the
// dialog around it, and the state closes with the sheet.
class CreatorHookSheet final : public QWidget {
    Q_OBJECT
public:
    // The sheet takes over the state but merely refers to the dialogs, which therefore have to
    // outlive it.
    CreatorHookSheet(std::unique_ptr<CreatorHookSheetState> state, MediaImportDialogs& dialogs,
                     QWidget* parent = nullptr);
    // The sheet has no clock member of its own. HookCardPreview keeps its clock by reference, so a
    // clock passed on to that preview must live at least as long as the preview.
    CreatorHookSheet(std::unique_ptr<CreatorHookSheetState> state, MediaImportDialogs& dialogs, const Clock& clock,
                     QWidget* parent = nullptr);
    ~CreatorHookSheet() override;

    // Dereferences without a check, so the state must not be null. The method is const, yet the
    // reference it returns allows changes.
    CreatorHookSheetState& state() const { return *m_state; }

    // The accessors give no ownership: callers must not delete what they get, nor keep it longer
    // than the sheet.
    QComboBox* clipPicker() const { return m_clips; }
    HookSourceThumbnail* thumbnail() const { return m_thumbnail; }
    QCheckBox* playheadToggle() const { return m_usePlayhead; }
    QPushButton* clipStartButton() const { return m_clipStart; }
    DoubleSlider* lengthSlider() const { return m_length; }
    QLabel* lengthLabel() const { return m_lengthValue; }
    QLabel* startsLabel() const { return m_starts; }
    QComboBox* languagePicker() const { return m_languages; }
    QLabel* captionsNote() const { return m_captionsNote; }
    QPushButton* backgroundButton() const { return m_backgroundButton; }
    QLabel* backgroundLabel() const { return m_backgroundName; }
    QLineEdit* headlineField() const { return m_headline; }
    QLabel* appliesToLabel() const { return m_appliesTo; }
    QLabel* previewImage() const { return m_previewImage; }
    HookCardPreview* exampleArt() const { return m_example; }
    QLabel* previewCaption() const { return m_previewCaption; }
    QWidget* requirementRow() const { return m_requirementRow; }
    QLabel* requirementLabel() const { return m_requirement; }
    QLabel* readinessLabel() const { return m_readiness; }
    QWidget* wordsGroup() const { return m_wordsGroup; }
    QPlainTextEdit* wordsBox() const { return m_words; }
    QLabel* errorLabel() const { return m_error; }
    QWidget* progressRow() const { return m_progressRow; }
    QLabel* phaseLabel() const { return m_phase; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* applyButton() const { return m_apply; }

signals:
    // "Cancel" or a successful apply; the dialog around the sheet, if any, closes too.
    void dismissed();

private:
    void refresh();
    // The accepted flag cannot reach listeners through dismissed(), which has no argument.
    void dismiss(bool accepted);

    // Members are destroyed before the QWidget base deletes its remaining children. Those children
    // briefly outlive the state, so nothing they do while being torn down may reach it.
    std::unique_ptr<CreatorHookSheetState> m_state;
    MediaImportDialogs& m_dialogs;

    QWidget* m_settings = nullptr;
    QComboBox* m_clips = nullptr;
    QWidget* m_sourceRow = nullptr;
    HookSourceThumbnail* m_thumbnail = nullptr;
    QLabel* m_sourceName = nullptr;
    QCheckBox* m_usePlayhead = nullptr;
    QPushButton* m_clipStart = nullptr;
    DoubleSlider* m_length = nullptr;
    QLabel* m_lengthValue = nullptr;
    QLabel* m_starts = nullptr;
    QComboBox* m_languages = nullptr;
    QLabel* m_captionsNote = nullptr;
    QPushButton* m_backgroundButton = nullptr;
    QLabel* m_backgroundName = nullptr;
    QLineEdit* m_headline = nullptr;
    QLabel* m_appliesTo = nullptr;
    QLabel* m_previewImage = nullptr;
    HookCardPreview* m_example = nullptr;
    QLabel* m_previewCaption = nullptr;
    QWidget* m_requirementRow = nullptr;
    QLabel* m_requirement = nullptr;
    QLabel* m_readiness = nullptr;
    QWidget* m_wordsGroup = nullptr;
    QPlainTextEdit* m_words = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_progressRow = nullptr;
    QLabel* m_phase = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_apply = nullptr;
    QStringList m_shownLocales;
};
