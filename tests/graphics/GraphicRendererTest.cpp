/*
 * Writes small pictures into a temporary folder, decodes them through GraphicRenderer::image and
 * checks the size, pixel format and colours that come back. The sources range from Qt-written PNG
 * and JPEG to a hand-spliced EXIF block, a GIF and HEIC files encoded with libheif. The call takes
 * a URL, a bound in pixels for the longer side and a flag that lets the preview cache answer; most
 * tests pass false so that the file itself is decoded. The colour tests share the helpers near the
 * end, which compute PQ signals and splice colour tags into finished ICC and PNG bytes. Tests that
 * need an HEVC encoder skip themselves where libheif offers none.
 */
#include "graphics/GraphicRenderer.h"

#include "graphics/GraphicImageFile.h"

#include "support/TestImageFiles.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QtEndian>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// file names cannot collide between tests.
class GraphicRendererTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    // A picture whose left half is red and right half blue.
    static QImage halves(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        return image;
    }

    // Deletes the folder and its contents when the fixture is destroyed, also after a failed
    // assertion.
    QTemporaryDir folder;
};

} // namespace

TEST_F(GraphicRendererTest, BoundsTheLongerSideWithoutEnlarging)
{
    ASSERT_TRUE(halves(400, 100).save(path("wide.png")));
    ASSERT_TRUE(halves(40, 30).save(path("small.png")));
    struct Case {
        const char* file;
        int maxPixels;
        QSize expected;
    };
    // 400x100 bounded to 100 shrinks by four to 100x25. The other two already fit their bound and
    // must keep their own size.
    const Case cases[] = {
        {"wide.png", 100, {100, 25}},
        {"wide.png", 4096, {400, 100}},
        {"small.png", 100, {40, 30}},
    };
    for (const Case& c : cases) {
        // A null-like optional means the decode failed, so the assertion below has to come before
        // the image is dereferenced.
        const std::optional<QImage> image = GraphicRenderer::image(url(c.file), c.maxPixels, false);
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->size(), c.expected) << c.file << " " << c.maxPixels;
        // The sources are saved from opaque RGB32 pictures, yet the renderer is expected to hand
        // out one fixed premultiplied format, scaled or not.
        EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
    }
}

TEST_F(GraphicRendererTest, AppliesTheStoredOrientation)
{
    QImageWriter writer(path("turned.jpg"));
    // Qt's JPEG writer stores the turn as EXIF orientation and leaves the pixels at 80x40, so the
    // reader has to apply it.
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(halves(80, 40)));

    const std::optional<QImage> image = GraphicRenderer::image(url("turned.jpg"), 40, false);
    ASSERT_TRUE(image);
    // The turned picture is 40x80, and bounding its longer side to 40 gives 20x40. Without the
    // orientation the result would be 40x20.
    EXPECT_EQ(image->size(), QSize(20, 40));
    // Turned a quarter clockwise: the red left half is now on top.
    EXPECT_GT(qRed(image->pixel(10, 5)), 200);
    // Rows 5 and 35 lie well away from the colour edge at row 20, and the threshold of 200 leaves
    // room for JPEG loss and smoothing from scaling.
    EXPECT_GT(qBlue(image->pixel(10, 35)), 200);
}

