#include "GraphicImageFile.h"

#include "graphics/GraphicHeifStreams.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaColorConversion.h"

#include <QColorSpace>
#include <QtEndian>
#include <QFile>
#include <QImageReader>

#include <libheif/heif.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr qint64 limitBytes = qint64(GraphicImageFile::allocationLimitMegabytes) * 1024 * 1024;
// libheif refuses images with a side this long or longer.
constexpr int heifSideLimit = 32768;
// Coded pictures are whole coding blocks: up to this many pixels more than the picture they carry.
constexpr int codingPadding = 64;

// Whether pixels of `size` at 4 bytes each stay within the allocation limit.
bool withinLimit(QSize size)
{
    return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() * 4 <= limitBytes;
}

// The canvas that a GIF's or an MNG's header declares, on which every frame is drawn: Qt's
// readers tell the first frame's size (GIF) or none until they decode (MNG).
QSize canvasSize(const QByteArray& format, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    const auto byte = [&head](int at) { return quint32(quint8(head[at])); };
    if (format == "gif" && head.size() >= 10)
        return {int(byte(6) | byte(7) << 8), int(byte(8) | byte(9) << 8)};
    if (format == "mng" && head.size() >= 24 && head.mid(12, 4) == "MHDR") {
        const auto word = [&byte](int at) { return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3); };
        const quint32 width = word(16), height = word(20);
        if (width <= quint32(INT_MAX) && height <= quint32(INT_MAX))
            return {int(width), int(height)};
    }
    return {};
}

// The size the reader's file declares for its images, read before any pixel is decoded; invalid
// when the format tells none.
QSize declaredSize(QImageReader& reader, const QString& path)
{
    const QByteArray format = reader.format();
    if (format == "gif" || format == "mng")
        return canvasSize(format, path);
    return reader.size();
}

// The size with its longer side brought down to `maxPixels`; unchanged when it already fits.
QSize bounded(QSize size, int maxPixels)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixels || longer <= 0)
        return size;
    const double factor = static_cast<double>(maxPixels) / longer;
    return {std::max(1, static_cast<int>(std::lround(size.width() * factor))),
            std::max(1, static_cast<int>(std::lround(size.height() * factor)))};
}

