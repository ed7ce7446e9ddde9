/*
 * Learns the coded picture sizes by having libheif decode the primary image with a substitute HEVC
 * decoder. primaryCodedSizes registers that decoder, libheif hands it the streams through
 * pushData, and decodeImage answers with a tiny blank picture so that libheif carries on to the
 * next one. The sizes come back through a thread-local pointer, so the whole decode has to stay on
 * the calling thread.
 */
#include "GraphicHeifStreams.h"

#include <QFile>

#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace GraphicHeifStreams {
namespace {

// Reads the bits of a NAL unit's payload, emulation prevention bytes left out; past the end it
// reads zeros and is no longer ok().
class BitReader {
public:
    BitReader(const uint8_t* data, size_t size)
    {
        m_bytes.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            // The test looks at the raw input, not at the bytes kept so far: 00 00 03 01 becomes
            // 00 00 01.
            if (i >= 2 && data[i] == 3 && data[i - 1] == 0 && data[i - 2] == 0)
                continue;
            m_bytes.push_back(data[i]);
        }
    }
    // Standing exactly at the end still counts as ok; only reading or skipping beyond it does not.
    bool ok() const { return m_position <= 8 * m_bytes.size(); }
    uint32_t bit()
    {
        const size_t at = m_position++;
        return at < 8 * m_bytes.size() ? (m_bytes[at / 8] >> (7 - at % 8)) & 1 : 0;
    }
    uint64_t bits(int count)
    {
        uint64_t value = 0;
        while (count-- > 0)
            value = value << 1 | bit();
        return value;
    }
    void skip(int count) { m_position += size_t(count); }
    // Exp-Golomb code; none when longer than 32 bits.
    std::optional<uint64_t> ue()
    {
        // The loop also consumes the 1 bit that ends the zeros. For the bits 00101, zeros is 2, so
        // the result is 4 - 1 plus the last two bits (1), which is 4. The ok() test ends the loop
        // when the data runs out, since every further bit would read as zero.
        int zeros = 0;
        while (bit() == 0) {
            if (++zeros > 32 || !ok())
                return std::nullopt;
        }
        return (uint64_t(1) << zeros) - 1 + bits(zeros);
    }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_position = 0;
};

struct Coded {
    QSize size;
    int lumaDepth = 8;
    int chromaDepth = 8;
};

// The picture size and bit depths of an HEVC sequence parameter set (payload after the NAL header).
std::optional<Coded> sequenceParameters(const uint8_t* payload, size_t size)
{
    BitReader r(payload, size);
    r.skip(4); // sps_video_parameter_set_id
    const int subLayers = int(r.bits(3)); // sps_max_sub_layers_minus1
    r.skip(1);
    r.skip(88 + 8); // general profile and level
    // The flags of all sub-layers come before any sub-layer's data, so they are remembered for the
    // second loop.
    std::vector<bool> profilePresent, levelPresent;
    for (int i = 0; i < subLayers; ++i) {
        profilePresent.push_back(r.bit());
        levelPresent.push_back(r.bit());
    }
    // The flag pairs are padded to eight: with 3 sub-layers, 2 * (8 - 3) = 10 bits follow.
    if (subLayers > 0)
        r.skip(2 * (8 - subLayers));
    for (int i = 0; i < subLayers; ++i) {
        if (profilePresent[size_t(i)])
            r.skip(88);
        if (levelPresent[size_t(i)])
            r.skip(8);
    }
    const auto id = r.ue();
    const auto chroma = r.ue();
    if (!id || !chroma)
        return std::nullopt;
    if (*chroma == 3)
        r.skip(1); // separate_colour_plane_flag
    const auto width = r.ue();
    const auto height = r.ue();
    // Keeps the casts to int below within range.
    if (!width || !height || *width > uint64_t(INT32_MAX) || *height > uint64_t(INT32_MAX))
        return std::nullopt;
    // The crop offsets are read only to reach the bit depths behind them; the size returned stays
    // the uncropped one.
    if (r.bit()) { // conformance_window_flag
        for (int i = 0; i < 4; ++i) {
            if (!r.ue())
                return std::nullopt;
        }
    }
    // Depths are stored less 8, so a 2 means 10 bits and the limit of 8 allows 16. The position
    // only moves forward, so this one ok() check covers every read and skip before it.
    const auto luma = r.ue();
    const auto chromaDepth = r.ue();
    if (!luma || !chromaDepth || *luma > 8 || *chromaDepth > 8 || !r.ok())
        return std::nullopt;
    return Coded{QSize(int(*width), int(*height)), int(*luma) + 8, int(*chromaDepth) + 8};
}

// What one reading found; the decoders of a reading run on its thread.
struct Findings {
    QList<QSize> sizes;
    bool damaged = false;
};
// Set only while primaryCodedSizes is decoding on this thread, and null otherwise.
thread_local Findings* findings = nullptr;

