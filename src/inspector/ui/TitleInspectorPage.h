/*
 * Declares an inspector page that edits one title or caption through a shared editor session. The
 * id given at construction selects what is edited and is const, so another title needs another
 * page. Controls are kept as plain pointers that start null, while the word fields and word labels
 * sit in lists that start empty. Private build methods add groups of controls to a vertical layout
 * handed to them, and two rebuild methods take the word count and the output profile as input. The
 * getters expose these parts so that tests can reach them.
 */
#pragma once

#include "inspector/ui/InspectorFields.h"
#include "inspector/ui/InspectorPanel.h"
#include "inspector/ui/OverlayPlacementRows.h"
#include "inspector/ui/TextStylesPopover.h"

#include <QPointer>
#include <QUuid>

class BufferedTitleInput;
class CreatorFontChooser;
class CreatorTextFillEditor;
class CreatorTextStyleGallery;
class Creator3DTextEditor;
class DisclosureGroup;
class InspectorSection;
class NumberField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;


// The page of a selected title or caption phrase: words, timing, caption word times, type, the
// "Text Styles" popover, 3D lettering (titles only) and placement in the output being edited.
// While a movement take is prepared, pending or recorded it holds only "Open Animation workspace".
class TitleInspectorPage final : public InspectorControl {
    Q_OBJECT
public:
    // The session is taken by reference and kept for the page's whole life, so it must outlive the
    // page. The id is held as the page's own copy.
    TitleInspectorPage(VideoTimelineEditorSession& session, const QUuid& titleID, QWidget* parent = nullptr);
    ~TitleInspectorPage() override;

    // Adds the page to the table under the title kind.
    static void registerPage(InspectorPageTable& pages);

    void refresh() override;

    // ---- parts, for tests ----
    QPushButton* animationButton() const { return m_animation; }
    // This getter and its neighbours return what the field holds at that moment, which is null
    // before the part has been made. Test for null before using a part that depends on the kind of
    // title or on the page's state.
    QWidget* body() const { return m_body; }
    BufferedTitleInput* textInput() const { return m_text; }
    QCheckBox* wholeSequenceToggle() const { return m_wholeSequence; }
    QComboBox* captionStylePicker() const { return m_captionStyle; }
    QLabel* captionNote() const { return m_captionNote; }
    DisclosureGroup* wordTiming() const { return m_wordTiming; }
    QLabel* wordCountNote() const { return m_wordCountNote; }
    // Returned by value: a list kept by the caller does not follow later changes to m_wordFields,
    // so ask again after a rebuild.
    QList<NumberField*> wordFields() const { return m_wordFields; }
    InspectorSecondsField* startField() const { return m_start; }
    InspectorSecondsField* endField() const { return m_end; }
    QCheckBox* followToggle() const { return m_follow; }
    QLabel* followNote() const { return m_followNote; }
    CreatorTextFillEditor* fillEditor() const { return m_fill; }
    CreatorFontChooser* fontChooser() const { return m_font; }
    QPushButton* textStylesButton() const { return m_textStyles; }
    // Converts the guarded pointer to a plain one, giving null once the popover has been
    // destroyed. Don't store the result across a return to the event loop.
    TextStylesPopover* textStylesPopover() const { return m_popover; }
    QLabel* popoverNote() const { return m_popoverNote; }
    CreatorTextStyleGallery* gallery() const { return m_gallery; }
    QComboBox* finishPicker() const { return m_finish; }
    InspectorAdjustable* sizeSlider() const { return m_size; }
    QCheckBox* backdropToggle() const { return m_backdrop; }
    DisclosureGroup* threeDGroup() const { return m_threeDGroup; }
    QCheckBox* threeDToggle() const { return m_threeDToggle; }
    Creator3DTextEditor* threeDEditor() const { return m_threeD; }
    InspectorOutputSelector* outputSelector() const { return m_output; }
    // "Across", "Down", "Width", "Rotation °"; empty without a current output.
    QList<InspectorAdjustable*> placementSliders() const { return m_placementRows->sliders(); }
    // Forwards straight to m_placementRows without a null check, as the slider and rotation
    // getters do, so the rows must exist before any of the three is called.
    QPushButton* resetPositionButton() const { return m_placementRows->resetPositionButton(); }
    QPushButton* resetRotationButton() const { return m_placementRows->resetRotationButton(); }
    QPushButton* matchButton() const { return m_match; }
    QLabel* placementNote() const { return m_placementNote; }

protected:
    // Qt calls this for objects on which the page was installed as a filter. Returning true stops
    // the event there; returning false lets the watched object handle it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCaptionItems(QVBoxLayout* stack);
    void buildType(QVBoxLayout* stack);
    void buildThreeD(QVBoxLayout* stack);
    void buildPlacement(QVBoxLayout* stack);
    void rebuildWords(int count);
    // An absent profile and a present but empty string are different inputs, so test the optional
    // itself and not the text.
    void rebuildPlacement(const std::optional<QString>& profileID);
    void syncPopover();
    bool guarded() const;

    VideoTimelineEditorSession& m_session;
    const QUuid m_id;
    bool m_caption = false;
    QPushButton* m_animation = nullptr;
    QWidget* m_body = nullptr;
    InspectorDeleteOverlayButton* m_delete = nullptr;
    BufferedTitleInput* m_text = nullptr;
    QCheckBox* m_wholeSequence = nullptr;
    QComboBox* m_captionStyle = nullptr;
    QLabel* m_captionNote = nullptr;
    DisclosureGroup* m_wordTiming = nullptr;
    QLabel* m_wordCountNote = nullptr;
    QWidget* m_wordRows = nullptr;
    // Both word lists hold plain pointers, so clearing them does not delete the widgets, and
    // deleting a widget leaves its entry dangling. Change list and widgets together.
    QList<NumberField*> m_wordFields;
    QList<QLabel*> m_wordLabels;
    InspectorSecondsField* m_start = nullptr;
    InspectorSecondsField* m_end = nullptr;
    QCheckBox* m_follow = nullptr;
    QLabel* m_followNote = nullptr;
    CreatorTextFillEditor* m_fill = nullptr;
    CreatorFontChooser* m_font = nullptr;
    QPushButton* m_textStyles = nullptr;
    // Guarded, unlike the other parts, because QPointer resets itself to null when the popover is
    // destroyed elsewhere. Check it before each use.
    QPointer<TextStylesPopover> m_popover;
    QLabel* m_popoverNote = nullptr;
    CreatorTextStyleGallery* m_gallery = nullptr;
    QComboBox* m_finish = nullptr;
    InspectorAdjustable* m_size = nullptr;
    QCheckBox* m_backdrop = nullptr;
    DisclosureGroup* m_threeDGroup = nullptr;
    QCheckBox* m_threeDToggle = nullptr;
    QWidget* m_threeDHolder = nullptr;
    Creator3DTextEditor* m_threeD = nullptr;
    InspectorSection* m_placementSection = nullptr;
    InspectorOutputSelector* m_output = nullptr;
    OverlayPlacementRows* m_placementRows = nullptr;
    QPushButton* m_match = nullptr;
    QLabel* m_placementNote = nullptr;
};
