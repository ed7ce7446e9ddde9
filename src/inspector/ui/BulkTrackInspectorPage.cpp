/*
 * Builds the page for a selection of several tracks and writes its edits back through the session.
 * The constructor makes three groups (audio, video, visual effects) once; refresh() then sets
 * their texts, check marks and visibility from the current design and selection. Each value
 * control holds a binding from groupValue() that looks up the selected tracks of its kind at the
 * moment of a read or write, so nothing about the selection is stored in the page. The copy
 * buttons work the same way and gather source and targets when clicked. The session is held by
 * reference and must outlive the page.
 */
#include "inspector/ui/BulkTrackInspectorPage.h"

#include "inspector/TrackInspectorGroups.h"
#include "inspector/ui/ClipInspectorParts.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

using namespace TrackInspectorGroups;

namespace {

// Wraps the session's whole design as one binding: a read takes the current design, a write hands
// the full changed design to setDesign(). The session is held by raw pointer, so a binding must
// not be used after the session is gone.
EditorBinding<VideoDesign> designOf(VideoTimelineEditorSession& session)
{
    VideoTimelineEditorSession* s = &session;
    return {[s] { return s->design(); }, [s](const VideoDesign& next) { s->setDesign(next); }};
}

// A push button whose long title wraps onto more lines in a narrow column.
class WrappingButton final : public QAbstractButton {
public:
    static constexpr int paddingX = 8;
    static constexpr int paddingY = 4;

    WrappingButton(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setText(text);
        AppStyle::setTextStyle(this, AppStyle::TextStyle::caption);
        setFocusPolicy(Qt::TabFocus);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Overrides the base class answer as well as the size policy's flag, since a custom widget
    // without a layout has to report its height for a width itself.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The wrapping room is the width less the side padding, kept at 1 or more so a tiny width
        // still gives a valid rectangle; the huge height only keeps the text from being limited
        // downwards. At width 100 the text has 84 pixels; if it wraps to 42 pixels high, the
        // result is 42 + 8 + 2 = 52.
        const QRect room(0, 0, std::max(1, width - 2 * paddingX), 100000);
        return fontMetrics().boundingRect(room, Qt::TextWordWrap, text()).height() + 2 * paddingY + 2;
    }
    QSize sizeHint() const override
    {
        // Prefers a single line. The 2 extra pixels remain as slack after heightForWidth() takes
        // off the padding: a text 200 wide asks for 218 and is measured in a room of 202, so it
        // does not wrap at its own preferred width.
        const int width = fontMetrics().horizontalAdvance(text()) + 2 * paddingX + 2;
        return {width, heightForWidth(width)};
    }
    // The widest word must fit.
    QSize minimumSizeHint() const override
    {
        // Word wrap breaks between words only, so the longest word sets the narrowest usable
        // width. An empty text leaves this at 0 and the button at its padding.
        int widest = 0;
        for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, fontMetrics().horizontalAdvance(word));
        const int width = widest + 2 * paddingX + 2;
        return {width, heightForWidth(width)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        // Fills in the rectangle, palette and the enabled, focus and hover state from the widget;
        // raised or sunken is not part of that and is added below.
        option.initFrom(this);
        if (isDown())
            option.state |= QStyle::State_Sunken;
        else
            option.state |= QStyle::State_Raised;
        // Only the bevel is drawn by the style. The text is painted by hand with the same padding
        // and wrap flag that heightForWidth() measures with; change one and the other must follow,
        // or lines get clipped.
        painter.drawControl(QStyle::CE_PushButtonBevel, option);
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(rect().adjusted(paddingX, paddingY, -paddingX, -paddingY),
                         Qt::AlignCenter | Qt::TextWordWrap, text());
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(AppStyle::colors().accent, 2));
            painter.setBrush(Qt::NoBrush);
            // A pen 2 wide straddles its path by 1 on each side, so the inset of 1 keeps the whole
            // focus ring inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        }
    }
};

