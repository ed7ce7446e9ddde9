#pragma once

#include "inspector/ProjectStyleEditorState.h"
#include "inspector/ui/EditorPanel.h"

#include <QList>
#include <QPointer>

#include <memory>

class AudioEffectRack;
class CreatorFontChooser;
class CreatorLookGallery;
class CreatorTextFillEditor;
class CreatorTextStyleGallery;
class DisclosureGroup;
class DoubleSlider;
class FileDialogs;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class VideoEffectRack;

// The timeline style panel: the header with "Done", the hint, the page picker and the scrolling
// page — the text style gallery and fields, the look gallery and intensity, the presets row, or
// the two master chains. It shows its ProjectStyleEditorState and sends the user's intents to it.
// A page's content is made when the page is selected and dropped when another is.
class CreatorProjectStyleEditor final : public EditorPanelContent {
    Q_OBJECT
public:
    static constexpr int panelWidth = 560;
    static constexpr int panelHeight = 700;
    static constexpr int inset = 20;

    // Takes the state.
    explicit CreatorProjectStyleEditor(ProjectStyleEditorState* state, QWidget* parent = nullptr);
    ~CreatorProjectStyleEditor() override;

    ProjectStyleEditorState& state() const { return *m_state; }
    // Shows the design again (undo, redo and edits made elsewhere).
    void refresh() override { sync(); }
    // The file panels through which the master video chain imports colour looks.
    void setFileDialogs(std::shared_ptr<FileDialogs> dialogs) { m_fileDialogs = std::move(dialogs); }

    // ---- parts, for tests; null while their page is not selected ----
    QPushButton* doneButton() const { return m_done; }
    QLabel* hintLabel() const { return m_hint; }
    QAbstractButton* pageButton(const QString& page) const;
    QScrollArea* scrollArea() const { return m_scroll; }
    CreatorTextStyleGallery* textStyleGallery() const;
    QCheckBox* applyToggle() const;
    QLineEdit* nameField() const;
    CreatorFontChooser* fontChooser() const;
    CreatorTextFillEditor* fillEditor() const;
    QComboBox* finishPicker() const;
    QComboBox* animationPicker() const;
    CreatorLookGallery* lookGallery() const;
    QCheckBox* lookEnabled() const;
    DoubleSlider* intensitySlider() const;
    QLabel* intensityLabel() const;
    QWidget* presetsRow() const { return m_presets; }
    QPushButton* saveButton() const { return m_save; }
    QLabel* savedNoticeLabel() const { return m_notice; }
    QPushButton* presetsButton() const { return m_presetsButton; }
    QMenu* presetsMenu() const { return m_presetsMenu; }
    DisclosureGroup* masterVideoGroup() const;
    DisclosureGroup* masterAudioGroup() const;
    VideoEffectRack* masterVideoRack() const;
    AudioEffectRack* masterAudioRack() const;

private:
    void sync();
    void showPage();
    QWidget* textStylesPage();
    QWidget* videoLooksPage();
    QWidget* masterFXPage();
    QWidget* makePresetsRow();
    void fillPresetsMenu();

    ProjectStyleEditorState* m_state;
    QPushButton* m_done = nullptr;
    QLabel* m_hint = nullptr;
    QButtonGroup* m_pages = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_pageColumn = nullptr;
    QString m_shownPage;
    QPointer<QWidget> m_page;

    QPointer<CreatorTextStyleGallery> m_textGallery;
    QPointer<QCheckBox> m_apply;
    QPointer<QLineEdit> m_name;
    QPointer<CreatorFontChooser> m_font;
    QPointer<CreatorTextFillEditor> m_fill;
    QPointer<QComboBox> m_finish;
    QPointer<QComboBox> m_animation;

    QPointer<CreatorLookGallery> m_lookGallery;
    QPointer<QCheckBox> m_lookEnabled;
    QPointer<DoubleSlider> m_intensity;
    QPointer<QLabel> m_percent;

    QWidget* m_presets = nullptr;
    QPushButton* m_save = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_presetsButton = nullptr;
    QMenu* m_presetsMenu = nullptr;
    QList<CreatorStylePreset> m_menuPresets;

    QPointer<DisclosureGroup> m_videoGroup;
    QPointer<DisclosureGroup> m_audioGroup;
    QPointer<VideoEffectRack> m_videoRack;
    QPointer<AudioEffectRack> m_audioRack;
    std::shared_ptr<FileDialogs> m_fileDialogs;
    bool m_syncing = false;
};