// sRGB, premultiplied ARGB32, within the bound.
QImage finished(QImage image, int maxPixels)
{
    if (image.isNull())
        return image;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QSize target = bounded(image.size(), maxPixels);
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// The colour space a HEIF image's profile names (its ICC profile, or its nclx primaries and
// transfer); invalid when it names none, or sRGB.
QColorSpace heifColorSpace(const heif_image_handle* handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_rICC || type == heif_color_profile_type_prof) {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    heif_color_profile_nclx* nclx = nullptr;
    if (type != heif_color_profile_type_nclx || heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok
        || !nclx)
        return {};
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0;
    switch (nclx->transfer_characteristics) {
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
        transfer = QColorSpace::TransferFunction::Gamma; // as BT.1886 shows them
        gamma = 2.4f;
        break;
    case heif_transfer_characteristic_linear: transfer = QColorSpace::TransferFunction::Linear; break;
    default: break;
    }
    const bool plainPrimaries = nclx->color_primaries == heif_color_primaries_ITU_R_BT_709_5
                                || nclx->color_primaries == heif_color_primaries_unspecified;
    QColorSpace space;
    if (!plainPrimaries || transfer != QColorSpace::TransferFunction::SRgb)
        space = QColorSpace(QPointF(nclx->color_primary_white_x, nclx->color_primary_white_y),
                            QPointF(nclx->color_primary_red_x, nclx->color_primary_red_y),
                            QPointF(nclx->color_primary_green_x, nclx->color_primary_green_y),
                            QPointF(nclx->color_primary_blue_x, nclx->color_primary_blue_y), transfer, gamma);
    heif_nclx_color_profile_free(nclx);
    return space;
}

// The tags of H.273 code points (nclx, or an ICC profile's 'cicp' tag) when their transfer is
// HDR, PQ or HLG; none for any other.
std::optional<MediaColorTags> hdrTags(int primaries, int transfer)
{
    MediaColorTags tags;
    if (transfer == 16)
        tags.transfer = MediaColorTransfer::pq;
    else if (transfer == 18)
        tags.transfer = MediaColorTransfer::hlg;
    else
        return std::nullopt;
    switch (primaries) {
    case 1: tags.primaries = MediaColorPrimaries::bt709; break;
    case 5: tags.primaries = MediaColorPrimaries::bt470bg; break;
    case 6:
    case 7: tags.primaries = MediaColorPrimaries::bt601; break;
    case 9: tags.primaries = MediaColorPrimaries::bt2020; break;
    case 11: tags.primaries = MediaColorPrimaries::dciP3; break;
    case 12: tags.primaries = MediaColorPrimaries::displayP3; break;
    // HDR pictures without primaries are BT.2020 ones.
    default: tags.primaries = MediaColorPrimaries::bt2020; break;
    }
    return tags;
}

// The HDR tags an ICC profile's 'cicp' tag names (ICC.1:2022); none without one.
std::optional<MediaColorTags> iccHdrTags(const QByteArray& icc)
{
    const auto word = [&icc](qsizetype at) { return qFromBigEndian<quint32>(icc.constData() + at); };
    if (icc.size() < 132 || word(0) > quint32(icc.size()))
        return std::nullopt;
    const quint32 count = word(128);
    for (quint32 i = 0; i < count && 132 + 12 * qsizetype(i) + 12 <= icc.size(); ++i) {
        const qsizetype entry = 132 + 12 * qsizetype(i);
        if (word(entry) != 0x63696370) // 'cicp'
            continue;
        const quint32 offset = word(entry + 4), size = word(entry + 8);
        if (size < 12 || offset > quint32(icc.size()) || quint32(icc.size()) - offset < 12
            || word(offset) != 0x63696370)
            return std::nullopt;
        return hdrTags(quint8(icc[offset + 8]), quint8(icc[offset + 9]));
    }
    return std::nullopt;
}

// The HDR tags a PNG file's cICP chunk names (which takes the place of any ICC profile); none
// without one, or past the first image data.
std::optional<MediaColorTags> pngHdrTags(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return std::nullopt;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return std::nullopt;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4);
        if (type == "IDAT" || type == "IEND")
            return std::nullopt;
        if (type == "cICP" && length == 4) {
            const QByteArray points = file.read(4);
            if (points.size() < 4)
                return std::nullopt;
            return hdrTags(quint8(points[0]), quint8(points[1]));
        }
        if (!file.seek(file.pos() + qint64(length) + 4))
            return std::nullopt;
    }
}

// The HDR tags a HEIF image's profile names: nclx with the PQ or HLG transfer, or an ICC profile
// whose 'cicp' tag names one; none for SDR images.
std::optional<MediaColorTags> heifHdrTags(const heif_image_handle* handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_rICC || type == heif_color_profile_type_prof) {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return std::nullopt;
        return iccHdrTags(icc);
    }
    heif_color_profile_nclx* nclx = nullptr;
    if (type != heif_color_profile_type_nclx || heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok
        || !nclx)
        return std::nullopt;
    const std::optional<MediaColorTags> tags = hdrTags(nclx->color_primaries, nclx->transfer_characteristics);
    heif_nclx_color_profile_free(nclx);
    return tags;
}

