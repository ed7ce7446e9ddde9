/*
 * Shows the audio tracks of a source file and lets the user choose which channels play.
 * SourceAudioInspectorState holds the data and the choice; the toggles only send requests to it.
 * Its changed signal leads to sync(), which picks the part to display, rebuilds the rows if the
 * track list differs and then writes all values into the widgets. Loading starts from showEvent,
 * not from the constructor.
 */
#include "inspector/ui/SourceAudioInspector.h"

#include "inspector/ui/ClipInspectorParts.h"
#include "inspector/ui/SourceWaveform.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"
#include "ui/SymbolIcons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString colourRule(const QColor& colour)
{
    // HexArgb writes the alpha as well, so a translucent colour keeps its opacity in the style
    // sheet.
    return QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb));
}

QLabel* plainLabel(const QString& text, AppStyle::TextStyle style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text keeps markup characters in a message from being read as rich text, which QLabel
    // would otherwise detect by itself.
    label->setTextFormat(Qt::PlainText);
    AppStyle::setTextStyle(label, style);
    return label;
}

} // namespace

SourceAudioInspector::SourceAudioInspector(const VideoMediaReference& source, EditorBinding<Selection> selection,
                                           QWidget* parent)
    : InspectorControl(parent), m_state(new SourceAudioInspectorState(source, std::move(selection), this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_group = new DisclosureGroup(QStringLiteral("Source audio \u00b7 tracks & channels"), this);
    m_group->setExpanded(true);
    stack->addWidget(m_group);
    QVBoxLayout* content = m_group->content();
    content->setContentsMargins(16, 8, 0, 0);
    content->setSpacing(AppStyle::Spacing::small);
    // The parts below are made as children of the widget that carries the group's content layout,
    // so they belong to the group's body.
    QWidget* body = content->parentWidget();

    m_off = new QWidget(body);
    auto* offRow = new QHBoxLayout(m_off);
    offRow->setContentsMargins(0, 0, 0, 0);
    offRow->setSpacing(6);
    const QColor orange = AppStyle::colors().orange;
    const int iconSize = AppStyle::font(AppStyle::TextStyle::callout).pixelSize();
    auto* offIcon = new QLabel(m_off);
    offIcon->setPixmap(SymbolIcons::icon(QStringLiteral("speaker.slash.fill"), iconSize, orange)
                           .pixmap(iconSize, iconSize));
    offRow->addWidget(offIcon);
    auto* offText = plainLabel(QStringLiteral("Source audio is off for this clip"), AppStyle::TextStyle::callout, m_off);
    offText->setStyleSheet(colourRule(orange));
    offRow->addWidget(offText, 1);
    content->addWidget(m_off);

    m_progress = new QWidget(body);
    auto* progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->setSpacing(AppStyle::Spacing::small);
    auto* busy = new QProgressBar(m_progress);
    // An equal minimum and maximum of 0 turns the bar into a busy indicator, since no amount of
    // progress is shown.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(48, 8);
    busy->setAccessibleName(QStringLiteral("Reading audio tracks…"));
    progressRow->addWidget(busy, 0, Qt::AlignVCenter);
    progressRow->addWidget(plainLabel(QStringLiteral("Reading audio tracks…"), AppStyle::TextStyle::caption, m_progress),
                           1);
    content->addWidget(m_progress);

    m_failure = plainLabel(QString(), AppStyle::TextStyle::caption, body);
    m_failure->setWordWrap(true);
    m_failure->setStyleSheet(colourRule(orange));
    content->addWidget(m_failure);

    m_empty = plainLabel(QStringLiteral("No embedded audio"), AppStyle::TextStyle::caption, body);
    AppStyle::setSecondary(m_empty);
    content->addWidget(m_empty);

    m_list = new QWidget(body);
    auto* list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(AppStyle::Spacing::small);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_count = plainLabel(QString(), AppStyle::TextStyle::caption, m_list);
    AppStyle::setSecondary(m_count);
    header->addWidget(m_count);
    header->addStretch(1);
    m_all = ClipInspectorParts::smallButton(QStringLiteral("All"), m_list);
    connect(m_all, &QPushButton::clicked, m_state, &SourceAudioInspectorState::selectAll);
    header->addWidget(m_all);
    m_allOff = ClipInspectorParts::smallButton(QStringLiteral("All off"), m_list);
    connect(m_allOff, &QPushButton::clicked, m_state, &SourceAudioInspectorState::selectNone);
    header->addWidget(m_allOff);
    list->addLayout(header);
    // The track rows get a layout of their own between the header and the note, so rebuildTracks
    // can replace them without touching either.
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(AppStyle::Spacing::small);
    list->addLayout(m_rows);
    m_note = plainLabel(QString(), AppStyle::TextStyle::caption, m_list);
    m_note->setWordWrap(true);
    AppStyle::setSecondary(m_note);
    list->addWidget(m_note);
    content->addWidget(m_list);

    connect(m_state, &SourceAudioInspectorState::changed, this, &SourceAudioInspector::sync);
    // The parts above are all created visible; this first call hides those that don't fit the
    // state and must come after the last of them is made.
    sync();
}

// Only the state is told; the widgets follow when it emits changed.
void SourceAudioInspector::setSource(const VideoMediaReference& source, EditorBinding<Selection> selection)
{
    m_state->setSource(source, std::move(selection));
}

void SourceAudioInspector::refresh()
{
    sync();
}

void SourceAudioInspector::showEvent(QShowEvent* event)
{
    InspectorControl::showEvent(event);
    // Runs at every show, not just the first, so start() has to accept repeated calls.
    m_state->start();
}

QList<QCheckBox*> SourceAudioInspector::trackToggles() const
{
    QList<QCheckBox*> toggles;
    for (const TrackRow& row : m_tracks)
        toggles.append(row.toggle);
    return toggles;
}

QList<QCheckBox*> SourceAudioInspector::channelToggles(int track) const
{
    // A position outside the list gives an empty list instead of an invalid access, as does a
    // track that has no channel rows.
    return track >= 0 && track < m_tracks.size() ? m_tracks[track].channels : QList<QCheckBox*>{};
}

// Throws away the rows and makes them again from the state's tracks. The new toggles and waveforms
// carry no values yet; sync() fills them right after this returns.
void SourceAudioInspector::rebuildTracks()
{
    // Deleting a widget also removes it from m_rows, and a channel line takes its toggle and
    // waveform with it. The three containers cleared next still hold those pointers, so they must
    // be emptied before new rows are added.
    qDeleteAll(m_rowWidgets);
    m_rowWidgets.clear();
    m_tracks.clear();
    m_waveforms.clear();
    for (const EmbeddedAudioTrack& track : m_state->tracks()) {
        TrackRow row{track, nullptr, {}};
        row.toggle = new QCheckBox(track.label(), m_list);
        AppStyle::setTextStyle(row.toggle, AppStyle::TextStyle::callout);
        row.toggle->setStyleSheet(QStringLiteral("font-weight: 500;"));
        // clicked comes only from the user, while setChecked in sync() does not emit it, so
        // showing the state never writes back to it. The track is captured by value because the
        // row list may be rebuilt.
        connect(row.toggle, &QCheckBox::clicked, this, [this, track](bool on) { m_state->setTrack(track, on); });
        m_rows->addWidget(row.toggle, 0, Qt::AlignLeft);
        m_rowWidgets.append(row.toggle);
        // A track with fewer than two channels gets one waveform across the full width and no
        // channel toggle, as the track toggle already covers it. Its waveform is filed under
        // channel 0.
        if (track.channels < 2) {
            auto* waveform = new SourceWaveform(m_list);
            waveform->setFixedHeight(waveformHeight);
            waveform->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            m_rows->addWidget(waveform);
            m_rowWidgets.append(waveform);
            m_waveforms.insert({track.index, 0}, waveform);
        } else {
            for (const EmbeddedAudioChannel& channel : track.components()) {
                auto* line = new QWidget(m_list);
                auto* layout = new QHBoxLayout(line);
                layout->setContentsMargins(channelIndent, 0, 0, 0);
                layout->setSpacing(AppStyle::Spacing::small);
                // Channel numbers start at 0 in the data and at 1 on screen: channel 0 reads
                // "Channel 1".
                auto* toggle = new QCheckBox(QStringLiteral("Channel %1").arg(channel.channel + 1), line);
                AppStyle::setTextStyle(toggle, AppStyle::TextStyle::caption);
                connect(toggle, &QCheckBox::clicked, this,
                        [this, channel](bool on) { m_state->setChannel(channel, on); });
                layout->addWidget(toggle);
                auto* waveform = new SourceWaveform(line);
                waveform->setFixedSize(channelWaveformWidth, waveformHeight);
                layout->addWidget(waveform);
                layout->addStretch(1);
                m_rows->addWidget(line);
                m_rowWidgets.append(line);
                row.channels.append(toggle);
                // The map key is the channel itself, which sync() uses to ask the state for that
                // waveform's peaks.
                m_waveforms.insert(channel, waveform);
            }
        }
        m_tracks.append(row);
    }
    // Remembers what the rows were built from, so sync() can keep them while the track list stays
    // the same.
    m_shownTracks = m_state->tracks();
}

// Brings the widgets in line with the state. Loading, failure, no tracks and the list exclude each
// other in that order: a failure is not shown while loading, and an empty track list counts as "no
// audio" only once neither applies. The "off" row is independent of them.
void SourceAudioInspector::sync()
{
    const SourceAudioInspectorState& state = *m_state;
    m_off->setVisible(state.isOff());
    const bool loading = state.loading();
    const bool failed = !loading && state.failure().has_value();
    const bool empty = !loading && !failed && state.tracks().isEmpty();
    m_progress->setVisible(loading);
    m_failure->setVisible(failed);
    m_failure->setText(state.failure().value_or(QString()));
    m_empty->setVisible(empty);
    m_list->setVisible(!loading && !failed && !empty);
    // m_shownTracks starts without a value, which differs even from an empty list, so the first
    // call always rebuilds. This has to precede the loops below, which go through the rebuilt
    // rows.
    if (m_shownTracks != state.tracks())
        rebuildTracks();

    m_count->setText(state.countText());
    m_note->setText(state.note());
    for (const TrackRow& row : m_tracks) {
        row.toggle->setChecked(state.trackOn(row.track));
        // The position of a toggle in its row is used as the channel number, so components() must
        // list the channels from 0 upwards without gaps.
        for (int channel = 0; channel < row.channels.size(); ++channel)
            row.channels[channel]->setChecked(state.channelOn({row.track.index, channel}));
    }
    // One scale serves every waveform, so a quiet channel looks quieter than a loud one.
    const float scale = state.waveformScale();
    const QSet<EmbeddedAudioChannel> current = state.current();
    for (auto it = m_waveforms.cbegin(); it != m_waveforms.cend(); ++it) {
        // The setters return early on an unchanged value, so a sync that alters one toggle does
        // not rebuild the other paths.
        it.value()->setPeaks(state.peaks(it.key()));
        it.value()->setScale(scale);
        it.value()->setChannelEnabled(current.contains(it.key()));
    }
}
