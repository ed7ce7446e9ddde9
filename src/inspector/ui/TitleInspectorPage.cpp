/*
 * Lets the user edit one title or caption, found by its id in the output being edited. The
 * constructor builds the widgets once, in order, and refresh() then copies the design's values
 * into them. User changes go to the session through bindings or through an edited copy of the
 * design. Three parts depend on the state and are made later: word rows, placement rows and the 3D
 * editor. The Text Styles popover follows a flag in the session, which syncPopover() compares with
 * what is on screen.
 */
#include "inspector/ui/TitleInspectorPage.h"

#include "inspector/TextStyleGalleryModel.h"
#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/CreatorTextStyleGallery.h"
#include "inspector/ui/InspectorSection.h"
#include "inspector/ui/TextStylesPopover.h"

#include "assets/ui/CreatorFontChooser.h"
#include "model/CaptionStyles.h"
#include "captions/ui/CreatorTextFillEditor.h"
#include "editor/VideoTimelineEditorSession.h"
#include "effects/ui/Creator3DTextEditor.h"
#include "model/CaptionAnimation.h"
#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/DisclosureGroup.h"
#include "ui/NumberField.h"
#include "ui/SymbolIcons.h"
#include "viewer/ui/BufferedTitleInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>

using ClipInspectorParts::column;
using ClipInspectorParts::note;

namespace {

// The frame around the text editor: a rounded rectangle stroked in the text colour at 0.12.
class TextFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor stroke = AppStyle::colors().text;
        stroke.setAlphaF(0.12);
        painter.setPen(QPen(stroke, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-unit inset puts the centre of the one-wide stroke on pixel centres, so the line
        // stays sharp and is not cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
};

QPushButton* symbolButton(const QString& text, const QString& symbol, QWidget* parent)
{
    auto* button = new QPushButton(SymbolIcons::icon(symbol, 14), text, parent);
    return button;
}

QFont editorFont()
{
    QFont font;
    font.setPointSizeF(14);
    return font;
}

// Counts runs of characters between blanks. Skipping empty parts keeps leading, trailing and
// repeated blanks out of the count: "  two  words " gives 2, and an empty text gives 0.
qsizetype textWordCount(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts).size();
}

// The title as the edited output shows it.
std::optional<VideoTitle> shownTitle(const VideoTimelineEditorSession& session, const QUuid& id)
{
    // The result is a copy, so later changes to the design don't reach it. A title that the edited
    // output doesn't contain gives no value.
    for (const VideoTitle& title : session.design().timelineTitles(session.editedProfileID()))
        if (title.id == id)
            return title;
    return std::nullopt;
}

} // namespace

TitleInspectorPage::TitleInspectorPage(VideoTimelineEditorSession& session, const QUuid& titleID, QWidget* parent)
    : InspectorControl(parent), m_session(session), m_id(titleID)
{
    const std::optional<VideoTitle> title = shownTitle(session, titleID);
    // Decided once for the life of the page, because it settles which widgets exist: the caption
    // items for a caption, the 3D group for anything else. A title that can't be found counts as
    // no caption.
    m_caption = title && title->isCaption.value_or(false);

    QVBoxLayout* page = column(this, 16);
    m_animation = symbolButton(QStringLiteral("Open Animation workspace"),
                               QStringLiteral("point.topleft.down.curvedto.point.bottomright.up"), this);
    connect(m_animation, &QPushButton::clicked, this,
            [this] { m_session.openCreativeWorkspace(CreatorEditingWorkspace::animation); });
    // This button sits on the page itself and the rest goes into m_body, so it stays available
    // while refresh() hides the body.
    page->addWidget(m_animation, 0, Qt::AlignLeft);

    m_body = new QWidget(this);
    QVBoxLayout* stack = column(m_body, 16);
    page->addWidget(m_body);

    m_delete = InspectorFields::deleteOverlayButton(session, m_body);
    stack->addWidget(m_delete, 0, Qt::AlignLeft);

    if (m_caption)
        buildCaptionItems(stack);

    auto* frame = new TextFrame(m_body);
    frame->setFixedHeight(96);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(4, 4, 4, 4);
    m_text = new BufferedTitleInput(session.titleValue(m_id, &VideoTitle::text, QString()),
                                    BufferedTitleInput::Form::full, editorFont(), {}, frame);
    m_text->setAccessibleName(QStringLiteral("Title text"));
    frameLayout->addWidget(m_text);
    stack->addWidget(frame);

    InspectorSection* timing = inspectorSection(QStringLiteral("Timing"), m_body);
    // Bindings are made from the title's id, not from the copy fetched above, so edits go to the
    // design and not to that copy.
    m_start = InspectorFields::numeric(QStringLiteral("Start"), session.titleValue(m_id, &VideoTitle::start, 0.0), timing);
    m_end = InspectorFields::numeric(QStringLiteral("End"), session.titleValue(m_id, &VideoTitle::end, 3.0), timing);
    timing->content()->addWidget(m_start);
    timing->content()->addWidget(m_end);
    stack->addWidget(timing);

    buildType(stack);
    if (!m_caption)
        buildThreeD(stack);
    buildPlacement(stack);
    // Must stay last: refresh() writes to widgets that the build functions above create.
    refresh();
}