TEST_F(GraphicRendererTest, NeverTakesTheEmbeddedThumbnail)
{
    // A red JPEG carrying a blue EXIF thumbnail: IFD0 is empty and links to IFD1, which points at the
    // thumbnail's bytes.
    QImage main(64, 64, QImage::Format_RGB32), small(8, 8, QImage::Format_RGB32);
    main.fill(Qt::red);
    small.fill(Qt::blue);
    QByteArray mainBytes, thumbnail;
    {
        QBuffer buffer(&mainBytes);
        ASSERT_TRUE(main.save(&buffer, "JPG"));
        QBuffer thumb(&thumbnail);
        ASSERT_TRUE(small.save(&thumb, "JPG"));
    }
    // The offsets count from the start of this block. The header takes 8 bytes, the empty IFD0
    // takes 2 for its count and 4 for its link, so IFD1 starts at 14, the value of that link.
    QByteArray tiff = QByteArray::fromHex("49492A0008000000" "0000" "0E000000" "0200");
    // Appends one 12-byte IFD entry in little-endian order: tag, field type 4 (a 32-bit number), a
    // count of one, then the value itself.
    const auto entry = [&tiff](quint16 tag, quint32 value) {
        QByteArray e(12, '\0');
        qToLittleEndian<quint16>(tag, e.data());
        qToLittleEndian<quint16>(4, e.data() + 2);
        qToLittleEndian<quint32>(1, e.data() + 4);
        qToLittleEndian<quint32>(value, e.data() + 8);
        tiff.append(e);
    };
    // The thumbnail's offset: 16 bytes so far, two entries of 12 and a closing link of 4 make 44.
    // The assertion below catches a change in the layout that would leave this number stale.
    entry(0x0201, 44);
    entry(0x0202, static_cast<quint32>(thumbnail.size()));
    // A zero link ends the chain of IFDs.
    tiff.append(QByteArray(4, '\0'));
    ASSERT_EQ(tiff.size(), 44);
    tiff.append(thumbnail);
    const QByteArray exif = QByteArray("Exif", 4) + QByteArray(2, '\0') + tiff;
    // The two zero bytes after the marker hold the place of the segment length, which is filled in
    // once the payload size is known.
    QByteArray app1 = QByteArray::fromHex("FFE1") + QByteArray(2, '\0') + exif;
    // A JPEG segment length counts its own two bytes but not the marker, and is big-endian
    // although the TIFF block inside is little-endian. It has 16 bits, so the thumbnail has to
    // stay small.
    qToBigEndian<quint16>(static_cast<quint16>(exif.size() + 2), app1.data() + 2);
    // The segment goes right after the two-byte start-of-image marker, ahead of everything else in
    // the red JPEG.
    ASSERT_TRUE(TestImageFiles::write(path("thumbed.jpg"), mainBytes.left(2) + app1 + mainBytes.mid(2)));

    // The bound of 8 is exactly the thumbnail's size, the request for which a decoder would be
    // most tempted to use it. A blue result would show that it did.
    const std::optional<QImage> image = GraphicRenderer::image(url("thumbed.jpg"), 8, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(8, 8));
    EXPECT_GT(qRed(image->pixel(4, 4)), 200);
    EXPECT_LT(qBlue(image->pixel(4, 4)), 60);
}

TEST_F(GraphicRendererTest, UnreadableFilesGiveNothing)
{
    // The extension promises a PNG, so this covers content that cannot be decoded rather than an
    // unknown file name.
    ASSERT_TRUE(TestImageFiles::write(path("text.png"), "not an image"));
    EXPECT_FALSE(GraphicRenderer::image(url("text.png"), 100, false));
    // Asks with the cache on, so a missing file must give nothing on that path too.
    EXPECT_FALSE(GraphicRenderer::image(url("missing.png"), 100, true));
    // A URL that is not a local file gives an empty result as well.
    EXPECT_FALSE(GraphicRenderer::image(QUrl("https://example.com/a.png"), 100, false));
}

