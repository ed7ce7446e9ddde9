/*
 * Lays out the master strip from top to bottom and keeps its widgets in step with one
 * MasterMixerStripState. Fader, mute and reset write to the state; its changed signal runs sync(),
 * which copies the state back into the fader, level text, mute button and meter. The widgets hold
 * no project data of their own, so a new control should follow the same round trip. Meter levels
 * also pass through the state before sync() hands them to the meter.
 */
#include "inspector/ui/MasterMixerStrip.h"

#include "inspector/ui/AudioEffectRack.h"
#include "inspector/ui/MixerLevelMeter.h"
#include "inspector/ui/MixerParameterSlider.h"
#include "inspector/ui/MixerStripParts.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* captionLabel(const QString& text, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    if (secondary)
        AppStyle::setSecondary(label);
    return label;
}

} // namespace

// The state is made in the initialiser list, as a child of the strip, because the body already
// reads it for the rack and the fader.
MasterMixerStrip::MasterMixerStrip(EditorBinding<VideoDesign> design, QWidget* parent)
    : QWidget(parent), m_state(new MasterMixerStripState(std::move(design), this))
{
    setFixedWidth(stripWidth);
    // Maximum lets the strip be squeezed below its size hint but not stretched above it, so spare
    // height in the mixer does not pull the rows apart.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(spacing);

    m_title = captionLabel(QStringLiteral("MASTER"), false, this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setFixedHeight(22);
    column->addWidget(m_title);

    m_rack = new AudioEffectRack(m_state->effects(), true);
    m_rackScroll = MixerStripParts::rackScroll(m_rack, rackHeight, this);
    column->addWidget(m_rackScroll);

    column->addWidget(MixerStripParts::divider(this));

    m_timeline = captionLabel(QStringLiteral("Complete timeline"), true, this);
    m_timeline->setFixedHeight(32);
    column->addWidget(m_timeline);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(AppStyle::Spacing::tight);
    m_mute = new QPushButton(QStringLiteral("Mute"), this);
    m_mute->setCheckable(true);
    m_mute->setProperty("tint", QStringLiteral("orange"));
    m_mute->setProperty("compact", true);
    m_mute->setFont(AppStyle::font(AppStyle::TextStyle::caption));
    m_reset = new QToolButton(this);
    m_reset->setIcon(SymbolIcons::icon(QStringLiteral("arrow.counterclockwise"), 12));
    m_reset->setAccessibleName(QStringLiteral("Reset master to 0 dB"));
    creatorHelp(m_reset, QStringLiteral("Reset master to 0 dB"));
    buttons->addStretch(1);
    buttons->addWidget(m_mute);
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto* faderRow = new QHBoxLayout;
    faderRow->setSpacing(AppStyle::Spacing::small);
    // The false picks the straight fader and the 0 is the value a double-click returns to.
    // Movement during a drag goes to preview(), the finished gesture to commit().
    m_fader = new MixerParameterSlider(
        m_state->shownDecibels(), MasterMixerStripState::faderMinimum, MasterMixerStripState::faderMaximum, false, 0,
        QStringLiteral("Master output level"), [this](double value) { m_state->preview(value); },
        [this](double value) { m_state->commit(value); }, this);
    m_meter = new MixerLevelMeter(this);
    m_meter->setFixedSize(MixerLevelMeter::masterSize);
    auto* scale = new QVBoxLayout;
    scale->setContentsMargins(0, 0, 0, 0);
    scale->setSpacing(0);
    QFont scaleFont = AppStyle::font(AppStyle::TextStyle::caption);
    // One pixel below the caption size, but at least 8: a caption of 11 gives 10, and one of 8
    // stays 8. A font sized in points reports -1 here and also ends at 8.
    scaleFont.setPixelSize(std::max(8, scaleFont.pixelSize() - 1));
    const QStringList marks{QStringLiteral("0"), QStringLiteral("\u221224"), QStringLiteral("\u2212\u221E")};
    for (int index = 0; index < marks.size(); ++index) {
        // Equal stretches between the marks hold the first at the top, the second in the middle
        // and the last at the bottom.
        if (index > 0)
            scale->addStretch(1);
        QLabel* mark = captionLabel(marks[index], true, this);
        mark->setFont(scaleFont);
        mark->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        scale->addWidget(mark);
        m_scale << mark;
    }
    auto* scaleBox = new QWidget(this);
    scaleBox->setLayout(scale);
    // The same 112 as the height of MixerLevelMeter::masterSize, so the marks line up with the
    // meter beside them; change both together.
    scaleBox->setFixedHeight(faderRowHeight);
    faderRow->addStretch(1);
    faderRow->addWidget(m_fader);
    faderRow->addWidget(m_meter);
    faderRow->addWidget(scaleBox);
    faderRow->addStretch(1);
    column->addLayout(faderRow);

    m_level = captionLabel(QString(), false, this);
    column->addWidget(m_level);
    m_destination = captionLabel(QStringLiteral("Preview + export"), true, this);
    m_destination->setFont(scaleFont);
    column->addWidget(m_destination);

    connect(m_mute, &QPushButton::toggled, this, [this](bool muted) { m_state->setMuted(muted); });
    connect(m_reset, &QToolButton::clicked, m_state, &MasterMixerStripState::reset);
    connect(m_state, &MasterMixerStripState::changed, this, &MasterMixerStrip::sync);
    // The signal reports only later changes, so the first fill is done by hand, once every widget
    // that sync() touches exists.
    sync();
}

void MasterMixerStrip::setLevels(VideoStereoPeak levels, VideoStereoPeak held) { m_state->setLevels(levels, held); }

void MasterMixerStrip::refresh()
{
    // sync() does not touch the rack, so the rack has to be refreshed separately from the state.
    m_rack->refresh();
    m_state->refresh();
}

void MasterMixerStrip::sync()
{
    // The fader ignores this while it is being dragged, so a sync set off by its own preview
    // cannot move the handle under the pointer.
    m_fader->setValue(m_state->shownDecibels());
    m_level->setText(m_state->levelText());
    {
        // setChecked() emits toggled when the value changes, which would send the state's own mute
        // value back to it as a user edit. The block ends the silence before anything else runs.
        const QSignalBlocker blocker(m_mute);
        m_mute->setChecked(m_state->muted());
    }
    m_meter->setValues(m_state->levels(), m_state->held());
}

void MasterMixerStrip::paintEvent(QPaintEvent*)
{
    const QColor accent = AppStyle::colors().accent;
    QColor wash = accent;
    // The accent at 7 percent tints the whole strip, with a solid band 2 px high along the top;
    // the child widgets paint over both.
    wash.setAlphaF(0.07f);
    QPainter painter(this);
    painter.fillRect(rect(), wash);
    painter.fillRect(QRect(0, 0, width(), 2), accent);
}
