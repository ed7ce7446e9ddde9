#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <optional>

extern "C" {
struct AVFormatContext;
struct AVStream;
}

// A local media file opened for demuxing. Only the file protocol and the demuxers of ordinary
// media files are allowed, so a file can never make FFmpeg open a network address, a playlist
// or a list of other files. Used by the probe and the readers of this layer.
class MediaInput {
public:
    // Throws MediaError naming the file when it cannot be opened as media. Reading gives up, as a
    // failure, once `stop` (when given) reads true; the flag must outlive the input.
    explicit MediaInput(const QString& path, const std::atomic<bool>* stop = nullptr);
    // What the probe of an input found of its streams, kept to open the same file again.
    struct Probed;
    // Opens the file again with the streams `probed` describes, without probing it (reading and
    // decoding its first packets), where its container describes every stream in its header and
    // the streams are those probed; else probes it as above.
    MediaInput(const QString& path, const std::shared_ptr<const Probed>& probed);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    AVFormatContext* context() const { return m_context; }
    const QString& path() const { return m_path; }

    // The streams as probed, for opening the file again; none where the container needs a probe.
    // They serve only the same file, unchanged (its identity below).
    std::shared_ptr<const Probed> probed() const;

    // Which file a path names and its state: device and inode, size, and the times of its last
    // change of contents and of status (the latter also moves when contents are copied in with
    // their old time kept, as `cp -p` does).
    struct FileIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0;  // nanoseconds
        bool operator==(const FileIdentity&) const = default;
    };
    // The file `path` names now; none when there is none.
    static std::optional<FileIdentity> identityOf(const QString& path);
    // The file as opened; none when it changed while it was opened.
    const std::optional<FileIdentity>& identity() const { return m_identity; }
    // Whether `path` still names the file opened, unchanged.
    bool fileUnchanged() const;

    // Stream indexes of the audio tracks, in container order.
    const QList<int>& audioStreams() const { return m_audioStreams; }
    // Stream indexes of the picture tracks (cover art left out), in container order.
    const QList<int>& videoStreams() const { return m_videoStreams; }

    // Seconds subtracted from stream timestamps to give asset time: the container's start for
    // formats whose timestamps begin at an arbitrary value (transport and program streams), else 0.
    double origin() const { return m_origin; }

    // The asset's duration in seconds from its time 0 (0 when unknown).
    double duration() const;

    // Asset-time seconds of a stream timestamp (0 for an unknown one).
    double streamSeconds(const AVStream* stream, qint64 timestamp) const;

    // The message for a file that cannot be read as media.
    static QString unreadableMessage(const QString& path);

    // FFmpeg's own console messages are turned off once per process: failures reach the user
    // as messages instead.
    static void quietLibraryLog();

private:
    void open(const QString& path, const std::atomic<bool>* stop);
    void probe();
    bool take(const Probed& probed);
    void listStreams();

    QString m_path;
    std::optional<FileIdentity> m_identity;
    AVFormatContext* m_context = nullptr;
    QList<int> m_audioStreams;
    QList<int> m_videoStreams;
    double m_origin = 0;
};