TEST_F(GraphicRendererTest, AnimatedFilesGiveTheirFirstFrame)
{
    ASSERT_TRUE(TestImageFiles::write(path("two.gif"),
                                      TestImageFiles::gif(8, 8, {{QColor(0, 255, 0), 50}, {QColor(255, 0, 0), 50}})));
    const std::optional<QImage> image = GraphicRenderer::image(url("two.gif"), 100, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(4, 4), qRgb(0, 255, 0));

    GraphicImageFile file(path("two.gif"));
    // The delays come back in seconds: GIF counts hundredths, so 50 becomes 0.5.
    EXPECT_EQ(file.frameDelays(), (QList<double>{0.5, 0.5}));
    // The order of these two calls matters: frame 1 is read first so that the request for frame 0
    // has to go backwards.
    EXPECT_EQ(file.frame(1, 100).pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(file.frame(0, 100).pixel(4, 4), qRgb(0, 255, 0)); // going back reopens the file
}

TEST_F(GraphicRendererTest, PreviewCacheServesUntilTheFileChanges)
{
    ASSERT_TRUE(halves(40, 30).save(path("cached.png")));
    const std::optional<QImage> first = GraphicRenderer::image(url("cached.png"), 100, true);
    const std::optional<QImage> second = GraphicRenderer::image(url("cached.png"), 100, true);
    ASSERT_TRUE(first && second);
    // Copies of a QImage that share their pixels have the same cacheKey, while a second decode
    // would create a new one. Equal keys therefore prove that the second call was served from the
    // cache.
    EXPECT_EQ(first->cacheKey(), second->cacheKey());

    // Without the cache the file is decoded afresh.
    const std::optional<QImage> uncached = GraphicRenderer::image(url("cached.png"), 100, false);
    ASSERT_TRUE(uncached);
    EXPECT_NE(uncached->cacheKey(), first->cacheKey());

    // Taken before the file is overwritten, for comparison with the key of the changed file under
    // the same path and bound.
    const QString before = GraphicRenderer::previewKey(path("cached.png"), 100);
    ASSERT_TRUE(halves(60, 30).save(path("cached.png")));
    QFile touched(path("cached.png"));
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // The rewrite may fall within the same file-time tick as the first save, so the time is moved
    // five seconds ahead to make the change certain to show. setFileTime needs the file to be
    // open.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_NE(GraphicRenderer::previewKey(path("cached.png"), 100), before);
    const std::optional<QImage> changed = GraphicRenderer::image(url("cached.png"), 100, true);
    ASSERT_TRUE(changed);
    // Both versions fit the bound of 100 and keep their own size, so 60x30 can only come from the
    // new file and 40x30 would be the stale preview.
    EXPECT_EQ(changed->size(), QSize(60, 30));
}

TEST_F(GraphicRendererTest, PreviewKeyFormat)
{
    ASSERT_TRUE(TestImageFiles::write(path("five.bin"), "12345"));
    QFile file(path("five.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Ten seconds past the start of 2001 in UTC must appear as 10.0 in the key, which pins down
    // both the epoch and the one decimal.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 10), Qt::UTC), QFileDevice::FileModificationTime));
    file.close();
    // The fields are path, bound, modification time and size in bytes, joined by bars. Changing
    // any of them gives a different key.
    EXPECT_EQ(GraphicRenderer::previewKey(path("five.bin"), 64), path("five.bin") + "|64|10.0|5");
    // A missing file still yields a key, with zero for both time and size.
    EXPECT_EQ(GraphicRenderer::previewKey(path("none.bin"), 64), path("none.bin") + "|64|0.0|0");
}

TEST_F(GraphicRendererTest, DecodesHeicStills)
{
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    // HEVC encoding is optional in libheif builds, so its absence skips the test instead of
    // failing it. The context is released first because the skip returns from the test.
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    }
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image* picture = nullptr;
    ASSERT_EQ(heif_image_create(128, 64, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture).code, heif_error_Ok);
    ASSERT_EQ(heif_image_add_plane(picture, heif_channel_interleaved, 128, 64, 8).code, heif_error_Ok);
    int stride = 0;
    uint8_t* pixels = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            // Rows are addressed through the stride libheif reports, as it may pad them beyond 128
            // * 3 bytes.
            uint8_t* p = pixels + y * stride + x * 3;
            p[0] = x < 64 ? 230 : 20;
            p[1] = 20;
            p[2] = x < 64 ? 20 : 230;
        }
    ASSERT_EQ(heif_context_encode_image(context, picture, encoder, nullptr, nullptr).code, heif_error_Ok);
    ASSERT_EQ(heif_context_write_to_file(context, QFile::encodeName(path("still.heic")).constData()).code, heif_error_Ok);
    // The file is already written, so the libheif objects can go before the renderer reads it
    // back.
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);

    const std::optional<QImage> image = GraphicRenderer::image(url("still.heic"), 64, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(64, 32));
    // 128x64 halves to 64x32, which puts the colour edge at column 32. Columns 8 and 56 are far
    // from it, and 180 leaves a margin below the 230 written for lossy coding.
    EXPECT_GT(qRed(image->pixel(8, 16)), 180);
    EXPECT_GT(qBlue(image->pixel(56, 16)), 180);
}