// A child widget whose layout is a QVBoxLayout from column(). The constructor relies on that when
// it casts the group's layout back.
QWidget* group(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    ClipInspectorParts::column(widget, 14);
    return widget;
}

} // namespace

void BulkTrackInspectorPage::registerPage(InspectorPageTable& pages)
{
    pages.insert(InspectorPageKind::tracks, [](InspectorPanel& panel, QWidget* parent) -> QWidget* {
        return new BulkTrackInspectorPage(panel.session(), parent);
    });
}

// The inner lambda builds a new bulk binding for every read and write, from the design and
// selected keys of that moment. A control made once in the constructor therefore follows later
// changes of selection. The lambda holds the session pointer and not the page, and is copied into
// both halves of the result. The template is defined here because this file instantiates it, for
// double and bool.
template <typename T>
EditorBinding<T> BulkTrackInspectorPage::groupValue(VideoTrackKind kind, T VideoTimelineTrack::*key, T fallback)
{
    VideoTimelineEditorSession* s = &m_session;
    const auto binding = [s, kind, key, fallback] {
        return bulkValue(designOf(*s), bulkTracks(s->design(), s->selectedTrackKeys(), kind), key, fallback);
    };
    return {[binding] { return binding().value(); }, [binding](const T& value) { binding().setValue(value); }};
}

QCheckBox* BulkTrackInspectorPage::toggle(const QString& title, EditorBinding<bool> value, QWidget* parent)
{
    auto* box = new QCheckBox(title, parent);
    AppStyle::setTextStyle(box, AppStyle::TextStyle::caption);
    // Listens to clicked, which setChecked() does not emit, so a check mark set by refresh() is
    // not written back to the tracks.
    connect(box, &QCheckBox::clicked, this, [value](bool on) { value.setValue(on); });
    // The lambda above has already taken its own copy of the binding, so it can be moved into the
    // list here; the two statements must keep this order. refresh() walks this list to update the
    // boxes.
    m_toggles.append({box, std::move(value)});
    return box;
}

