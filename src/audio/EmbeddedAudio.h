#pragma once

#include "model/EmbeddedAudioChannel.h"
#include "model/EmbeddedAudioTrack.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>
#include <stop_token>

// The audio tracks and channels inside a media file: listing them, resolving a clip's choice of
// channels, a cached 48 kHz stereo mix of exactly the chosen channels, and per-channel waveforms.
// Every operation blocks; run it off the GUI thread. A requested stop ends the work with
// CancellationError.
namespace EmbeddedAudio {

constexpr int defaultWaveformBins = 96;
constexpr int maximumChannels = 64;

// The track at `position` of a file or stored list with `channels` channels. Throws
// EmbeddedAudioError for 0 or more than maximumChannels channels.
EmbeddedAudioTrack checkedTrack(qsizetype position, qint64 channels);

// Stored tracks as they are when each has 1 … maximumChannels channels; else throws as
// checkedTrack does for the first one that has not.
QList<EmbeddedAudioTrack> checkedTracks(const QList<EmbeddedAudioTrack>& tracks);

// The file's audio tracks in order; empty without audio. Throws EmbeddedAudioError for a track
// with 0 or more than 64 channels, MediaError when the file is not media.
QList<EmbeddedAudioTrack> inspect(const QUrl& file);

// The chosen channels: the stored list (an empty one included) or, without one, every channel
// of the tracks. Throws EmbeddedAudioError when a chosen channel is not in the tracks.
QSet<EmbeddedAudioChannel> selected(const std::optional<QList<EmbeddedAudioChannel>>& choice,
                                    const QList<EmbeddedAudioTrack>& tracks);

// The file to play for a choice: none when nothing is chosen; the source itself when nothing is
// stored and the file has one track of at most 2 channels; otherwise the channel-mix cache file
// in `directory`/"Source-audio" (48 kHz stereo float CAF, exactly the source's duration long),
// rendered when no usable one exists yet.
std::optional<QUrl> prepare(const QUrl& source, const std::optional<QList<EmbeddedAudioChannel>>& choice,
                            const QString& directory, std::stop_token stop = {});

// For every channel of every track, `bins` peak values (largest absolute sample) over equal
// slices of the file's duration. Empty for a file without audio, a duration that is not
// positive or a bin count below 1.
QMap<EmbeddedAudioChannel, QList<float>> waveforms(const QUrl& file, int bins = defaultWaveformBins,
                                                   std::stop_token stop = {});

// The key text that names a channel-mix cache file: source path, size in bytes, modification
// time in seconds since 1970 and the chosen channels (sorted here).
QString cacheKey(const QString& path, qint64 size, double modified, QList<EmbeddedAudioChannel> channels);

} // namespace EmbeddedAudio
