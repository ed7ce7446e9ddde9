/*
 * Lays out one track's column in the mixer and keeps its controls in step with one state object.
 * Input goes one way: the knob and fader call the state's preview and commit functions, and the
 * switches and the reset button are connected to its slots. The state's changed signal brings
 * values back through sync(), which writes them to the sliders, readouts and switches. The effect
 * rack and the meter stand outside that loop: the rack has its own binding, and the meter is fed
 * through setLevels().
 */
#include "inspector/ui/AudioMixerChannelStrip.h"

#include "inspector/MixerGainScale.h"
#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/MixerChannelTitleLabel.h"
#include "inspector/ui/MixerLevelMeter.h"
#include "inspector/ui/MixerParameterSlider.h"
#include "inspector/ui/MixerStripParts.h"

#include "controller/VideoTimelineEditorQueries.h"
#include "editor/VideoTimelineEditorSession.h"

#include "ui/AccessibleValue.h"
#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The solo switch's yellow, the system's; the other colours are the style's tokens.
const QColor soloYellow(0xff, 0xd6, 0x0a);

// Takes the colour by value, so the shared style colour passed in keeps its own alpha.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QLabel* smallCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    // One pixel below the caption size, but not under 8: 11 gives 10, and 8 stays 8. A font sized
    // in points reports a pixel size of -1 and also ends at 8.
    font.setPixelSize(std::max(8, font.pixelSize() - 1));
    label->setFont(font);
    AppStyle::setSecondary(label);
    return label;
}

} // namespace

// ---- switch ----