TitleInspectorPage::~TitleInspectorPage()
{
    // The popover no longer reports to this page while it goes.
    if (TextStylesPopover* popover = m_popover.data()) {
        // Cleared before the deletion because eventFilter() compares against m_popover, and a
        // visible popup is hidden while it is destroyed. That must not switch off the session's
        // flag.
        m_popover = nullptr;
        popover->removeEventFilter(this);
        // The popover is a child of the window, not of this page, so it would outlive the page,
        // and its gallery's callback uses this page.
        delete popover;
    }
}

void TitleInspectorPage::registerPage(InspectorPageTable& pages)
{
    pages.insert(InspectorPageKind::title, [](InspectorPanel& panel, QWidget* parent) -> QWidget* {
        const std::optional<VideoTitle> title = panel.session().selectedTitle();
        // Without a selected title there is nothing to edit, and the factory returns null.
        if (!title)
            return nullptr;
        return new TitleInspectorPage(panel.session(), title->id, parent);
    });
}

// True while a motion recording runs, is being prepared or waits to start. refresh() hides the
// body for that time, which keeps the title from being edited here.
bool TitleInspectorPage::guarded() const
{
    return m_session.motionRecording() || m_session.preparingMotion() || m_session.pendingMotionStart().has_value();
}

// Runs only for captions, so the members set here are used elsewhere only behind a check of
// m_caption.
void TitleInspectorPage::buildCaptionItems(QVBoxLayout* stack)
{
    QPushButton* timing = symbolButton(QStringLiteral("Open Caption Timing…"), QStringLiteral("macwindow"), m_body);
    connect(timing, &QPushButton::clicked, this, [this] { m_session.openCaptionTiming(); });
    stack->addWidget(timing, 0, Qt::AlignLeft);

    InspectorSection* section = inspectorSection(QStringLiteral("Caption sequence"), m_body);
    m_wholeSequence = new QCheckBox(QStringLiteral("Style whole caption sequence"), section);
    connect(m_wholeSequence, &QCheckBox::clicked, this, [this](bool on) { m_session.setCaptionWholeSequence(on); });
    section->content()->addWidget(m_wholeSequence);

    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(new QLabel(QStringLiteral("Caption style"), section));
    m_captionStyle = new QComboBox(section);
    m_captionStyle->setAccessibleName(QStringLiteral("Caption style"));
    // The items follow the order of allCases, so an item's index is also the index of its style.
    // The handler below and refresh() both depend on that.
    for (const CaptionStyle style : allCases<CaptionStyle>())
        m_captionStyle->addItem(rawValue(style));
    // activated reports a choice by the user and not setCurrentIndex, so refresh() can set the box
    // without writing a style back.
    connect(m_captionStyle, &QComboBox::activated, this, [this](int index) {
        m_session.captionStyle(m_id).setValue(allCases<CaptionStyle>().value(index));
    });
    pickerRow->addWidget(m_captionStyle, 1);
    section->content()->addLayout(pickerRow);

    m_captionNote = note(QString(), section);
    section->content()->addWidget(m_captionNote);

    m_wordTiming = new DisclosureGroup(QStringLiteral("Word timing"), section);
    m_wordCountNote = AppStyle::styledLabel(
        QStringLiteral("Word timing is estimated after changing the word count. Adjust it here if needed."),
        AppStyle::TextStyle::caption, m_wordTiming);
    m_wordCountNote->setStyleSheet(QStringLiteral("color: %1;").arg(AppStyle::colors().orange.name()));
    m_wordTiming->content()->addWidget(m_wordCountNote);
    m_wordRows = new QWidget(m_wordTiming);
    // The column starts empty; rebuildWords() fills it once the number of words is known.
    column(m_wordRows, 6);
    m_wordTiming->content()->addWidget(m_wordRows);
    m_wordTiming->content()->addWidget(
        note(QStringLiteral("Seconds from the start of this phrase. Drag or trim the phrase in the timeline to change its "
                            "overall timing."),
             m_wordTiming));
    section->content()->addWidget(m_wordTiming);
    stack->addWidget(section);
}