BulkTrackInspectorPage::BulkTrackInspectorPage(VideoTimelineEditorSession& session, QWidget* parent)
    : InspectorControl(parent), m_session(session)
{
    QVBoxLayout* stack = ClipInspectorParts::column(this, 14);
    m_headline = ClipInspectorParts::headline(this);
    stack->addWidget(m_headline);
    stack->addWidget(ClipInspectorParts::note(
        QStringLiteral("Shift-click selects a range. Ctrl-click adds or removes a track. Values below start with the "
                       "first track of each type; changing a value sets it on all selected tracks of that type."),
        this));

    m_audio = group(this);
    auto* audio = static_cast<QVBoxLayout*>(m_audio->layout());
    m_audioHeadline = ClipInspectorParts::headline(m_audio);
    audio->addWidget(m_audioHeadline);
    m_level = InspectorFields::gainControl(QStringLiteral("Level"),
                                           groupValue(VideoTrackKind::audio, &VideoTimelineTrack::gain, 1.0), m_audio);
    audio->addWidget(m_level);
    m_pan = InspectorFields::adjustable(QStringLiteral("Pan"),
                                        groupValue(VideoTrackKind::audio, &VideoTimelineTrack::pan, 0.0), -1, 1,
                                        m_audio);
    audio->addWidget(m_pan);
    m_mute = toggle(QStringLiteral("Mute selected audio tracks"),
                    groupValue(VideoTrackKind::audio, &VideoTimelineTrack::muted, false), m_audio);
    audio->addWidget(m_mute);
    m_solo = toggle(QStringLiteral("Solo selected audio tracks"),
                    groupValue(VideoTrackKind::audio, &VideoTimelineTrack::solo, false), m_audio);
    audio->addWidget(m_solo);
    // Made without a title, because it names the first selected audio track; refresh() fills it
    // in.
    m_audioCopy = new WrappingButton(QString(), m_audio);
    connect(m_audioCopy, &QAbstractButton::clicked, this, [this] {
        copyAudioEffects(designOf(m_session), bulkAudio(m_session.design(), m_session.selectedTrackKeys()));
    });
    audio->addWidget(m_audioCopy, 0, Qt::AlignLeft);
    audio->addWidget(ClipInspectorParts::note(QStringLiteral("This replaces their audio effect racks."), m_audio));
    stack->addWidget(m_audio);

    m_video = group(this);
    auto* video = static_cast<QVBoxLayout*>(m_video->layout());
    m_videoHeadline = ClipInspectorParts::headline(m_video);
    video->addWidget(m_videoHeadline);
    m_opacity = InspectorFields::adjustable(QStringLiteral("Opacity"),
                                            groupValue(VideoTrackKind::video, &VideoTimelineTrack::opacity, 1.0), 0, 1,
                                            m_video);
    video->addWidget(m_opacity);
    m_hide = toggle(QStringLiteral("Hide selected video tracks"),
                    groupValue(VideoTrackKind::video, &VideoTimelineTrack::hidden, false), m_video);
    video->addWidget(m_hide);
    stack->addWidget(m_video);

    m_visual = group(this);
    auto* visual = static_cast<QVBoxLayout*>(m_visual->layout());
    m_visualCopy =
        new WrappingButton(QStringLiteral("Copy first visual track's effects to selected visual tracks"), m_visual);
    connect(m_visualCopy, &QAbstractButton::clicked, this, [this] {
        // Source and targets are worked out at click time, not when the button was last shown.
        // With no visual track in the selection there is nothing to copy from and the click does
        // nothing.
        const std::optional<QString> key = firstVisualKey();
        if (!key)
            return;
        const QSet<QString> selected = m_session.selectedTrackKeys();
        // The source effects are read into a local before the copy starts, so writing the design
        // cannot change what is being copied.
        const VideoVisualEffects source = visualSource(m_session.design(), *key, m_session.overlayEffects(*key));
        copyVisualEffects(designOf(m_session), selected, source);
    });
    visual->addWidget(m_visualCopy, 0, Qt::AlignLeft);
    visual->addWidget(ClipInspectorParts::note(QStringLiteral("Replaces the video, title and graphics effect racks in "
                                                              "this selection. Audio racks stay separate."),
                                               m_visual));
    stack->addWidget(m_visual);
    // Has to come last: refresh() uses the groups, headlines, copy button and toggles made above.
    refresh();
}

// Goes by the session's track order, since the selected keys are an unordered set and have no
// first element of their own.
std::optional<QString> BulkTrackInspectorPage::firstVisualKey() const
{
    const QSet<QString> selected = m_session.selectedTrackKeys();
    return firstVisualTrackKey(m_session.trackOrder(), selected, bulkAudio(m_session.design(), selected));
}

void BulkTrackInspectorPage::refresh()
{
    const VideoDesign& design = m_session.design();
    const QSet<QString> selected = m_session.selectedTrackKeys();
    const QList<VideoTimelineTrack> audio = bulkAudio(design, selected);
    const QList<VideoTimelineTrack> video = bulkVideo(design, selected);
    m_headline->setText(selectionHeadline(selected.size()));
    m_audio->setVisible(!audio.isEmpty());
    // Guards first() below, which must not be called on an empty list. The hidden group keeps its
    // old texts until audio tracks are selected again.
    if (!audio.isEmpty()) {
        m_audioHeadline->setText(groupHeadline(VideoTrackKind::audio, audio.size()));
        m_audioCopy->setText(audioCopyTitle(audio.first().name));
    }
    m_video->setVisible(!video.isEmpty());
    if (!video.isEmpty())
        m_videoHeadline->setText(groupHeadline(VideoTrackKind::video, video.size()));
    // Asks the same question as firstVisualKey() but reuses the audio list already gathered, so
    // the group shows exactly when its copy button has a source.
    m_visual->setVisible(firstVisualTrackKey(m_session.trackOrder(), selected, audio).has_value());
    for (const auto& [box, value] : m_toggles) {
        // Keeps toggled and similar signals quiet too, so that updating the box is not seen as an
        // edit.
        const QSignalBlocker quiet(box);
        box->setChecked(value.value());
    }
}