MixerChannelSwitch::MixerChannelSwitch(const QString& letter, const QColor& onColor, const QString& label,
                                       QWidget* parent)
    : QAbstractButton(parent), m_onColor(onColor)
{
    // First: an interface made for a change of the text or name would be kept instead.
    AccessibleValue::attach(this, {[this] { return m_on ? QStringLiteral("On") : QStringLiteral("Off"); },
                                   QString(), {}, {}, QAccessible::CheckBox});
    setText(letter);
    setFixedSize(faceSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setAccessibleName(label);
    creatorHelp(this, label);
}

// A click does not change m_on by itself. It goes to the state's toggle, and the face follows when
// sync() calls this with the state's value, so the switch cannot show a value the state doesn't
// hold.
void MixerChannelSwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

// The off face is read from the style at each paint, while the on colour was fixed at
// construction.
QColor MixerChannelSwitch::faceColor() const
{
    return m_on ? m_onColor : withAlpha(AppStyle::colors().text, 0.07);
}

QColor MixerChannelSwitch::letterColor() const
{
    return m_on ? QColor(Qt::black) : AppStyle::colors().secondaryText;
}

void MixerChannelSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faceColor());
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
    painter.setPen(letterColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        painter.setPen(QPen(AppStyle::colors().accent, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so the ring is drawn 1 pixel inside the edge.
        // On the edge itself, its outer half would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

// ---- scale ----

MixerDecibelScale::MixerDecibelScale(QWidget* parent) : QWidget(parent)
{
    setFixedSize(scaleSize);
    m_font = QFont(QStringLiteral("monospace"));
    m_font.setStyleHint(QFont::Monospace);
    m_font.setPixelSize(9);
    // m_texts gets one entry per mark in the order of scaleMarks(), since paintEvent() pairs the
    // two lists by index.
    for (const AudioMixerChannelStripState::ScaleMark& mark : AudioMixerChannelStripState::scaleMarks()) {
        QStaticText text(mark.text);
        text.setTextFormat(Qt::PlainText);
        // Lays the text out in m_font now. size() would otherwise measure it in the default font,
        // and the marks would be centred by the wrong extent.
        text.prepare(QTransform(), m_font);
        m_texts.append(text);
    }
}

void MixerDecibelScale::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // This must be the font the texts were prepared with, as drawing a static text in another font
    // makes Qt lay it out again.
    painter.setFont(m_font);
    const QList<AudioMixerChannelStripState::ScaleMark>& marks = AudioMixerChannelStripState::scaleMarks();
    const AppStyle::Colors& colours = AppStyle::colors();
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const QSizeF size = m_texts[i].size();
        // markY() gives the height of the mark's middle line, so half the text's size is taken off
        // below. A text 18 wide and 10 high with y = 40 starts 9 left of markX and at 35.
        const double y = AudioMixerChannelStripState::markY(marks[i].decibels, height());
        // The 0 dB mark stands out in the main text colour.
        painter.setPen(marks[i].decibels == 0 ? colours.text : colours.secondaryText);
        painter.drawStaticText(QPointF(AudioMixerChannelStripState::markX - size.width() / 2, y - size.height() / 2),
                               m_texts[i]);
    }
}

// ---- strip ----

AudioMixerChannelStrip::AudioMixerChannelStrip(const QString& name, bool selected, EditorBinding<double> gain,
                                               EditorBinding<double> pan, EditorBinding<bool> muted,
                                               EditorBinding<bool> solo, EditorBinding<VideoAudioEffects> effects,
                                               VideoStereoPeak levels, VideoStereoPeak held,
                                               std::function<void()> inspect, QWidget* parent)
    : QWidget(parent),
      m_state(new AudioMixerChannelStripState(name, {std::move(gain), std::move(pan), std::move(muted), std::move(solo)},
                                              this)),
      m_selected(selected)
{
    setFixedWidth(stripWidth);
    // Maximum makes the size hint the upper limit, so a taller mixer leaves room around the strip
    // rather than stretching its rows.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    // 1. The name: inspects the track.
    m_nameButton = new QPushButton(this);
    m_nameButton->setFlat(true);
    m_nameButton->setFixedHeight(MixerChannelTitleLabel::fixedHeight);
    // The button has no text of its own, since a child label draws the name. Assistive tools need
    // the name set here.
    m_nameButton->setAccessibleName(name);
    creatorHelp(m_nameButton, QStringLiteral("Inspect ") + name);
    auto* title = new MixerChannelTitleLabel(name, m_nameButton);
    auto* titleRow = new QHBoxLayout(m_nameButton);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(title);
    // An empty callback is allowed: the click then does nothing, where calling an empty
    // std::function would throw.
    connect(m_nameButton, &QPushButton::clicked, this, [inspect = std::move(inspect)] {
        if (inspect)
            inspect();
    });
    column->addWidget(m_nameButton);

    // 2. The inserts.
    m_rack = new AudioEffectRack(std::move(effects), true);
    m_rack->setContentsMargins(0, 0, 2, 0);
    column->addWidget(MixerStripParts::rackScroll(m_rack, rackHeight, this));

    // 3. A divider.
    column->addWidget(MixerStripParts::divider(this));

    // 4. Pan.
    auto* panRow = new QHBoxLayout;
    panRow->setSpacing(spacing);
    panRow->addWidget(smallCaption(QStringLiteral("L"), this));
    // Pan runs from -1 to 1 with the centre at 0. The first function previews a value as a draft
    // and the second commits it, so a drag need not write the track at each step.
    m_knob = new MixerParameterSlider(
        m_state->shownPan(), -1, 1, true, 0, name + QStringLiteral(" pan"),
        [this](double value) { m_state->previewPan(value); }, [this](double value) { m_state->commitPan(value); },
        this);
    creatorHelp(m_knob, QStringLiteral("Pan left or right. Double-click to center."));
    panRow->addWidget(m_knob);
    panRow->addWidget(smallCaption(QStringLiteral("R"), this));
    panRow->addStretch(1);
    m_panReadout = smallCaption(QString(), this);
    m_panReadout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for the widest reading, "R 100".
    m_panReadout->setMinimumWidth(m_panReadout->fontMetrics().horizontalAdvance(QStringLiteral("Center")));
    panRow->addWidget(m_panReadout);
    column->addLayout(panRow);

    // 5. Switches and reset.
    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(spacing);
    m_mute = new MixerChannelSwitch(QStringLiteral("M"), AppStyle::colors().orange, QStringLiteral("Mute ") + name,
                                    this);
    m_solo = new MixerChannelSwitch(QStringLiteral("S"), soloYellow, QStringLiteral("Solo ") + name, this);
    // The clicks go straight to the state, which is a child of the strip. The strip learns the
    // result through changed, like any other change.
    connect(m_mute, &QAbstractButton::clicked, m_state, &AudioMixerChannelStripState::toggleMuted);
    connect(m_solo, &QAbstractButton::clicked, m_state, &AudioMixerChannelStripState::toggleSolo);
    m_reset = new QToolButton(this);
    m_reset->setAutoRaise(true);
    m_reset->setIcon(SymbolIcons::icon(QStringLiteral("arrow.counterclockwise"), 12));
    m_reset->setAccessibleName(QStringLiteral("Reset ") + name + QStringLiteral(" level and pan"));
    creatorHelp(m_reset, QStringLiteral("Reset level to 0 dB and pan to center"));
    connect(m_reset, &QToolButton::clicked, m_state, &AudioMixerChannelStripState::reset);
    switchRow->addWidget(m_mute);
    switchRow->addWidget(m_solo);
    switchRow->addStretch(1);
    switchRow->addWidget(m_reset);
    column->addLayout(switchRow);

    // 6. Fader, meter and scale.
    auto* faderRow = new QHBoxLayout;
    faderRow->setSpacing(8);
    // The fader works in decibels, not in the gain factor that the binding holds. The state stands
    // between the two, so code here must pass dB values to previewDB() and commitDB().
    m_fader = new MixerParameterSlider(
        m_state->db(), MixerGainScale::minimum, MixerGainScale::maximum, false, 0,
        name + QStringLiteral(" level in decibels"), [this](double value) { m_state->previewDB(value); },
        [this](double value) { m_state->commitDB(value); }, this);
    creatorHelp(m_fader, QStringLiteral("Track volume. Double-click for 0 dB. Changes apply when released."));
    m_meter = new MixerLevelMeter(this);
    m_meter->setFixedSize(MixerLevelMeter::masterSize);
    // The meter is filled directly from the arguments because sync() does not touch it.
    m_meter->setValues(levels, held);
    faderRow->addStretch(1);
    faderRow->addWidget(m_fader);
    faderRow->addWidget(m_meter);
    faderRow->addWidget(new MixerDecibelScale(this));
    faderRow->addStretch(1);
    column->addLayout(faderRow);

    // 7. The dB readout.
    m_readout = new QLabel(this);
    m_readout->setTextFormat(Qt::PlainText);
    m_readout->setAlignment(Qt::AlignCenter);
    m_readout->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    m_readout->setObjectName(QStringLiteral("mixerReadout"));
    // The selector names this label's object name, so the rule does not spread to other widgets.
    // An alpha of 46 out of 255 darkens the background by about 18 %.
    m_readout->setStyleSheet(
        QStringLiteral("#mixerReadout { background-color: rgba(0, 0, 0, 46); border-radius: 4px; padding: 3px 0px; }"));
    column->addWidget(m_readout);

    connect(m_state, &AudioMixerChannelStripState::changed, this, &AudioMixerChannelStrip::sync);
    // The readouts are still empty and the switches still off here, so one call fills them without
    // waiting for a change. It must stay after the last widget is made, because sync() uses them
    // without null checks.
    sync();
}

AudioMixerChannelStrip* AudioMixerChannelStrip::forTrack(VideoTimelineEditorSession& session,
                                                         const VideoTimelineTrack& track, QWidget* parent)
{
    // The click callback keeps this copy of the id and not the track, whose reference may be gone
    // by then. It also keeps a bare pointer to the session, so the session must outlive the strip.
    const QUuid id = track.id;
    const std::optional<VideoTimelineTrack> selectedTrack = session.selectedTrack();
    VideoTimelineEditorSession* s = &session;
    auto* strip = new AudioMixerChannelStrip(
        track.name, selectedTrack && selectedTrack->id == id, session.trackValue(id, &VideoTimelineTrack::gain, 1.0),
        session.trackValue(id, &VideoTimelineTrack::pan, 0.0), session.trackValue(id, &VideoTimelineTrack::muted, false),
        session.trackValue(id, &VideoTimelineTrack::solo, false),
        session.trackValue(id, &VideoTimelineTrack::audioEffects, VideoAudioEffects{}), {}, {},
        [s, id] { s->selectTrackHeader(VideoTimelineEditorQueries::trackKey(id)); }, parent);
    // Set after construction because the constructor takes no id. A strip made directly with the
    // constructor keeps a null QUuid.
    strip->m_trackID = id;
    return strip;
}

void AudioMixerChannelStrip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void AudioMixerChannelStrip::setLevels(VideoStereoPeak levels, VideoStereoPeak held)
{
    m_meter->setValues(levels, held);
}

// Does not call sync() itself: the fader, knob, switches and readouts follow when the state emits
// changed. The rack is refreshed separately because it has its own binding.
void AudioMixerChannelStrip::refresh()
{
    m_rack->refresh();
    m_state->refresh();
}

// Copies from the state to the widgets and never back. A new control that shows state needs its
// line here, or it will keep its first value.
void AudioMixerChannelStrip::sync()
{
    m_fader->setValue(m_state->db());
    m_knob->setValue(m_state->shownPan());
    m_readout->setText(m_state->decibelReadout());
    m_panReadout->setText(m_state->panReadout());
    m_mute->setOn(m_state->muted());
    m_solo->setOn(m_state->solo());
}

void AudioMixerChannelStrip::paintEvent(QPaintEvent*)
{
    const AppStyle::Colors& colours = AppStyle::colors();
    QPainter painter(this);
    // The fills are translucent, so what lies behind the strip shows through, and their order
    // matters. The right edge comes last and lies over the end of the top bar. In a strip 150 wide
    // it is the column at x = 149.
    painter.fillRect(rect(), m_selected ? withAlpha(colours.accent, 0.08) : withAlpha(colours.text, 0.035));
    painter.fillRect(QRect(0, 0, width(), 2), m_selected ? colours.accent : withAlpha(colours.green, 0.7));
    painter.fillRect(QRect(width() - 1, 0, 1, height()), withAlpha(colours.text, 0.10));
}
