#pragma once

#include "inspector/SourceAudioInspectorState.h"
#include "inspector/ui/InspectorFields.h"

#include <QList>
#include <QMap>

class DisclosureGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SourceWaveform;

// "Source audio · tracks & channels": the tracks and channels embedded in a clip's source file,
// a waveform per channel and toggles choosing which ones the clip plays. It shows its
// SourceAudioInspectorState, starts loading when first shown and sends the toggles to it;
// refresh() reads the choice again.
class SourceAudioInspector final : public InspectorControl {
    Q_OBJECT
public:
    using Selection = SourceAudioInspectorState::Selection;

    static constexpr int waveformHeight = 25;
    static constexpr int channelWaveformWidth = 110;
    static constexpr int channelIndent = 16;

    SourceAudioInspector(const VideoMediaReference& source, EditorBinding<Selection> selection,
                         QWidget* parent = nullptr);

    SourceAudioInspectorState* state() const { return m_state; }
    // Another clip or a relinked source; a new path loads again.
    void setSource(const VideoMediaReference& source, EditorBinding<Selection> selection);
    void refresh() override;

    // ---- parts, for tests ----
    DisclosureGroup* group() const { return m_group; }
    QWidget* offLabel() const { return m_off; }
    QWidget* progress() const { return m_progress; }
    QLabel* failureLabel() const { return m_failure; }
    QLabel* emptyLabel() const { return m_empty; }
    QLabel* countLabel() const { return m_count; }
    QPushButton* allButton() const { return m_all; }
    QPushButton* allOffButton() const { return m_allOff; }
    QLabel* noteLabel() const { return m_note; }
    QList<QCheckBox*> trackToggles() const;
    // The channel rows' toggles of the track at this position; empty for a mono track.
    QList<QCheckBox*> channelToggles(int track) const;
    SourceWaveform* waveform(const EmbeddedAudioChannel& channel) const { return m_waveforms.value(channel); }
    QList<SourceWaveform*> waveforms() const { return m_waveforms.values(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TrackRow {
        EmbeddedAudioTrack track;
        QCheckBox* toggle = nullptr;
        QList<QCheckBox*> channels;
    };

    void sync();
    void rebuildTracks();

    SourceAudioInspectorState* m_state;
    DisclosureGroup* m_group;
    QWidget* m_off;
    QWidget* m_progress;
    QLabel* m_failure;
    QLabel* m_empty;
    QWidget* m_list;
    QLabel* m_count;
    QPushButton* m_all;
    QPushButton* m_allOff;
    QVBoxLayout* m_rows;
    QLabel* m_note;
    QList<QWidget*> m_rowWidgets;
    QList<TrackRow> m_tracks;
    QMap<EmbeddedAudioChannel, SourceWaveform*> m_waveforms;
    std::optional<QList<EmbeddedAudioTrack>> m_shownTracks;
};