// Interleaved R, G, B, A samples of `bits` (8: bytes, more: little-endian 16-bit words) with HDR
// colours, tone-mapped into sRGB as video frames are brought into BT.709: reference white on SDR
// white, highlights rolled off below it. Opaque pictures come out opaque whatever their alpha
// samples hold (libheif may fill them to another depth).
QImage toneMapped(const uint8_t* pixels, int stride, int width, int height, int bits, bool opaque,
                  QImage::Format format, const MediaColorConversion& conversion)
{
    QImage image(width, height, format);
    if (image.isNull())
        return {};
    constexpr int unit = MediaColorConversion::unitSteps;
    // Encoded BT.709 steps to sRGB bytes.
    static const std::vector<uint8_t> srgb = [] {
        std::vector<uint8_t> bytes(unit + 1);
        for (int i = 0; i <= unit; ++i)
            bytes[size_t(i)] = uint8_t(std::lround(
                SrgbTransfer::toEncoded(MediaColorConversion::decodeRec709(float(i) / unit)) * 255));
        return bytes;
    }();
    const int top = (1 << bits) - 1;
    const auto step = [top](int value) { return (value * unit + top / 2) / top - MediaColorConversion::lowestStep; };
    const auto byte = [](int index) {
        return srgb[size_t(std::clamp(index + MediaColorConversion::lowestStep, 0, MediaColorConversion::unitSteps))];
    };
    PixelPass::forRows(height, width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const uint8_t* in = pixels + qsizetype(row) * stride;
            uchar* out = image.scanLine(row);
            for (int x = 0; x < width; ++x, out += 4) {
                int sample[4];
                for (int c = 0; c < 4; ++c)
                    sample[c] = bits > 8 ? qFromLittleEndian<quint16>(in + 8 * x + 2 * c) : in[4 * x + c];
                int r = step(sample[0]), g = step(sample[1]), b = step(sample[2]);
                conversion.convertSteps(r, g, b);
                out[0] = byte(r);
                out[1] = byte(g);
                out[2] = byte(b);
                out[3] = opaque ? 255 : uchar(std::min((sample[3] * 255 + top / 2) / top, 255));
            }
        }
    });
    return image;
}

bool isHeif(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64);
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()), static_cast<int>(head.size()))
        == heif_filetype_yes_supported;
}

struct HeifContext {
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    ~HeifContext()
    {
        heif_image_release(image);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
};

} // namespace

GraphicImageFile::GraphicImageFile(QString path) : m_path(std::move(path))
{
    if (isHeif(m_path))
        m_kind = Kind::heif;
    else if (QImageReader(m_path).canRead())
        m_kind = Kind::qt;
}

GraphicImageFile::~GraphicImageFile() = default;

void GraphicImageFile::reopen()
{
    m_reader = std::make_unique<QImageReader>(m_path);
    m_reader->setAutoTransform(true);
    m_reader->setAllocationLimit(allocationLimitMegabytes);
    m_nextIndex = 0;
}

const QList<double>& GraphicImageFile::frameDelays()
{
    if (m_delays)
        return *m_delays;
    m_delays.emplace();
    if (m_kind == Kind::heif) {
        m_delays->append(0);
    } else if (m_kind == Kind::qt) {
        QImageReader reader(m_path);
        reader.setAllocationLimit(allocationLimitMegabytes);
        if (!withinLimit(declaredSize(reader, m_path))) {
            // Nothing can be read.
        } else if (!reader.supportsAnimation()) {
            m_delays->append(0);
        } else {
            // A frame's delay is known once it has been read.
            while (!reader.read().isNull())
                m_delays->append(std::max(reader.nextImageDelay(), 0) / 1000.0);
        }
    }
    return *m_delays;
}

QImage GraphicImageFile::frame(int index, int maxPixels)
{
    maxPixels = std::max(maxPixels, 1);
    if (index < 0)
        return {};
    if (m_kind == Kind::heif)
        return index == 0 ? heifFrame(maxPixels) : QImage();
    if (m_kind != Kind::qt)
        return {};

    if (!m_reader || index < m_nextIndex)
        reopen();
    // Every frame of a file has the size it declares, so a file over the limit is refused before
    // any frame is decoded.
    if (!withinLimit(declaredSize(*m_reader, m_path)))
        return {};
    if (index > m_nextIndex && !m_reader->jumpToImage(index)) {
        m_reader->setScaledSize({});
        while (m_nextIndex < index) {
            if (m_reader->read().isNull())
                return {};
            ++m_nextIndex;
        }
    } else if (index > m_nextIndex) {
        m_nextIndex = index;
    }
    // The scaled size is in the file's stored orientation; the orientation is applied afterwards.
    const QSize stored = m_reader->size();
    if (stored.isValid() && !withinLimit(stored))
        return {};
    m_reader->setScaledSize(stored.isValid() ? bounded(stored, maxPixels) : QSize());
    const QByteArray format = m_reader->format(); // the reader forgets it once it has read
    const QImage image = m_reader->read();
    ++m_nextIndex;
    // A PNG's cICP chunk or an ICC profile's 'cicp' tag that names an HDR transfer: tone-mapped
    // from 16 bits.
    std::optional<MediaColorTags> hdr = format == "png" ? pngHdrTags(m_path) : std::nullopt;
    if (!hdr && !image.isNull())
        hdr = iccHdrTags(image.colorSpace().iccProfile());
    if (hdr && !image.isNull()) {
        const MediaColorConversion* conversion = MediaColorConversion::forTags(*hdr);
        const QImage deep = image.convertToFormat(QImage::Format_RGBA64);
        if (!conversion || deep.isNull())
            return {};
        return finished(toneMapped(deep.constBits(), int(deep.bytesPerLine()), deep.width(), deep.height(), 16,
                                   !deep.hasAlphaChannel(), QImage::Format_RGBA8888, *conversion),
                        maxPixels);
    }
    return finished(image, maxPixels);
}