// A Display P3 still, as HEIC with an ICC profile or with nclx tags, imports with the colours the
// same picture has as a P3 PNG: converted into sRGB.
TEST_F(GraphicRendererTest, HeicStillsWithADisplayP3ProfileImportAsAP3PngDoes)
{
    const QRgb p3Colour = qRgb(200, 120, 60);
    QImage png(64, 32, QImage::Format_RGB32);
    png.fill(p3Colour);
    png.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    ASSERT_TRUE(png.save(path("p3.png")));
    const std::optional<QImage> fromPng = GraphicRenderer::image(url("p3.png"), 64, false);
    ASSERT_TRUE(fromPng);
    // The PNG's result serves as the reference, so the test asks for agreement between the two
    // formats rather than for fixed numbers. The check below is needed because two unconverted
    // pictures would agree as well.
    const QRgb expected = fromPng->pixel(32, 16);
    // The PNG's colours were converted.
    ASSERT_GT(std::abs(qRed(expected) - qRed(p3Colour)) + std::abs(qBlue(expected) - qBlue(p3Colour)), 12);

    // The two passes differ only in how the HEIC names its colours: an embedded ICC profile or
    // nclx code points.
    for (const bool icc : {true, false}) {
        SCOPED_TRACE(icc ? "ICC profile" : "nclx");
        heif_context* context = heif_context_alloc();
        heif_encoder* encoder = nullptr;
        if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
            heif_context_free(context);
            GTEST_SKIP() << "libheif has no HEVC encoder here";
        }
        // Keeps compression loss out of the comparison. What remains is rounding, for which the
        // tolerance of 3 at the end allows.
        heif_encoder_set_lossless(encoder, 1);
        heif_image* picture = nullptr;
        ASSERT_EQ(heif_image_create(64, 32, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &picture).code,
                  heif_error_Ok);
        ASSERT_EQ(heif_image_add_plane(picture, heif_channel_interleaved, 64, 32, 8).code, heif_error_Ok);
        int stride = 0;
        uint8_t* pixels = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = pixels + y * stride + x * 3;
                p[0] = uint8_t(qRed(p3Colour));
                p[1] = uint8_t(qGreen(p3Colour));
                p[2] = uint8_t(qBlue(p3Colour));
            }
        const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
        heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
        // Together with the sRGB transfer curve on the next line, these primaries describe Display
        // P3, the same space as the ICC profile above.
        nclx->color_primaries = heif_color_primaries_SMPTE_EG_432_1;
        nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
        nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
        nclx->full_range_flag = 1;
        if (icc)
            ASSERT_EQ(heif_image_set_raw_color_profile(picture, "prof", profile.constData(), size_t(profile.size())).code,
                      heif_error_Ok);
        else
            ASSERT_EQ(heif_image_set_nclx_color_profile(picture, nclx).code, heif_error_Ok);
        // libheif leaves nclx out of its files unless told otherwise.
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
        if (!icc)
            options->output_nclx_profile = nclx;
        ASSERT_EQ(heif_context_encode_image(context, picture, encoder, options, nullptr).code, heif_error_Ok);
        heif_encoding_options_free(options);
        // The options may point at this profile, so it is freed after the encode has used it.
        heif_nclx_color_profile_free(nclx);
        ASSERT_EQ(heif_context_write_to_file(context, QFile::encodeName(path("p3.heic")).constData()).code,
                  heif_error_Ok);
        heif_image_release(picture);
        heif_encoder_release(encoder);
        heif_context_free(context);

        const std::optional<QImage> image = GraphicRenderer::image(url("p3.heic"), 64, false);
        ASSERT_TRUE(image);
        const QRgb actual = image->pixel(32, 16);
        EXPECT_NEAR(qRed(actual), qRed(expected), 3);
        EXPECT_NEAR(qGreen(actual), qGreen(expected), 3);
        EXPECT_NEAR(qBlue(actual), qBlue(expected), 3);
    }
}

