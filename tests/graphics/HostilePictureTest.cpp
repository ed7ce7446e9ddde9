#include "graphics/GraphicImageFile.h"
#include "graphics/GraphicRenderer.h"
#include "graphics/MediaImportPicture.h"

#include "support/AwaitedTask.h"
#include "support/HostilePictures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <libheif/heif.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Resident memory as /proc/self/status gives it (VmRSS, VmHWM), in bytes.
qint64 statusBytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return 0;
}

// How far the peak of resident memory rose while `work` ran. The peak is reset to the present
// first; where the system does not allow that, growth above an earlier peak is what counts.
qint64 peakGrowth(const std::function<void()>& work)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    clear.close();
    const qint64 before = statusBytes("VmHWM");
    work();
    return std::max<qint64>(statusBytes("VmHWM") - before, 0);
}

struct Hostile {
    const char* name;
    const char* file;
    std::function<QByteArray()> bytes;
    QSize declared; // what Qt's reader says before decoding; invalid where it tells nothing
};

void PrintTo(const Hostile& hostile, std::ostream* out)
{
    *out << hostile.name;
}

QByteArray largerStreamThanContainer()
{
    return HostilePictures::withContainerSize(HostilePictures::heic(512, 384), 32, 24);
}

QByteArray truncatedHeic()
{
    const QByteArray whole = HostilePictures::heic(64, 48);
    return whole.left(whole.size() / 2);
}

class HostilePictureTest : public testing::TestWithParam<Hostile> {
protected:
    QTemporaryDir folder;
};

TEST_P(HostilePictureTest, IsRefusedQuicklyAndWithoutLargeAllocations)
{
    const Hostile& hostile = GetParam();
    const QByteArray bytes = hostile.bytes();
    if (QByteArray(hostile.file).endsWith(".heic") && bytes.isEmpty())
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    const QString path = folder.filePath(QString::fromLatin1(hostile.file));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (hostile.declared.isValid()) {
        ASSERT_EQ(QImageReader(path).size(), hostile.declared) << "the file declares what the case says";
    }

    const QUrl url = QUrl::fromLocalFile(path);
    QElapsedTimer clock;
    clock.start();
    const qint64 growth = peakGrowth([&] {
        EXPECT_FALSE(TestTasks::await(MediaImportPicture::readable(url)).value.value_or(true));
        EXPECT_FALSE(GraphicRenderer::image(url, 100, false));
        EXPECT_FALSE(GraphicRenderer::image(url, 4096, true));
        GraphicImageFile picture(path);
        EXPECT_TRUE(picture.frame(0, 4096).isNull());
    });
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_LT(growth, qint64(300) << 20);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostilePictureTest,
    testing::Values(Hostile{"HeicStreamLargerThanItsContainer", "larger.heic", largerStreamThanContainer, {}},
                    Hostile{"TruncatedHeic", "truncated.heic", truncatedHeic, {}},
                    Hostile{"Jpeg60000", "huge.jpg", [] { return HostilePictures::jpeg(60000, 60000); },
                            {60000, 60000}},
                    Hostile{"Png60000", "huge.png", [] { return HostilePictures::png(60000, 60000); }, {60000, 60000}},
                    // Qt's WebP and GIF readers tell no canvas size, or the first frame's.
                    Hostile{"WebP60000", "huge.webp", [] { return HostilePictures::webp(60000, 60000); }, {}},
                    Hostile{"Mng60000", "huge.mng", [] { return HostilePictures::mng(60000, 60000); }, {}},
                    Hostile{"Gif60000", "huge.gif", [] { return HostilePictures::gif(60000, 60000); }, {}},
                    Hostile{"ZeroSizePng", "zero.png", [] { return HostilePictures::png(0, 0); }, {}},
                    Hostile{"EmptyPng", "empty.png", [] { return QByteArray(); }, {}}),
    [](const testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// The fixture is what the case says: libheif's container gives 32 × 24 while the stream decodes to
// the picture it was made of.
TEST(HostilePictures, TheHeicStreamIsLargerThanItsContainerSays)
{
    const QByteArray bytes = largerStreamThanContainer();
    if (bytes.isEmpty())
        GTEST_SKIP() << "libheif has no HEVC encoder here";
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    ASSERT_EQ(heif_context_read_from_memory_without_copy(context, bytes.constData(), size_t(bytes.size()), nullptr).code,
              heif_error_Ok);
    ASSERT_EQ(heif_context_get_primary_image_handle(context, &handle).code, heif_error_Ok);
    EXPECT_EQ(heif_image_handle_get_width(handle), 32);
    ASSERT_EQ(heif_decode_image(handle, &image, heif_colorspace_undefined, heif_chroma_undefined, nullptr).code,
              heif_error_Ok);
    EXPECT_EQ(heif_image_get_primary_width(image), 512);
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
}

// The limits leave ordinary pictures alone: the same kinds of file at an honest size decode, a
// HEIC whose coded picture is padded to whole coding blocks and one with an alpha plane included.
TEST(HostilePictures, HonestFilesOfTheSameKindsDecode)
{
    QTemporaryDir folder;
    struct Honest {
        const char* file;
        QByteArray bytes;
        QSize size;
    };
    const Honest honest[] = {
        {"small.heic", HostilePictures::heic(64, 48), {64, 48}},
        {"odd.heic", HostilePictures::heic(65, 47, true), {65, 47}},
        {"small.gif", HostilePictures::gif(1, 1), {1, 1}},
        {"small.png", HostilePictures::png(4, 4), {4, 4}},
    };
    for (const Honest& picture : honest) {
        if (picture.bytes.isEmpty())
            continue; // no HEVC encoder here
        const QString path = folder.filePath(QString::fromLatin1(picture.file));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(picture.bytes);
        file.close();
        const std::optional<QImage> image = GraphicRenderer::image(QUrl::fromLocalFile(path), 100, false);
        ASSERT_TRUE(image) << picture.file;
        EXPECT_EQ(image->size(), picture.size) << picture.file;
    }
}

} // namespace
