#pragma once

#include "model/EmbeddedAudioChannel.h"
#include "model/EmbeddedAudioTrack.h"
#include "model/VideoMediaReference.h"

#include "base/EditorBinding.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stop_token>

// The audio tracks and channels inside one clip's source file, a waveform per channel and the
// clip's choice of source channels. The choice lives in the project and is read and written
// through the binding: none plays every channel, an empty list none, a list exactly those.
// Loading belongs to the source's path: a new path stops the running load and starts again, and
// destroying the state stops it too. changed() follows every change of the view state and every
// write of the choice.
class SourceAudioInspectorState final : public QObject {
    Q_OBJECT
public:
    using Selection = std::optional<QList<EmbeddedAudioChannel>>;

    static constexpr int waveformBins = 96;

    SourceAudioInspectorState(VideoMediaReference source, EditorBinding<Selection> selection,
                              QObject* parent = nullptr);
    ~SourceAudioInspectorState() override;

    const VideoMediaReference& source() const { return m_source; }
    // A new path restarts a started load; the last results stay until new ones replace them.
    void setSource(const VideoMediaReference& source, EditorBinding<Selection> selection);
    // The section is shown: the first load starts.
    void start();
    bool started() const { return m_started; }

    // ---- view state ----
    const QList<EmbeddedAudioTrack>& tracks() const { return m_tracks; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& failure() const { return m_failure; }
    const QMap<EmbeddedAudioChannel, QList<float>>& waveforms() const { return m_waveforms; }
    // The peaks of one channel; empty when none are loaded.
    QList<float> peaks(const EmbeddedAudioChannel& channel) const { return m_waveforms.value(channel); }

    // ---- choice ----
    // None while the binding is empty; writes through an empty binding are dropped.
    Selection selection() const { return m_selection ? m_selection.value() : Selection(); }
    // Every channel of every track, track by track.
    QList<EmbeddedAudioChannel> available() const;
    // The stored list as a set, or every available channel without one.
    QSet<EmbeddedAudioChannel> current() const;
    // The stored list is empty: the clip plays no source audio.
    bool isOff() const;
    bool trackOn(const EmbeddedAudioTrack& track) const;
    bool channelOn(const EmbeddedAudioChannel& channel) const;
    void setTrack(const EmbeddedAudioTrack& track, bool on);
    void setChannel(const EmbeddedAudioChannel& channel, bool on);
    // Writes the set as a list sorted by track, then channel; always a list, one write.
    void assign(const QSet<EmbeddedAudioChannel>& channels);
    // Every channel: no stored list.
    void selectAll();
    // No channel: an empty list.
    void selectNone();

    // ---- texts ----
    // "<n> tracks · <m> channels".
    QString countText() const;
    QString note() const;

    // The largest peak of all waveforms, 1 without any, never below 0.001.
    float waveformScale() const { return waveformScale(m_waveforms); }
    static float waveformScale(const QMap<EmbeddedAudioChannel, QList<float>>& waveforms);

    // The user's own folder for the camera audio of RED waveforms, "Vellumtide-waveforms" in the
    // cache folder (`cache`), created readable by the owner only. Throws UserFacingError when it
    // cannot be made private: a link or another user's folder in its place is refused.
    static QString waveformFolder(const QString& cache);
    static QString waveformFolder();

    // Loads of every state still running, stopped ones included until their work returns.
    static int runningLoads();

signals:
    void changed();

private:
    void write(const Selection& selection);

    struct Inspection;
    struct Waveforms;

    void begin();
    static QCoro::Task<void> load(QPointer<SourceAudioInspectorState> self, quint64 generation,
                                  VideoMediaReference source, std::shared_ptr<std::stop_source> stop);

    VideoMediaReference m_source;
    EditorBinding<Selection> m_selection;
    QList<EmbeddedAudioTrack> m_tracks;
    bool m_loading = true;
    std::optional<QString> m_failure;
    QMap<EmbeddedAudioChannel, QList<float>> m_waveforms;
    bool m_started = false;
    quint64 m_generation = 0;
    std::shared_ptr<std::stop_source> m_stop;
};