// Makes one row per word, and only when the number changes. With the same number the rows stay, so
// a field being edited keeps its focus, and refresh() just replaces the words and times.
void TitleInspectorPage::rebuildWords(int count)
{
    if (m_wordFields.size() == count)
        return;
    QLayout* rows = m_wordRows->layout();
    while (QLayoutItem* item = rows->takeAt(0)) {
        // Deferred because a field in one of these rows may be the sender of the signal that led
        // here.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_wordFields.clear();
    m_wordLabels.clear();
    for (int index = 0; index < count; ++index) {
        auto* row = new QWidget(m_wordRows);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* word = new QLabel(row);
        word->setTextFormat(Qt::PlainText);
        // The width of the word is ignored by the layout, so a long word is cut short instead of
        // widening the inspector.
        word->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(word, 1);
        auto* field = new NumberField(row);
        field->setFractionDigits(2, 2);
        field->setFixedWidth(70);
        field->setAccessibleName(QStringLiteral("Start"));
        // The binding is tied to the position of the word, not to its text, so a row that is kept
        // stays correct when the words change but their number doesn't.
        const EditorBinding<double> time = m_session.captionWordTime(m_id, index);
        connect(field, &NumberField::committed, this, [time, field](double value) {
            time.setValue(value);
            // The stored time is read back because it can differ from the typed one; the field
            // then shows what the session really holds.
            field->setValue(time.value());
        });
        line->addWidget(field);
        QLabel* unit = AppStyle::styledLabel(QStringLiteral("s"), AppStyle::TextStyle::caption, row);
        line->addWidget(unit);
        rows->addWidget(row);
        m_wordFields.append(field);
        m_wordLabels.append(word);
    }
}

void TitleInspectorPage::buildType(QVBoxLayout* stack)
{
    const std::optional<VideoTitle> title = shownTitle(m_session, m_id);
    InspectorSection* section = inspectorSection(QStringLiteral("Type"), m_body);
    m_follow = new QCheckBox(QStringLiteral("Follow project style"), section);
    connect(m_follow, &QCheckBox::clicked, this, [this](bool on) {
        VideoDesign next = m_session.design();
        // The flag is set for the edited output on a copy of the design, which then replaces the
        // old one as a whole.
        next.setTitle(m_id, &VideoTitle::followsProjectStyle, std::optional<bool>(on), m_session.editedProfileID());
        m_session.setDesign(next);
    });
    section->content()->addWidget(m_follow);
    m_followNote = note(QString(), section);
    section->content()->addWidget(m_followNote);

    m_fill = new CreatorTextFillEditor(
        m_session.titleValue(m_id, &VideoTitle::color, title ? title->color : QStringLiteral("FFFFFF")),
        m_session.titleValue(m_id, &VideoTitle::gradient), section);
    section->content()->addWidget(m_fill);

    m_font = new CreatorFontChooser(m_session.titleValue(m_id, &VideoTitle::font, title ? title->font : QString()),
                                    [this] { m_session.setTextStylesVisible(true); });
    // The chooser is created without a parent, so it is given one here.
    m_font->setParent(section);
    section->content()->addWidget(m_font);

    m_textStyles = symbolButton(QStringLiteral("Text Styles"), QStringLiteral("textformat.abc"), section);
    connect(m_textStyles, &QPushButton::clicked, this, [this] { m_session.setTextStylesVisible(true); });
    section->content()->addWidget(m_textStyles, 0, Qt::AlignLeft);

    auto* finishRow = new QHBoxLayout;
    finishRow->addWidget(new QLabel(QStringLiteral("Finish"), section));
    m_finish = new QComboBox(section);
    m_finish->setAccessibleName(QStringLiteral("Finish"));
    // "Plain" stands for no treatment and takes index 0, which moves each treatment one place down
    // the list.
    m_finish->addItem(QStringLiteral("Plain"));
    for (const VideoTextTreatment treatment : allCases<VideoTextTreatment>())
        m_finish->addItem(rawValue(treatment));
    connect(m_finish, &QComboBox::activated, this, [this](int index) {
        // Index 0 clears the treatment, and so does a negative index. Index 2 stores the treatment
        // at position 1 of allCases, undoing the shift made by "Plain".
        const std::optional<VideoTextTreatment> treatment
            = index <= 0 ? std::nullopt : std::optional(allCases<VideoTextTreatment>().value(index - 1));
        m_session.titleValue(m_id, &VideoTitle::treatment).setValue(treatment);
    });
    finishRow->addWidget(m_finish, 1);
    section->content()->addLayout(finishRow);

    m_size = InspectorFields::adjustable(QStringLiteral("Size"), m_session.titleValue(m_id, &VideoTitle::size, 72.0), 12,
                                         240, section);
    section->content()->addWidget(m_size);
    m_backdrop = new QCheckBox(QStringLiteral("Text background"), section);
    connect(m_backdrop, &QCheckBox::clicked, this,
            [this](bool on) { m_session.titleValue(m_id, &VideoTitle::backdrop).setValue(on); });
    section->content()->addWidget(m_backdrop);
    stack->addWidget(section);
}

// Builds the toggle and an empty holder. The editor itself appears in the holder when refresh()
// finds a 3D configuration on the title, and goes when it is removed.
void TitleInspectorPage::buildThreeD(QVBoxLayout* stack)
{
    m_threeDGroup = new DisclosureGroup(QStringLiteral("3D lettering"), m_body);
    m_threeDToggle = new QCheckBox(QStringLiteral("Enable 3D lettering"), m_threeDGroup);
    connect(m_threeDToggle, &QCheckBox::clicked, this, [this](bool on) {
        m_session.threeDLettering(m_id).setValue(on);
        // Refreshing at once makes the editor appear or disappear together with the click.
        refresh();
    });
    m_threeDGroup->content()->addWidget(m_threeDToggle);
    m_threeDHolder = new QWidget(m_threeDGroup);
    column(m_threeDHolder, 0);
    m_threeDGroup->content()->addWidget(m_threeDHolder);
    stack->addWidget(m_threeDGroup);
}

void TitleInspectorPage::buildPlacement(QVBoxLayout* stack)
{
    m_placementSection = inspectorSection(QStringLiteral("Placement"), m_body);
    m_output = InspectorFields::outputSelector(m_session, m_placementSection);
    m_placementSection->content()->addWidget(m_output);
    // The rows stay empty here. They depend on the output, so rebuildPlacement() fills them during
    // refresh().
    m_placementRows
        = new OverlayPlacementRows(m_session, VideoTimelineSelection::title(m_id), 11, m_placementSection);
    m_placementSection->content()->addWidget(m_placementRows);
    m_placementNote = note(QString(), m_placementSection);
    m_placementSection->content()->addWidget(m_placementNote);
    stack->addWidget(m_placementSection);
}

// Replaces the placement rows when the output has changed since the last call. With no output the
// old rows are still removed and nothing takes their place.
void TitleInspectorPage::rebuildPlacement(const std::optional<QString>& profileID)
{
    if (!m_placementRows->clearFor(profileID))
        return;
    // The button was part of the stack that clearFor() has just emptied, so the old pointer must
    // not be kept.
    m_match = nullptr;
    if (!profileID)
        return;
    const QString& profile = *profileID;
    // Each binding is fixed to this profile, which is why another output needs new rows and not
    // just new values.
    const auto field = [&](double VideoTextLayout::*key) { return m_session.textLayout(m_id, profile, key); };
    m_placementRows->build(profile, {{QStringLiteral("Across"), field(&VideoTextLayout::x), 0.05, 0.95},
                                     {QStringLiteral("Down"), field(&VideoTextLayout::y), 0.05, 0.95},
                                     {QStringLiteral("Width"), field(&VideoTextLayout::width), 0.2, 0.95},
                                     {QStringLiteral("Rotation °"), field(&VideoTextLayout::rotation), -180, 180}});
    // Added after build(), so it comes below the sliders and the reset line. As a member of the
    // same stack it is removed by the next clearFor().
    m_match = new QPushButton(QStringLiteral("Match linked positions"), m_placementRows);
    creatorHelp(m_match,
                QStringLiteral("Align linked copies to this box’s relative position. Keep their text, size, and width."));
    connect(m_match, &QPushButton::clicked, this, [this] { m_session.matchLinkedPositions(m_id); });
    m_placementRows->stack()->addWidget(m_match);
}

// Opens, updates or closes the popover so that it agrees with the session's flag. Calling it again
// without a change only renews the note and the selection.
void TitleInspectorPage::syncPopover()
{
    // isHidden() looks at the body's own flag. isVisible() would also be false while a parent
    // isn't shown yet, and would close the popover for that reason.
    const bool wanted = m_session.textStylesVisible() && !m_body->isHidden();
    if (!wanted) {
        if (m_popover) {
            TextStylesPopover* popover = m_popover;
            // The pointers are cleared and the filter removed before hide(), so this closing isn't
            // taken for one by the user. The object is deleted later because this can run while
            // the popover is still handling its own hide event.
            m_popover = nullptr;
            m_gallery = nullptr;
            m_popoverNote = nullptr;
            popover->removeEventFilter(this);
            popover->hide();
            popover->deleteLater();
        }
        return;
    }
    const std::optional<VideoTitle> title = shownTitle(m_session, m_id);
    std::optional<QString> selected;
    // A preset is marked as selected only while it is enabled; one without a stored flag counts as
    // enabled.
    if (title && title->textPreset && title->textPresetEnabled.value_or(true))
        selected = title->textPreset->name;
    const QString noteText = m_caption && m_session.captionWholeSequence()
        ? QStringLiteral("Applies to this caption sequence in linked formats.")
        : QStringLiteral("Applies to the selected title in linked formats.");
    // An open popover is updated in place, which keeps its position.
    if (m_popover) {
        m_popoverNote->setText(noteText);
        m_gallery->setSelected(selected);
        return;
    }
    // A popup of its own: parented to the page's window so it closes with the page.
    m_popover = new TextStylesPopover(window());
    // Closing should only hide the popover. syncPopover() deletes it and drops the pointers to its
    // note and gallery at the same time.
    m_popover->setAttribute(Qt::WA_DeleteOnClose, false);
    QLabel* heading = AppStyle::styledLabel(QStringLiteral("Text Styles"), AppStyle::TextStyle::headline, m_popover);
    m_popover->stack()->addWidget(heading);
    m_popoverNote = note(noteText, m_popover);
    m_popover->stack()->addWidget(m_popoverNote);
    m_gallery = new CreatorTextStyleGallery(
        selected,
        [this](const VideoProjectStyle& style) {
            VideoDesign next = m_session.design();
            CaptionStyles::applyTextPreset(next, style, m_id, m_session.editedProfileID(),
                                           m_session.captionWholeSequence());
            m_session.setDesign(next);
        },
        m_popover);
    m_popover->stack()->addWidget(m_gallery);
    // The filter lets the page notice when the popup is closed by the user.
    m_popover->installEventFilter(this);
    // Gives the popover its final size before it is shown, since the placement below calculates
    // with it.
    m_popover->adjustSize();
    // Below the button, kept on its screen: shifted left at the right edge, above when no room below.
    QPoint at = m_textStyles->mapToGlobal(QPoint(0, m_textStyles->height()));
    if (const QScreen* screen = m_textStyles->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = m_popover->size();
        // QRect's right() is the last column inside, hence the + 1. On an area from 0 to 1919 a
        // popover 480 wide may start at 1440 at most, so a button at 1600 moves it to 1440. The
        // outer max keeps the left edge in view if the popover is wider than the area.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
        // Example with an area 1080 high: a button at 900, 24 high, and a popover of 400 would end
        // at 1324, so the popover goes above and starts at 500. If that is above the area, it
        // starts at the area's top and may cover the button.
        if (at.y() + size.height() > area.bottom() + 1)
            at.setY(std::max(area.top(), m_textStyles->mapToGlobal(QPoint(0, 0)).y() - size.height()));
    }
    m_popover->move(at);
    m_popover->show();
}

// Copies the design's values into the widgets and makes or removes the parts that depend on them.
// Check boxes are connected to clicked and combo boxes to activated, so setting them here doesn't
// write to the session.
void TitleInspectorPage::refresh()
{
    const bool hold = guarded();
    m_body->setHidden(hold);
    const std::optional<VideoTitle> title = shownTitle(m_session, m_id);
    // The fields keep their last values when the title is gone or motion is being recorded. The
    // popover still needs its check, because a hidden body must close it.
    if (!title || hold) {
        syncPopover();
        return;
    }
    m_text->update(m_session.titleValue(m_id, &VideoTitle::text, QString()), editorFont(), {});

    if (m_caption) {
        m_wholeSequence->setChecked(m_session.captionWholeSequence());
        // A caption without a stored style is shown as clean.
        m_captionStyle->setCurrentIndex(
            allCases<CaptionStyle>().indexOf(title->captionStyle.value_or(CaptionStyle::clean)));
        m_captionNote->setText(
            m_session.captionWholeSequence()
                ? QStringLiteral("Style, font, size, color and background apply to this caption sequence. Unlinked "
                                 "platform versions stay unchanged.")
                : QStringLiteral("Appearance edits apply only to this phrase. Words and timing are always edited "
                                 "individually."));
        // Warns when the times are estimates: either none are stored, or their number no longer
        // fits the text, such as 4 stored words for a text of 5.
        m_wordCountNote->setVisible(!title->captionWords
                                    || title->captionWords->size() != textWordCount(title->text));
        const QList<CaptionWord> words = CaptionAnimation::words(*title);
        // Must run before the loop, which expects one label and one field for each word.
        rebuildWords(int(words.size()));
        for (int index = 0; index < words.size(); ++index) {
            m_wordLabels[index]->setText(words[index].text);
            m_wordFields[index]->setValue(m_session.captionWordTime(m_id, index).value());
        }
    }

    const std::optional<QString> profileID = m_session.editedProfileID();
    const bool styled = m_session.design().projectStyle(profileID).has_value();
    const bool follows = title->followsProjectStyle.value_or(true);
    // Following makes sense only if the output has a project style, so both the box and its note
    // are hidden otherwise. A title without a stored choice counts as following.
    m_follow->setVisible(styled);
    m_followNote->setVisible(styled);
    m_follow->setChecked(follows);
    m_followNote->setText(follows
                              ? QStringLiteral("Changing font, fill, or animation creates an individual override.")
                              : QStringLiteral("Individual override. Turn on Follow to use the project style again."));
    m_fill->sync();
    m_font->refresh();
    // The + 1 makes room for "Plain": the first treatment shows as index 1, and no treatment as
    // index 0.
    m_finish->setCurrentIndex(title->treatment ? int(allCases<VideoTextTreatment>().indexOf(*title->treatment)) + 1 : 0);
    m_backdrop->setChecked(title->backdrop);

    // The group is missing for captions. For the rest there are three cases: a configuration
    // without an editor creates one, an editor without a configuration is removed, and an existing
    // pair is brought up to date.
    if (m_threeDGroup) {
        m_threeDToggle->setChecked(title->threeD.has_value());
        if (title->threeD && !m_threeD) {
            const EditorBinding<std::optional<Creator3DTextConfiguration>> stored
                = m_session.titleValue(m_id, &VideoTitle::threeD);
            m_threeD = new Creator3DTextEditor(
                {[stored] { return stored.value().value_or(Creator3DTextConfiguration()); },
                 [stored](const Creator3DTextConfiguration& next) { stored.setValue(next); }},
                m_session.titleValue(m_id, &VideoTitle::color, QStringLiteral("FFFFFF")), m_threeDHolder);
            m_threeDHolder->layout()->addWidget(m_threeD);
        } else if (!title->threeD && m_threeD) {
            // Taken off the screen at once and deleted later; with the pointer cleared, turning 3D
            // on again creates a new editor.
            m_threeD->hide();
            m_threeD->deleteLater();
            m_threeD = nullptr;
        } else if (m_threeD) {
            m_threeD->sync();
        }
    }

    // Called on each full refresh, but it returns early while the output stays the same, so
    // sliders are not replaced under the pointer.
    rebuildPlacement(profileID);
    const std::optional<VideoDestination> local = m_session.design().localEditDestination(profileID);
    m_placementNote->setText(local ? QStringLiteral("Editing only ") + rawValue(*local)
                                   : QStringLiteral("Linked edits preserve destination-only overlays."));
    // Comes last because a new popover is placed beside the Text Styles button and shows the state
    // settled above.
    syncPopover();
}

bool TitleInspectorPage::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the popover (a click outside or Escape) turns the presentation off.
    if (watched == m_popover && event->type() == QEvent::Hide)
        m_session.setTextStylesVisible(false);
    // The event is passed on, so hiding carries on as usual.
    return InspectorControl::eventFilter(watched, event);
}