// A decoder that takes the streams libheif hands over, notes their parameter sets and answers a
// blank 1 × 1 picture in their place.
struct Decoder {
    std::optional<Coded> coded;
};

const heif_error ok{heif_error_Ok, heif_suberror_Unspecified, "Success"};
const heif_error unreadable{heif_error_Invalid_input, heif_suberror_Unspecified, "Unreadable stream"};

const char* pluginName()
{
    return "coded size reader";
}

int supports(heif_compression_format format)
{
    // libheif picks the decoder that reports the highest priority; 0 declines the format.
    return format == heif_compression_HEVC ? 10000 : 0;
}

heif_error newDecoder(void** decoder)
{
    *decoder = new Decoder;
    return ok;
}

void freeDecoder(void* decoder)
{
    delete static_cast<Decoder*>(decoder);
}

// Units of a 4-byte size and the unit, as libheif passes them to every HEVC decoder.
heif_error pushData(void* opaque, const void* data, size_t size)
{
    auto* decoder = static_cast<Decoder*>(opaque);
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t at = 0;
    while (at < size) {
        if (size - at < 4)
            return unreadable;
        const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8
                              | size_t(bytes[at + 3]);
        at += 4;
        // Comparing with the bytes left, rather than adding length to at, keeps a huge length from
        // wrapping around.
        if (length > size - at)
            return unreadable;
        const uint8_t* unit = bytes + at;
        at += length;
        // The unit type is the six bits after the top one: a first byte of 0x42 gives 33, a
        // sequence parameter set. Its header takes two bytes, so the payload starts at unit + 2.
        if (length < 2 || ((unit[0] >> 1) & 0x3f) != 33)
            continue;
        const std::optional<Coded> coded = sequenceParameters(unit + 2, length - 2);
        if (!coded) {
            // Noted apart from the returned error, so the reading is refused even if libheif
            // reports the decode as a whole as successful.
            if (findings)
                findings->damaged = true;
            return unreadable;
        }
        if (findings)
            findings->sizes.append(coded->size);
        decoder->coded = coded;
    }
    return ok;
}

heif_error decodeImage(void* opaque, heif_image** out)
{
    const auto* decoder = static_cast<Decoder*>(opaque);
    // Without a parameter set there are no bit depths to build the blank picture with.
    if (!decoder->coded)
        return unreadable;
    heif_image* image = nullptr;
    heif_error error = heif_image_create(1, 1, heif_colorspace_YCbCr, heif_chroma_420, &image);
    if (error.code != heif_error_Ok)
        return error;
    for (const heif_channel channel : {heif_channel_Y, heif_channel_Cb, heif_channel_Cr}) {
        // The blank planes keep the depths the stream declares.
        const int depth = channel == heif_channel_Y ? decoder->coded->lumaDepth : decoder->coded->chromaDepth;
        error = heif_image_add_plane(image, channel, 1, 1, depth);
        if (error.code != heif_error_Ok) {
            heif_image_release(image);
            return error;
        }
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, channel, &stride);
        // A sample deeper than 8 bits takes two bytes, and both are cleared.
        if (plane)
            std::fill(plane, plane + (depth > 8 ? 2 : 1), uint8_t(0));
    }
    *out = image;
    return ok;
}

const heif_decoder_plugin sizeReader{
    2, pluginName, nullptr, nullptr, supports, newDecoder, freeDecoder, pushData, decodeImage, nullptr, nullptr,
};

} // namespace

std::optional<QList<QSize>> primaryCodedSizes(const QString& path)
{
    heif_context* context = heif_context_alloc();
    if (!context)
        return std::nullopt;
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    heif_decoding_options* options = heif_decoding_options_alloc();
    Findings found;
    // Points at a local, so it has to be set before decoding starts and cleared before this
    // function returns.
    findings = &found;
    bool read = false;
    // Tiles decode on this thread, where the findings are.
    heif_context_set_max_decoding_threads(context, 0);
    if (options && heif_register_decoder(context, &sizeReader).code == heif_error_Ok
        && heif_context_read_from_file(context, QFile::encodeName(path).constData(), nullptr).code == heif_error_Ok
        && heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
        // The file's crop or rotation is meant for the real picture, not for 1 × 1 blanks.
        options->ignore_transformations = 1;
        read = heif_decode_image(handle, &image, heif_colorspace_undefined, heif_chroma_undefined, options).code
               == heif_error_Ok;
    }
    findings = nullptr;
    // Runs after success and failure alike; whatever the chain above did not reach is still null.
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_decoding_options_free(options);
    heif_context_free(context);
    // An empty list means no HEVC parameter set was seen, as with a primary image in another
    // codec; it is reported as unreadable rather than as having no pictures.
    if (!read || found.damaged || found.sizes.isEmpty())
        return std::nullopt;
    return found.sizes;
}

} // namespace GraphicHeifStreams
