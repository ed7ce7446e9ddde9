#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QImageReader;

// One image file opened for decoding: the formats Qt's image readers know, and HEIC/HEIF stills
// through libheif. Frames come out upright (the file's orientation applied), never larger than a
// bound and never from an embedded thumbnail, as premultiplied ARGB32 in sRGB. Not thread-safe:
// one user at a time.
class GraphicImageFile {
public:
    // Decoding refuses images whose pixels would need more than this at 4 bytes each. The size a
    // file declares is compared before anything is decoded (a file that declares none is
    // refused), and a HEIF image whose coded streams are larger than the image is not decoded.
    static constexpr int allocationLimitMegabytes = 1024;

    explicit GraphicImageFile(QString path);
    ~GraphicImageFile();
    GraphicImageFile(const GraphicImageFile&) = delete;
    GraphicImageFile& operator=(const GraphicImageFile&) = delete;

    const QString& path() const { return m_path; }
    // Whether a reader recognises the file as an image.
    bool isImage() const { return m_kind != Kind::none; }

    // The delay the file stores for each frame, in seconds (0 when a frame has none); one entry for
    // a still, none when no frame can be read. Decodes the whole file once.
    const QList<double>& frameDelays();

    // Frame `index` with its longer side scaled down to at most `maxPixels` (at least 1); a null
    // image when the frame cannot be decoded.
    QImage frame(int index, int maxPixels);

    // The file's content modification time in seconds since 1970 (with the file system's
    // sub-second part); none when it cannot be read.
    static std::optional<double> modificationTime(const QString& path);
    // The file's size in bytes; none when it cannot be read.
    static std::optional<qint64> fileSize(const QString& path);

private:
    enum class Kind { none, qt, heif };

    QImage heifFrame(int maxPixels) const;
    void reopen();

    QString m_path;
    Kind m_kind = Kind::none;
    std::unique_ptr<QImageReader> m_reader; // kept between calls, so later frames decode on from here
    int m_nextIndex = 0;
    std::optional<QList<double>> m_delays;
};
