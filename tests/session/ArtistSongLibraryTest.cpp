/*
 * Checks how ArtistSongLibrary builds up its list from pages: one load at a time, no duplicates,
 * and no lost songs when a page fails. ScriptedPages plays the service and holds each page back
 * until open() is called, which lets a test look at the library, stop the load or destroy the
 * library while a page is on its way. The asked list then shows which pages were requested and in
 * what order.
 */
#include "FakeSessionBrowser.h"

#include "base/UserFacingError.h"
#include "session/ArtistSongLibrary.h"



#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <chrono>

#include <map>
#include <memory>

namespace {

// The number alone sets the id, padded to twelve digits, so 2 gives an id ending in 000000000002.
// Two songs with the same number are the same song to the library, whatever their titles.
ArtistSong songNamed(const QString& title, int number)
{
    return {QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QLatin1Char('0'))), title,
            std::nullopt};
}

// A scripted service: each page waits for open() and then answers its page or its failure.
struct ScriptedPages {
    std::map<int, ArtistSongsPage> pages;
    // A failure takes precedence over a page with the same number, so a test can script both and
    // later clear the failure to let the page through.
    std::map<int, QString> failures;
    QList<int> asked;
    std::shared_ptr<int> openings = std::make_shared<int>(0);

    // The returned function refers to this object, so the script has to outlive each load that
    // uses it.
    ArtistSongLibrary::Fetch fetch()
    {
        return [this](int page) -> QCoro::Task<ArtistSongsPage> {
            // Recorded before the wait, so a test can see the request while the page is still held
            // back.
            asked.append(page);
            // Waits on the event loop until open() lets one page through.
            const std::shared_ptr<int> gate = openings;
            while (*gate == 0)
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            // Uses up one opening. Each open() lets a single page through, and later ones wait
            // again.
            --*gate;
            if (failures.count(page))
                throw UserFacingError(failures.at(page));
            co_return pages.at(page);
        };
    }
    void open() { ++*openings; }
};

// Runs one load to its end, opening the gate for it.
void loadOnce(ArtistSongLibrary& library, ScriptedPages& script, bool refresh)
{
    auto task = library.load(refresh, script.fetch());
    script.open();
    QCoro::waitFor(std::move(task));
}

QStringList titles(const ArtistSongLibrary& library)
{
    QStringList list;
    for (const ArtistSong& song : library.songs())
        list.append(song.title);
    return list;
}

} // namespace

// The two later loads are awaited while the gate is closed. They can only finish because the
// library returns at once; had either asked for a page, the wait would never end. A refresh is
// turned away in the same manner as a plain load.
TEST(ArtistSongLibrary, ALoadDuringALoadSendsNothing)
{
    ArtistSongLibrary library;
    ScriptedPages script;
    script.pages[0] = {{songNamed(QStringLiteral("One"), 1)}, true};
    auto first = library.load(false, script.fetch());
    EXPECT_TRUE(library.loading());
    QCoro::waitFor(library.load(false, script.fetch()));
    QCoro::waitFor(library.load(true, script.fetch()));
    EXPECT_EQ(script.asked, QList<int>{0});
    script.open();
    QCoro::waitFor(std::move(first));
    EXPECT_FALSE(library.loading());
    EXPECT_EQ(titles(library), QStringList{QStringLiteral("One")});
    EXPECT_TRUE(library.hasMore());
    EXPECT_EQ(library.nextPage(), 1);
}