QImage GraphicImageFile::heifFrame(int maxPixels) const
{
    HeifContext heif;
    if (heif.context)
        heif_context_set_maximum_image_size_limit(heif.context, heifSideLimit);
    if (!heif.context || heif_context_read_from_file(heif.context, QFile::encodeName(m_path).constData(), nullptr).code
            != heif_error_Ok
        || heif_context_get_primary_image_handle(heif.context, &heif.handle).code != heif_error_Ok)
        return {};
    const qint64 width = heif_image_handle_get_width(heif.handle);
    const qint64 height = heif_image_handle_get_height(heif.handle);
    if (width <= 0 || height <= 0 || width * height * 4 > limitBytes)
        return {};
    // The container's size need not be the streams': each coded picture must fit the picture it
    // carries, or it is not decoded.
    const int codedWidth = heif_image_handle_get_ispe_width(heif.handle);
    const int codedHeight = heif_image_handle_get_ispe_height(heif.handle);
    const std::optional<QList<QSize>> coded = GraphicHeifStreams::primaryCodedSizes(m_path);
    if (!coded)
        return {};
    for (const QSize& picture : *coded) {
        if (!withinLimit(picture) || picture.width() > codedWidth + codingPadding
            || picture.height() > codedHeight + codingPadding)
            return {};
    }
    // HDR pictures keep their depth until they are tone-mapped.
    const std::optional<MediaColorTags> hdr = heifHdrTags(heif.handle);
    const bool deep = hdr && heif_image_handle_get_luma_bits_per_pixel(heif.handle) > 8;
    // The default decoding options apply the file's rotation and mirroring.
    if (heif_decode_image(heif.handle, &heif.image, heif_colorspace_RGB,
                          deep ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA, nullptr)
            .code
        != heif_error_Ok)
        return {};
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(heif.image, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(heif.image, heif_channel_interleaved);
    const int h = heif_image_get_height(heif.image, heif_channel_interleaved);
    if (!pixels || w <= 0 || h <= 0 || w > width + codingPadding || h > height + codingPadding)
        return {};
    const QImage::Format format = heif_image_handle_is_premultiplied_alpha(heif.handle)
        ? QImage::Format_RGBA8888_Premultiplied
        : QImage::Format_RGBA8888;
    if (hdr) {
        const int bits = deep ? heif_image_get_bits_per_pixel_range(heif.image, heif_channel_interleaved) : 8;
        const MediaColorConversion* conversion = MediaColorConversion::forTags(*hdr);
        if (bits < 8 || bits > 16 || !conversion)
            return {};
        const bool opaque = !heif_image_handle_has_alpha_channel(heif.handle);
        return finished(toneMapped(pixels, stride, w, h, bits, opaque, format, *conversion), maxPixels);
    }
    QImage image(w, h, format);
    if (image.isNull())
        return {};
    for (int row = 0; row < h; ++row)
        std::memcpy(image.scanLine(row), pixels + static_cast<qsizetype>(row) * stride, static_cast<size_t>(w) * 4);
    image.setColorSpace(heifColorSpace(heif.handle));
    return finished(std::move(image), maxPixels);
}

std::optional<double> GraphicImageFile::modificationTime(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return static_cast<double>(status.st_mtim.tv_sec) + status.st_mtim.tv_nsec / 1e9;
}

std::optional<qint64> GraphicImageFile::fileSize(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return static_cast<qint64>(status.st_size);
}