namespace {

// The ST 2084 signal of a luminance in cd/m².
double pqSignal(double nits)
{
    const double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32,
                 c3 = 2392.0 / 4096 * 32;
    const double y = std::pow(nits / 10000, m1);
    return std::pow((c1 + c2 * y) / (1 + c3 * y), m2);
}

// The ICC profile with a 'cicp' tag (ICC.1:2022) naming BT.2020 primaries and `transfer` appended
// to its tags.
QByteArray withCicp(const QByteArray& icc, int transfer)
{
    const auto word = [](quint32 value) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    // An ICC profile starts with a 128-byte header, followed by the tag count and then 12 bytes
    // per tag: signature, offset and size. `icc` has to be a complete profile, since these
    // positions are read directly.
    const quint32 count = qFromBigEndian<quint32>(icc.constData() + 128);
    const qsizetype tagsEnd = 132 + 12 * qsizetype(count);
    QByteArray out = icc.left(128) + word(count + 1);
    for (quint32 i = 0; i < count; ++i) {
        const char* entry = icc.constData() + 132 + 12 * i;
        // The new table entry pushes the existing tag data back by 12 bytes, so each stored offset
        // grows by 12 while signature and size stay as they were.
        out += QByteArray(entry, 4) + word(qFromBigEndian<quint32>(entry + 4) + 12) + QByteArray(entry + 8, 4);
    }
    // The new data goes behind the old, rounded up to a multiple of four: a profile of 501 bytes
    // grows to 513 with the entry, and the offset becomes 516.
    const quint32 offset = quint32((icc.size() + 12 + 3) / 4 * 4);
    out += QByteArray("cicp") + word(offset) + word(12);
    out += icc.mid(tagsEnd);
    // Fills the gap up to that offset with at most three zero bytes, so that the data really
    // begins where its entry says.
    out += QByteArray(qsizetype(offset) - out.size(), '\0');
    // Twelve bytes, matching the size in the entry: signature, four reserved bytes, then
    // primaries, transfer, matrix 0 for RGB and 1 for full range.
    out += QByteArray("cicp") + word(0) + QByteArray(1, char(9)) + QByteArray(1, char(transfer)) + QByteArray(1, '\0')
           + QByteArray(1, char(1));
    const QByteArray size = word(quint32(out.size()));
    // The header opens with the size of the whole profile, so it can be corrected only after
    // everything has been appended.
    out.replace(0, 4, size);
    out.replace(84, 16, QByteArray(16, '\0')); // no profile ID
    return out;
}

// The PNG file with a cICP chunk naming BT.2020 primaries and `transfer` after its header.
QByteArray withPngCicp(const QByteArray& png, int transfer)
{
    // The chunk type followed by its four data bytes, kept together because the checksum covers
    // both.
    const QByteArray body = QByteArray("cICP") + char(9) + char(transfer) + char(0) + char(1);
    quint32 crc = 0xffffffffu;
    for (const char byte : body) {
        // The cast stops a negative char from being sign-extended into the upper bits of the
        // checksum.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    QByteArray chunk(4, Qt::Uninitialized), check(4, Qt::Uninitialized);
    // The length counts the four data bytes and leaves out the type, the length itself and the
    // checksum.
    qToBigEndian(quint32(4), chunk.data());
    // A PNG checksum is stored inverted, to match the all-ones start value.
    qToBigEndian(~crc, check.data());
    // 8 bytes of signature, 8 of length and type, 13 of header data and 4 of checksum make 33. The
    // chunk has to come before the image data, and this is the first place open to it.
    const qsizetype afterHeader = 8 + 8 + 13 + 4;
    return png.left(afterHeader) + chunk + body + check + png.mid(afterHeader);
}

} // namespace

// HDR stills, HEIC with the HLG or the PQ transfer in nclx or in an ICC profile's 'cicp' tag, and
// 16-bit PNGs with such a profile or a cICP chunk, are tone-mapped into sRGB as video frames are: a mid grey of
// 18 % reference white stays that grey, reference white (HLG's 75 % signal, PQ's 203 cd/m²)
// becomes SDR white, 1,000 cd/m² lands above it, and a saturated BT.2020 red that bright stays red.
TEST_F(GraphicRendererTest, HdrStillsAreToneMappedIntoSrgb)
{
    enum class Container { heicNclx, heicIcc, png, pngCicp };
    struct Case {
        const char* name;
        int transfer; // H.273
        Container container;
    };
    const Case cases[] = {
        {"HLG nclx", 18, Container::heicNclx},
        {"PQ nclx", 16, Container::heicNclx},
        {"PQ ICC", 16, Container::heicIcc},
        {"HLG ICC PNG", 18, Container::png},
        {"PQ cICP PNG", 16, Container::pngCicp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // R'G'B' signals of four bands, 0 to 1. HLG on its nominal 1,000 cd/m² display: 0.436 shows
        // 18 % of 203 cd/m², 0.75 shows 203, 1 its peak.
        const bool hlg = c.transfer == 18;
        // PQ signals encode absolute luminance and can be computed, while HLG signals are passed
        // in ready-made for the nominal display. Each call below gives both forms of the same
        // brightness.
        const auto signal = [hlg](double nits, double hlgSignal) { return hlg ? hlgSignal : pqSignal(nits); };
        const double grey = signal(0.18 * 203, 0.436), white = signal(203, 0.75), bright = signal(1000, 1);
        // Each band is 16 pixels wide, so column x belongs to band x / 16. The last one drives red
        // alone, at the same signal as the bright band.
        const std::array<double, 3> bands[4] = {{grey, grey, grey}, {white, white, white}, {bright, bright, bright},
                                                {bright, 0, 0}};
        // The profile's own curve is sRGB's, so the HDR transfer is named by the added tag alone
        // and a reader that ignored the tag would miss the expected values.
        const QColorSpace bt2020(QPointF(0.3127, 0.3290), QPointF(0.708, 0.292), QPointF(0.170, 0.797),
                                 QPointF(0.131, 0.046), QColorSpace::TransferFunction::SRgb);
        const QByteArray profile = withCicp(bt2020.iccProfile(), c.transfer);
        // A file of its own for each case: the renderer keeps what it decoded by path, size and time.
        QString name = QString::fromLatin1(c.name).replace(' ', '-');
        if (c.container == Container::png || c.container == Container::pngCicp) {
            name += QStringLiteral(".png");
            // 16 bits per channel carry the signals into the file without the coarse steps of 8
            // bits; 0.75, for example, is stored as 49151.
            QImage png(64, 16, QImage::Format_RGBA64);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x) {
                    const std::array<double, 3>& band = bands[x / 16];
                    const auto word = [](double v) { return quint16(std::lround(v * 65535)); };
                    png.setPixelColor(x, y, QColor(QRgba64::fromRgba64(word(band[0]), word(band[1]), word(band[2]), 65535)));
                }
            if (c.container == Container::png) {
                png.setColorSpace(QColorSpace::fromIccProfile(profile));
                // Confirms that Qt accepts the edited profile before the PNG is written with it.
                ASSERT_TRUE(png.colorSpace().isValid());
                ASSERT_TRUE(png.save(path(name)));
            } else {
                // The chunk is spliced into finished PNG bytes, so the picture is encoded into
                // memory first. It is given no colour space here, which leaves the chunk to name
                // its colours.
                QBuffer encoded;
                encoded.open(QIODevice::WriteOnly);
                ASSERT_TRUE(png.save(&encoded, "PNG"));
                // Closed at the end of this block, which flushes the data before the renderer
                // opens the path.
                QFile file(path(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(withPngCicp(encoded.data(), c.transfer));
            }
        } else {
            name += QStringLiteral(".heic");
            heif_context* context = heif_context_alloc();
            heif_encoder* encoder = nullptr;
            if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
                heif_context_free(context);
                GTEST_SKIP() << "libheif has no HEVC encoder here";
            }
            heif_encoder_set_lossless(encoder, 1);
            heif_image* picture = nullptr;
            ASSERT_EQ(heif_image_create(64, 16, heif_colorspace_RGB, heif_chroma_interleaved_RRGGBB_LE, &picture).code,
                      heif_error_Ok);
            // Ten significant bits in two-byte samples, so a signal of 1 is written as 1023 and a
            // pixel takes six bytes.
            ASSERT_EQ(heif_image_add_plane(picture, heif_channel_interleaved, 64, 16, 10).code, heif_error_Ok);
            int stride = 0;
            uint8_t* pixels = heif_image_get_plane(picture, heif_channel_interleaved, &stride);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x)
                    for (int k = 0; k < 3; ++k)
                        qToLittleEndian(quint16(std::lround(bands[x / 16][size_t(k)] * 1023)),
                                        pixels + y * stride + x * 6 + 2 * k);
            heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
            nclx->color_primaries = heif_color_primaries_ITU_R_BT_2020_2_and_2100_0;
            nclx->transfer_characteristics = heif_transfer_characteristics(c.transfer);
            nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
            nclx->full_range_flag = 1;
            const bool icc = c.container == Container::heicIcc;
            if (icc)
                ASSERT_EQ(
                    heif_image_set_raw_color_profile(picture, "prof", profile.constData(), size_t(profile.size())).code,
                    heif_error_Ok);
            else
                ASSERT_EQ(heif_image_set_nclx_color_profile(picture, nclx).code, heif_error_Ok);
            heif_encoding_options* options = heif_encoding_options_alloc();
            options->macOS_compatibility_workaround_no_nclx_profile = 0;
            if (!icc)
                options->output_nclx_profile = nclx;
            ASSERT_EQ(heif_context_encode_image(context, picture, encoder, options, nullptr).code, heif_error_Ok);
            heif_encoding_options_free(options);
            // Freed after the encode, as the options may have pointed at it.
            heif_nclx_color_profile_free(nclx);
            ASSERT_EQ(heif_context_write_to_file(context, QFile::encodeName(path(name)).constData()).code,
                      heif_error_Ok);
            heif_image_release(picture);
            heif_encoder_release(encoder);
            heif_context_free(context);
        }

        const std::optional<QImage> image = GraphicRenderer::image(url(name), 64, false);
        ASSERT_TRUE(image);
        // Samples the middle of band i, for example column 40 for band 2. The bound of 64 equals
        // the width, so nothing is scaled and the bands keep their positions.
        const auto band = [&](int i) { return image->pixel(8 + 16 * i, 8); };
        const auto expectGrey = [](QRgb pixel) {
            EXPECT_NEAR(qRed(pixel), qGreen(pixel), 2);
            EXPECT_NEAR(qBlue(pixel), qGreen(pixel), 2);
        };
        // 18 % linear in sRGB.
        expectGrey(band(0));
        // 1.055 * 0.18^(1/2.4) - 0.055 is about 0.461, which times 255 gives 118.
        EXPECT_NEAR(qGreen(band(0)), 118, 3);
        expectGrey(band(1));
        EXPECT_GE(qGreen(band(1)), 240);
        // Reference white has to stop short of 255 to leave room for the brighter band, which is
        // checked to come out above it.
        EXPECT_LE(qGreen(band(1)), 250);
        expectGrey(band(2));
        EXPECT_GT(qGreen(band(2)), qGreen(band(1)));
        // Pulled into BT.709 towards the grey of its luminance, so a little blue comes in.
        const QRgb red = band(3);
        EXPECT_GE(qRed(red), 240);
        EXPECT_LT(qGreen(red), 40);
        EXPECT_LT(qBlue(red), 90);
    }
}
