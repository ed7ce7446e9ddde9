/*
 * Builds the rows at the top of a clip's page and keeps them in step with the session for one item
 * fixed at construction. refresh() rereads the name, the RED flag and both link states, finding
 * the clip by its ID each time. The check for a missing source is kept apart in checkSource(),
 * which runs at construction and on design changes, so an ordinary refresh does not repeat it.
 * Both link buttons pass the session the state they last displayed, which refresh() records.
 */
#include "inspector/ui/ClipInspectorHeader.h"

#include "inspector/ClipInspectorRows.h"
#include "inspector/ui/ClipInspectorParts.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using ClipInspectorParts::smallButton;

ClipInspectorHeader::ClipInspectorHeader(VideoTimelineEditorSession& session, const VideoTimelineSelection& item,
                                         QWidget* parent)
    : InspectorControl(parent), m_session(session), m_item(item)
{
    QVBoxLayout* stack = ClipInspectorParts::column(this, 14);

    m_fileName = new QLabel(this);
    m_fileName->setTextFormat(Qt::PlainText);
    m_fileName->setWordWrap(true);
    m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fileName->setProperty("outsideText", true);
    AppStyle::setTextStyle(m_fileName, AppStyle::TextStyle::callout);
    QFont semibold = AppStyle::font(AppStyle::TextStyle::callout);
    semibold.setWeight(QFont::DemiBold);
    m_fileName->setFont(semibold);
    // Room for two lines: with a line spacing of 18 the label stops at 36 pixels, and a longer
    // name is cut off instead of pushing the rows below down.
    m_fileName->setMaximumHeight(QFontMetrics(semibold).lineSpacing() * 2);
    stack->addWidget(m_fileName);

    // Made for video clips only; for audio m_raw stays null, which refresh() tests. Whether the
    // file is RED decides visibility and not creation, so a clip whose source changes gains or
    // loses the button at the next refresh.
    if (item.kind == VideoTimelineSelection::Kind::video) {
        m_raw = smallButton(QStringLiteral("RED RAW Controls…"), this);
        m_raw->setIcon(SymbolIcons::icon(QStringLiteral("camera.aperture"), 12));
        creatorHelp(m_raw, QStringLiteral("Camera ISO, white balance, exposure and RED tone mapping"));
        connect(m_raw, &QPushButton::clicked, this, [this] { m_session.setRawControlsID(m_item.id); });
        stack->addWidget(m_raw, 0, Qt::AlignLeft);
    }

    auto* clipRow = new QHBoxLayout;
    QLabel* thisClip = AppStyle::styledLabel(QStringLiteral("This clip"), AppStyle::TextStyle::caption, this);
    thisClip->setWordWrap(false);
    AppStyle::setSecondary(thisClip);
    clipRow->addWidget(thisClip);
    clipRow->addStretch(1);
    m_trackEffects = smallButton(QStringLiteral("Track effects →"), this);
    connect(m_trackEffects, &QPushButton::clicked, this, [this] {
        // Looks up the clip's track before the selection is touched, then drops the clip selection
        // and selects the track. If the clip is no longer in the design, shown() has no track and
        // the selected track is set to none.
        const std::optional<QUuid> track = shown().trackID;
        m_session.setSelection(std::nullopt);
        m_session.setSelectedTrackID(track);
    });
    clipRow->addWidget(m_trackEffects);
    stack->addLayout(clipRow);

    m_missing = new QLabel(this);
    m_missing->setTextFormat(Qt::PlainText);
    m_missing->setText(QStringLiteral("Source missing. Relink before export."));
    AppStyle::setTextStyle(m_missing, AppStyle::TextStyle::caption);
    const QColor orange = AppStyle::colors().orange;
    m_missing->setStyleSheet(QStringLiteral("color: %1;").arg(orange.name()));
    // The symbol is sized to match the text. pixelSize() is -1 for a font sized in points, so this
    // counts on AppStyle giving its fonts in pixels.
    const int symbol = AppStyle::font(AppStyle::TextStyle::caption).pixelSize();
    auto* missingRow = new QWidget(this);
    auto* missingLayout = new QHBoxLayout(missingRow);
    missingLayout->setContentsMargins(0, 0, 0, 0);
    missingLayout->setSpacing(4);
    auto* triangle = new QLabel(missingRow);
    triangle->setPixmap(
        SymbolIcons::icon(QStringLiteral("exclamationmark.triangle"), symbol, orange).pixmap(symbol, symbol));
    missingLayout->addWidget(triangle);
    // Moves the label from the header into the row beside the triangle. checkSource() hides the
    // label's parent to hide both, so the label must stay a direct child of this row.
    m_missing->setParent(missingRow);
    missingLayout->addWidget(m_missing, 1);
    stack->addWidget(missingRow);

    m_link = smallButton({}, this);
    // Sends the state the button was showing, not one looked up now, so the click acts on what its
    // label offered.
    connect(m_link, &QPushButton::clicked, this, [this] { m_session.toggleAVLink(m_item, m_linkShownLinked); });
    stack->addWidget(m_link, 0, Qt::AlignLeft);
    m_settingsLink = smallButton({}, this);
    connect(m_settingsLink, &QPushButton::clicked, this,
            [this] { m_session.toggleClipSettingsLink(m_item, m_settingsShownLinked); });
    stack->addWidget(m_settingsLink, 0, Qt::AlignLeft);

    // The signal reports later changes only, hence the direct call that follows for the first
    // state. With this object as the receiver, the connection ends when the header is destroyed.
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &ClipInspectorHeader::checkSource);
    checkSource();
    refresh();
}

