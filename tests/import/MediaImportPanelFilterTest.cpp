/*
 * Runs files made for the purpose through an import panel filter and checks its three answers:
 * accepts, shouldEnable and validate. A filter takes content types and extra extensions, and a
 * file may pass by either. The table expects validate to throw exactly where accepts is false,
 * while shouldEnable may say yes to something that cannot be imported. The last test checks how
 * type names conform to a kind and how name filters are built from one.
 */
#include "ImportTestSupport.h"

#include "import/MediaImportPanelFilter.h"

namespace {

struct FilterCase {
    const char* name;
    QString file; // made in a temporary folder; a trailing "/" makes a folder
    QByteArray content;
    bool accepted;
    bool enabled;
};

class MediaImportPanelFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(MediaImportPanelFilterCases, EnablesAndAcceptsByExtensionThenType)
{
    const FilterCase& c = GetParam();
    ImportTest::Folder folder;
    const QString path = folder.filePath(c.file);
    // The slash in the case's file decides what is made, as in "footage/"; content is ignored for
    // a folder.
    if (c.file.endsWith('/'))
        QDir().mkpath(path);
    else
        ImportTest::writeFile(path, c.content);
    // Upper-case extra extensions act as lower case.
    const MediaImportPanelFilter filter({MediaContentType::movie}, {QStringLiteral("R3D")});
    EXPECT_EQ(filter.accepts(path), c.accepted);
    EXPECT_EQ(filter.shouldEnable(path), c.enabled);
    if (c.accepted) {
        EXPECT_NO_THROW(filter.validate(path));
    } else {
        try {
            filter.validate(path);
            ADD_FAILURE() << "accepted";
        } catch (const MediaImportRefusal& refusal) {
            EXPECT_EQ(refusal.message(), "Choose a supported media file.");
            EXPECT_EQ(MediaImportRefusal::domain, "VellumtideImport");
            EXPECT_EQ(MediaImportRefusal::code, 1);
        }
    }
}

// clip.mp4 is accepted with no bytes at all, so its name is enough to make it a movie. The folder
// is the one case where the two flags differ: it stays enabled but is refused as a choice.
INSTANTIATE_TEST_SUITE_P(
    Filter, MediaImportPanelFilterCases,
    ::testing::Values(FilterCase{"RedLower", "A001_001.r3d", "raw", true, true},
                      FilterCase{"RedMixedCase", "A001_001.R3d", "raw", true, true},
                      FilterCase{"Movie", "clip.mov", "moov", true, true},
                      FilterCase{"MovieOfEmptyContent", "clip.mp4", "", true, true},
                      FilterCase{"Text", "notes.txt", "just words", false, false},
                      FilterCase{"NoExtensionNoType", "blob", QByteArray("\x01\x02\x03\x04", 4), false, false},
                      FilterCase{"Folder", "footage/", {}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MediaImportPanelFilter, WithoutTypesOnlyExtensionsAccept)
{
    ImportTest::Folder folder;
    ImportTest::writeFile(folder.filePath("clip.mov"), "moov");
    ImportTest::writeFile(folder.filePath("a.R3D"), "raw");
    // Both spellings of the extension fold into one lower-case entry. With no types given,
    // clip.mov, which the table above accepts, is refused.
    const MediaImportPanelFilter filter({}, {QStringLiteral("r3d"), QStringLiteral("R3D")});
    EXPECT_EQ(filter.extensions(), QSet<QString>{QStringLiteral("r3d")});
    EXPECT_FALSE(filter.accepts(folder.filePath("clip.mov")));
    EXPECT_TRUE(filter.accepts(folder.filePath("a.R3D")));
}

TEST(MediaContentTypes, ConformsAndFiltersByKind)
{
    EXPECT_TRUE(MediaContentTypes::conforms("video/quicktime", MediaContentType::movie));
    EXPECT_FALSE(MediaContentTypes::conforms("image/gif", MediaContentType::movie));
    EXPECT_TRUE(MediaContentTypes::conforms("image/gif", MediaContentType::image));
    EXPECT_TRUE(MediaContentTypes::conforms("image/heif", MediaContentType::heic));
    EXPECT_TRUE(MediaContentTypes::conforms("audio/x-wav", MediaContentType::audio));
    // An empty type name conforms to nothing, not even to data.
    EXPECT_FALSE(MediaContentTypes::conforms("", MediaContentType::data));
    const QStringList filters = MediaContentTypes::nameFilters({MediaContentType::movie});
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].contains("*.mov"));
    EXPECT_FALSE(filters[0].contains("*.txt"));
}

} // namespace
