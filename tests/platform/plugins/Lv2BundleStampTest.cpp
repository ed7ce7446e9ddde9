/*
 * Takes a search path of two folders through a chain of file system changes and compares the
 * stamps that Lv2BundleStamp::read gives before and after each. Every case works on the tree left
 * by the one before it, and the last stamp is carried along, so the order of the cases matters. A
 * last check shows that opening and reading a manifest leaves the stamp alone.
 */
#include "platform/plugins/Lv2BundleStamp.h"

#include "Lv2TestBundles.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <unistd.h>

TEST(Lv2BundleStamp, ChangesWithEveryInstallRemovalAndEditOfABundle)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("lv2"));
    const QString other = root.filePath(QStringLiteral("more"));
    // Neither folder exists yet, so the first stamp is taken of a path with nothing behind it.
    const QString path = folder + QLatin1Char(':') + other;
    const QString manifest = folder + QStringLiteral("/reverb.lv2/manifest.ttl");
    const auto install = [&] {
        // An ASSERT inside a lambda returns from that lambda only: a failed change is recorded,
        // and the loop still goes on to compare stamps.
        ASSERT_TRUE(writeLv2TestBundle(folder, QStringLiteral("reverb"), {{QStringLiteral("urn:t:r"), QStringLiteral("Reverb")}}));
    };
    const QString nested = folder + QStringLiteral("/reverb.lv2/modgui/presets");
    const auto writeNested = [&](const QByteArray& bytes) {
        // WriteOnly truncates, so writing another 16-byte text leaves the size as it was and only
        // the content and time differ.
        QFile handle(nested + QStringLiteral("/soft.ttl"));
        ASSERT_TRUE(handle.open(QIODevice::WriteOnly));
        ASSERT_EQ(handle.write(bytes), bytes.size());
    };
    const auto setTime = [&](const QString& file, qint64 seconds) {
        QFile handle(file);
        // ReadWrite keeps the content, where WriteOnly would empty the file and change its size as
        // well as its time.
        ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
        ASSERT_TRUE(handle.setFileTime(QDateTime::fromSecsSinceEpoch(seconds), QFileDevice::FileModificationTime));
    };
    // The link's target ".." resolves from presets to modgui, so a walk that followed it would
    // come back to presets again and again.
    const struct {
        const char* label;
        std::function<void()> change;
    } cases[] = {
        {"a search folder appears", [&] { ASSERT_TRUE(QDir().mkpath(folder)); }},
        {"a bundle is installed", install},
        {"a description is edited to another length",
         [&] {
             QFile file(manifest);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("\n");
         }},
        {"a description's time changes alone", [&] { setTime(manifest, 1000000000); }},
        {"a file is added to the bundle",
         [&] { ASSERT_TRUE(QFile(folder + QStringLiteral("/reverb.lv2/presets.ttl")).open(QIODevice::WriteOnly)); }},
        {"a sub-folder with a description appears",
         [&] {
             ASSERT_TRUE(QDir().mkpath(nested));
             writeNested("pset:value 1.0 .");
         }},
        // Past the file system's clock tick, so that the times tell the edit apart.
        {"a nested description is edited in place with its size unchanged",
         [&] {
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             writeNested("pset:value 2.0 .");
         }},
        // Described, never walked round.
        {"a link back up appears in a sub-folder",
         [&] { ASSERT_EQ(::symlink("..", QFile::encodeName(nested + QStringLiteral("/up")).constData()), 0); }},
        {"a sub-folder is removed", [&] { ASSERT_TRUE(QDir(nested).removeRecursively()); }},
        {"a bundle appears in another folder of the path",
         [&] { ASSERT_TRUE(writeLv2TestBundle(other, QStringLiteral("echo"), {{QStringLiteral("urn:t:e"), QStringLiteral("Echo")}})); }},
        {"a bundle is removed", [&] { ASSERT_TRUE(QDir(folder + QStringLiteral("/reverb.lv2")).removeRecursively()); }},
    };
    Lv2BundleStamp before = Lv2BundleStamp::read(path);
    for (const auto& c : cases) {
        c.change();
        const Lv2BundleStamp after = Lv2BundleStamp::read(path);
        EXPECT_FALSE(after == before) << c.label;
        // A stamp that differed between two readings of the same tree would pass the check above
        // for the wrong reason.
        EXPECT_TRUE(Lv2BundleStamp::read(path) == after) << c.label << ": reading again without a change";
        before = after;
    }
    // Reading a description changes nothing.
    QFile echo(other + QStringLiteral("/echo.lv2/manifest.ttl"));
    ASSERT_TRUE(echo.open(QIODevice::ReadOnly));
    echo.readAll();
    EXPECT_TRUE(Lv2BundleStamp::read(path) == before);
}