// Searches only the list that matches the item's kind. An audio clip never counts as RED. A clip
// that is not found gives the defaults: empty name, not RED, no track.
ClipInspectorHeader::Shown ClipInspectorHeader::shown() const
{
    const VideoDesign& design = m_session.design();
    if (m_item.kind == VideoTimelineSelection::Kind::video) {
        for (const VideoClip& clip : design.clips)
            if (clip.id == m_item.id)
                return {clip.source.name(), clip.source.isRED(), clip.trackID};
    } else {
        for (const VideoAudioClip& clip : design.audio)
            if (clip.id == m_item.id)
                return {clip.source.name(), false, clip.trackID};
    }
    return {};
}

void ClipInspectorHeader::checkSource()
{
    const VideoDesign& design = m_session.design();
    // Stays empty when the clip is not in the design, and the notice is then hidden: a deleted
    // clip is not reported as a missing source.
    std::optional<VideoMediaReference> source;
    for (const VideoClip& clip : design.clips)
        if (m_item.kind == VideoTimelineSelection::Kind::video && clip.id == m_item.id)
            source = clip.source;
    for (const VideoAudioClip& clip : design.audio)
        if (m_item.kind == VideoTimelineSelection::Kind::audio && clip.id == m_item.id)
            source = clip.source;
    m_missing->parentWidget()->setVisible(source && ClipInspectorRows::sourceMissing(*source));
}

void ClipInspectorHeader::refresh()
{
    const Shown now = shown();
    m_fileName->setText(now.name);
    if (m_raw)
        m_raw->setVisible(now.red);

    // Empty when there is no link to offer. The button is then hidden and m_linkShownLinked keeps
    // its old value, which matters only once the button shows again and has been updated.
    const std::optional<VideoTimelineEditorSession::LinkControl> link = m_session.avLinkControl(m_item);
    m_link->setVisible(link.has_value());
    if (link) {
        m_linkShownLinked = link->linked;
        // A button reads "&" as a shortcut mark unless doubled.
        m_link->setText(QString(link->label).replace(QStringLiteral("&"), QStringLiteral("&&")));
        m_link->setIcon(SymbolIcons::icon(link->symbol, 12));
        creatorHelp(m_link, link->help);
    }
    // Unlike the link above, this control is not optional, so its button stays visible and is
    // updated on every refresh.
    const VideoTimelineEditorSession::LinkControl settings = m_session.clipSettingsLinkControl(m_item);
    m_settingsShownLinked = settings.linked;
    m_settingsLink->setText(settings.label);
    m_settingsLink->setIcon(SymbolIcons::icon(settings.symbol, 12));
    creatorHelp(m_settingsLink, settings.help);
}
