/*
 * Declares the sheet as a thin view over a ClipCaptionSheetState that it creates and owns. The
 * constructor creates the parts, and the private sync methods refresh them whenever the state
 * changes. The accessors hand out the live widgets, which remain owned by the sheet and must not
 * outlive it. The state's header is included in full because the constructor takes its nested
 * Inputs type by value, while the widget classes need only forward declarations.
 */
#pragma once

#include "captions/ClipCaptionSheetState.h"

#include <QList>
#include <QWidget>

class CaptionStylePreview;
class ClipCaptionPhraseList;
class QButtonGroup;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

// The auto-caption sheet's content, 668 × 720 and scrolling: destination, style, phrase length,
// the clip and its language, the generation, the phrases under review and the footer's manual
// title and SRT import. It shows its state and sends it the user's intents; being shown loads the
// languages, going away stops a generation.
class ClipCaptionSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 668;
    static constexpr int sheetHeight = 720;
    // Used on all four sides of the content, and again in sync() to work out how much room the
    // clip's name has. Changing it alters where that name is cut.
    static constexpr int margin = 24;
    static constexpr int spacing = 14;
    static constexpr int previewHeight = 90;

    explicit ClipCaptionSheet(ClipCaptionSheetState::Inputs inputs, std::shared_ptr<ClipCaptionGenerator> generator = nullptr,
                              UserDefaults* defaults = nullptr, QWidget* parent = nullptr);

    // Returns a modifiable state even from a const sheet; changes made through it reach the
    // widgets by way of the changed signal.
    ClipCaptionSheetState& state() const { return *m_state; }

    // ---- parts, for tests ----
    QScrollArea* scrollArea() const { return m_scroll; }
    QPushButton* headerButton() const { return m_header; }
    QComboBox* destinationPicker() const { return m_destination; }
    QLabel* destinationNote() const { return m_destinationNote; }
    QComboBox* stylePicker() const { return m_style; }
    CaptionStylePreview* preview() const { return m_preview; }
    QLabel* styleDetail() const { return m_detail; }
    QWidget* phraseLengthPicker() const { return m_phraseLength; }
    QList<QPushButton*> phraseLengthButtons() const { return m_lengthButtons; }
    QLabel* mediaName() const { return m_mediaName; }
    QLabel* clipLength() const { return m_clipLength; }
    QWidget* languageRow() const { return m_languageRow; }
    QComboBox* languagePicker() const { return m_language; }
    QLabel* speechNote() const { return m_speechNote; }
    QProgressBar* languageProgress() const { return m_languageProgress; }
    QLabel* noLanguages() const { return m_noLanguages; }
    QPushButton* generateButton() const { return m_generate; }
    QLabel* unavailableNote() const { return m_unavailable; }
    QLabel* noSourceHint() const { return m_noSource; }
    QWidget* phaseRow() const { return m_phaseRow; }
    QLabel* phaseLabel() const { return m_phase; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* reviewNote() const { return m_reviewNote; }
    QLabel* lockNote() const { return m_lockNote; }
    ClipCaptionPhraseList* phraseList() const { return m_phrases; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* addManualButton() const { return m_addManual; }
    QPushButton* importButton() const { return m_import; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Refreshes the whole sheet from the state, including the languages through syncLanguages().
    void sync();
    void syncLanguages();

    // Set in the initialiser list and never null afterwards. The sheet is its QObject parent, so
    // no explicit delete is needed.
    ClipCaptionSheetState* m_state;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_header = nullptr;
    QComboBox* m_destination = nullptr;
    QLabel* m_destinationNote = nullptr;
    QComboBox* m_style = nullptr;
    CaptionStylePreview* m_preview = nullptr;
    QLabel* m_detail = nullptr;
    QWidget* m_phraseLength = nullptr;
    // Makes the segments exclusive and maps each word count, used as the button id, to its
    // segment.
    QButtonGroup* m_lengths = nullptr;
    // The same segments as in the group, in the order they appear on screen.
    QList<QPushButton*> m_lengthButtons;
    QLabel* m_mediaName = nullptr;
    QLabel* m_clipLength = nullptr;
    QWidget* m_languageRow = nullptr;
    QComboBox* m_language = nullptr;
    QLabel* m_speechNote = nullptr;
    QProgressBar* m_languageProgress = nullptr;
    QLabel* m_noLanguages = nullptr;
    QPushButton* m_generate = nullptr;
    QLabel* m_unavailable = nullptr;
    QLabel* m_noSource = nullptr;
    QWidget* m_phaseRow = nullptr;
    QLabel* m_phase = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_reviewNote = nullptr;
    QLabel* m_lockNote = nullptr;
    ClipCaptionPhraseList* m_phrases = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_addManual = nullptr;
    QPushButton* m_import = nullptr;
    // The locales now in the language picker, kept so that syncLanguages() can tell whether a
    // refill is needed. It starts empty, like the picker.
    QStringList m_shownLocales;
};