// Songs are matched by id, within a page as well as across pages. Page 1 brings C, a second B and
// a second C, and only the first C is added, with the earlier titles kept. The next page is 2
// because pages are counted, not songs.
TEST(ArtistSongLibrary, ARepeatedSongKeepsItsFirstPosition)
{
    ArtistSongLibrary library;
    ScriptedPages script;
    script.pages[0] = {{songNamed(QStringLiteral("A"), 1), songNamed(QStringLiteral("B"), 2)}, true};
    script.pages[1] = {{songNamed(QStringLiteral("C"), 3), songNamed(QStringLiteral("B again"), 2),
                        songNamed(QStringLiteral("C again"), 3)},
                       false};
    loadOnce(library, script, false);
    loadOnce(library, script, false);
    EXPECT_EQ(titles(library), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(library.nextPage(), 2);
    EXPECT_FALSE(library.hasMore());
}

// A failure must leave the list, the page number and hasMore as they were, so that the next load
// simply asks for the same page. The requests are therefore 0, 1 and 1, and the success clears the
// error.
TEST(ArtistSongLibrary, AFailedPageKeepsTheListAndIsAskedAgain)
{
    ArtistSongLibrary library;
    ScriptedPages script;
    script.pages[0] = {{songNamed(QStringLiteral("A"), 1)}, true};
    script.pages[1] = {{songNamed(QStringLiteral("B"), 2)}, false};
    script.failures[1] = QStringLiteral("Could not load your music.");
    loadOnce(library, script, false);
    loadOnce(library, script, false);
    EXPECT_EQ(library.error(), QStringLiteral("Could not load your music."));
    EXPECT_EQ(titles(library), QStringList{QStringLiteral("A")});
    EXPECT_EQ(library.nextPage(), 1);
    EXPECT_TRUE(library.hasMore());
    EXPECT_FALSE(library.loading());

    script.failures.clear();
    loadOnce(library, script, false);
    EXPECT_EQ(script.asked, (QList<int>{0, 1, 1}));
    EXPECT_EQ(library.error(), std::nullopt);
    EXPECT_EQ(titles(library), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

// The old list stays visible while the refresh is under way and is replaced in one step when page
// 0 arrives.
TEST(ArtistSongLibrary, ARefreshShowsOnlyPageZeroOnceItArrives)
{
    ArtistSongLibrary library;
    ScriptedPages script;
    script.pages[0] = {{songNamed(QStringLiteral("A"), 1)}, true};
    script.pages[1] = {{songNamed(QStringLiteral("B"), 2)}, true};
    script.pages[2] = {{songNamed(QStringLiteral("C"), 3)}, false};
    // Three loads reach the last page, so hasMore is false before the refresh. The refresh must
    // set it back to true and the next page back to 1.
    for (int i = 0; i < 3; ++i)
        loadOnce(library, script, false);
    script.pages[0] = {{songNamed(QStringLiteral("New"), 4)}, true};
    auto refresh = library.load(true, script.fetch());
    EXPECT_EQ(titles(library).size(), 3);
    script.open();
    QCoro::waitFor(std::move(refresh));
    EXPECT_EQ(titles(library), QStringList{QStringLiteral("New")});
    EXPECT_EQ(library.nextPage(), 1);
    EXPECT_TRUE(library.hasMore());
}

// The page does arrive here, but the stop came first. Its songs are dropped and the next page
// stays 0, so a later load would ask for page 0 again.
TEST(ArtistSongLibrary, AStopRequestedWhileThePageLoadsCountsAsAFailure)
{
    ArtistSongLibrary library;
    ScriptedPages script;
    script.pages[0] = {{songNamed(QStringLiteral("A"), 1)}, true};
    std::stop_source stop;
    auto task = library.load(false, script.fetch(), stop.get_token());
    stop.request_stop();
    script.open();
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(library.error(), QStringLiteral("The operation was cancelled."));
    EXPECT_TRUE(library.songs().isEmpty());
    EXPECT_EQ(library.nextPage(), 0);
    EXPECT_FALSE(library.loading());
}

// The task outlives the library. After the page arrives it must notice that the library is gone
// and finish without touching it.
TEST(ArtistSongLibrary, ALibraryDestroyedDuringALoadIsLeftAlone)
{
    auto library = std::make_unique<ArtistSongLibrary>();
    ScriptedPages script;
    script.pages[0] = {{songNamed(QStringLiteral("A"), 1)}, true};
    auto task = library->load(false, script.fetch());
    library.reset();
    script.open();
    QCoro::waitFor(std::move(task));
    EXPECT_EQ(script.asked, QList<int>{0});
}
