/*
 * Feeds damaged copies of a valid creation index to a new store, one after the other, and requires
 * that the store either opens and can be read through or turns read-only with a sentence.
 */
#include "CreationLibraryFixture.h"

#include "support/DamagedInput.h"

namespace {

// Must match the start of the store's message exactly, or the prefix stays on the sentence passed
// on below.
const QString unopened = QStringLiteral("Cannot open the creation library. Saving is disabled to preserve it. ");

} // namespace

// The index is read through the store: a damaged index opens, or the library is read-only with
// its sentence followed by the reader's own sentence.
TEST_F(CreationLibraryTest, EveryDamagedIndexOpensOrIsRefusedWithASentence)
{
    // A project with an export and a deleted one give the index more kinds of entries to damage.
    const CreationProject kept = creation(QStringLiteral("Teaser"));
    recorded(writeMedia(QStringLiteral("Exports/teaser.mp4")), kept.id);
    store->deleteProject(creation(QStringLiteral("Gone")));
    const Json good = Json::parse(readBytes(indexPath()).toStdString());

    const auto outcome = DamagedInput::readEach(DamagedInput::damagedCopies(good), [&](const QByteArray& bytes) {
        writeBytes(indexPath(), bytes);
        const CreationStore library(QUrl::fromLocalFile(root()), clock);
        // A refusal is reported by error(), not thrown, so it is turned into an exception for
        // readEach.
        if (const auto& error = library.error()) {
            EXPECT_TRUE(library.readOnly());
            if (error->startsWith(unopened))
                throw UserFacingError(error->mid(unopened.size()));
            throw UserFacingError(*error);
        }
        // Walks through what was loaded, since damage may slip past opening and show up only on
        // use.
        for (const CreationProject& project : library.projects()) {
            (void)library.directory(project.id);
            (void)library.pendingEdit(project.id);
            for (const VideoOutputProfile& profile : project.video.profiles())
                (void)project.video.visibleTitles(profile.id());
        }
        (void)library.savedMedia(*content);
    });
    // Both outcomes must occur, or one of the two paths went untested.
    EXPECT_GT(outcome.accepted, 0);
    EXPECT_GT(outcome.refused, 0);
}
