/*
 * Replays stored input files through the registered fuzz targets in one GoogleTest program. The
 * name table drives a parameterised test, which looks each name up in the registry, while a
 * separate test holds the table equal to that registry.
 */
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Every target of tests/fuzz; its seeds lie in VT_FUZZ_SEEDS_DIR/<name>, the inputs that once
// failed in VT_FUZZ_REGRESSIONS_DIR/<name>.
constexpr std::array targets{"bookmarks",       "captions",  "clipboard",           "content_plan",    "creations",
                             "cube_lut",        "export_records", "fonts",          "media",           "pictures",
                             "plugin_descriptions", "plugin_exchange", "service_answers", "settings"};

QStringList inputs(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    // Sorting by name keeps the replay order the same from run to run. A missing folder yields an
    // empty list.
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        paths.append(dir.filePath(name));
    return paths;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // ASSERT_TRUE cannot stand here, because it returns void. After a failed open the test is
    // marked failed and goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class FuzzRegressionTest : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST(FuzzTargetsTest, TheTableNamesEveryRegisteredTarget)
{
    std::vector<std::string> registered;
    // The map iterates in name order, so the table must stay sorted as well as complete.
    for (const auto& [name, function] : FuzzTarget::all())
        registered.push_back(name);
    EXPECT_EQ(registered, std::vector<std::string>(targets.begin(), targets.end()));
}

// A failing input ends the program (a crash, an abort or a sanitizer's report), failing the test.
TEST_P(FuzzRegressionTest, ReplaysEverySeedAndEveryKeptInput)
{
    const auto target = FuzzTarget::all().find(GetParam());
    ASSERT_NE(target, FuzzTarget::all().end());
    const QString name = QString::fromLatin1(GetParam());
    const QStringList seeds = inputs(QDir(QStringLiteral(VT_FUZZ_SEEDS_DIR)).filePath(name));
    // Seeds are required, so that a target cannot pass with nothing replayed, whereas an empty
    // regressions folder is accepted.
    ASSERT_FALSE(seeds.isEmpty()) << "vt_fuzz_seeds wrote no seed for " << GetParam();
    for (const QString& path : seeds + inputs(QDir(QStringLiteral(VT_FUZZ_REGRESSIONS_DIR)).filePath(name))) {
        SCOPED_TRACE(path.toStdString());
        target->second(readAll(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, ::testing::ValuesIn(targets),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
