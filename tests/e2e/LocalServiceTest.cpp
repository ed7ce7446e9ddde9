/*
 * Checks the local HTTPS service on its own and with the sample account attached. The first tests
 * cover which peers count as loopback, where the server listens and how a failed start is
 * reported. The next ones read the account's song pages, ask for songs with and without the
 * cookie, and probe the audio files made when the account is constructed. The last test forks a
 * starter and a program to see that the program ends with its starter. No test shares a server
 * with another.
 */
#include "session/ArtistServiceRequests.h"
#include "session/ArtistSong.h"
#include "standin/ArtistSampleService.h"
#include "standin/ParentLink.h"
#include "support/ArtistServiceStandIn.h"

#include "platform/media/MediaAsset.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkCookie>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

TEST(LocalServiceTest, OnlyLoopbackPeersAreAnswered)
{
    const struct {
        const char* address;
        bool loopback;
    } cases[] = {
        {"127.0.0.1", true},       {"127.255.3.4", true},          {"::1", true},
        {"::ffff:127.0.0.1", true}, {"128.0.0.1", false},           {"10.0.0.127", false},
        {"::ffff:10.0.0.1", false}, {"fe80::1", false},             {"", false},
        {"localhost", false},       {"127.0.0.1.example", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(HttpsStandIn::loopbackPeer(each.address), each.loopback) << each.address;
}

TEST(LocalServiceTest, ListensOnLoopbackAlone)
{
    HttpsStandIn https;
    https.start();
    std::optional<QHostAddress> outside;
    for (const QHostAddress& each : QNetworkInterface::allAddresses()) {
        if (each.protocol() == QAbstractSocket::IPv4Protocol && !each.isLoopback())
            outside = each;
    }
    if (!outside)
        GTEST_SKIP() << "This computer has no address besides loopback.";
    QTcpSocket socket;
    socket.connectToHost(*outside, quint16(https.port()));
    // A false result alone could also mean five seconds without an answer, so the error is checked
    // too: refused means that the host replied and nothing listens there.
    EXPECT_FALSE(socket.waitForConnected(5000));
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

// The program's fixed port and its certificate files: a taken port or unreadable PEM fails with a
// sentence instead of serving nothing.
TEST(LocalServiceTest, ATakenPortOrUnreadableCertificateFailsToStart)
{
    HttpsStandIn first;
    first.start();
    HttpsStandIn second;
    try {
        second.start(first.port());
        ADD_FAILURE() << "started on a taken port";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Port " + std::to_string(first.port()) + " of 127.0.0.1 is not free.");
    }
    // A good certificate is paired with a bad key, so only the key can be the cause. The
    // constructor itself throws, before any port is involved.
    EXPECT_THROW(HttpsStandIn(first.certificate().toPem(), QByteArray("not a key")), std::runtime_error);
    EXPECT_THROW(HttpsStandIn(QByteArray(), QByteArray()), std::runtime_error);
}

// The sample account's pages, read as the application reads them, list every song once and end.
TEST(LocalServiceTest, TheSampleSongsPageThroughToTheEnd)
{
    QList<ArtistSong> listed;
    // The loop ends only when a page says there are no more. The limit of ten pages, 0 to 9, turns
    // a list without an end into a failure instead of a hang.
    for (int page = 0;; ++page) {
        ASSERT_LT(page, 10);
        const ArtistSongsPage read = ArtistSongsPage::decode(QByteArray::fromStdString(ArtistSampleService::songsPage(page)));
        EXPECT_LE(read.songs.size(), ArtistSampleService::pageSize);
        listed += read.songs;
        if (!read.hasMore)
            break;
    }
    const auto songs = ArtistSampleService::songs();
    // The sizes must match before the loop indexes both lists with the same number. Comparing
    // place by place also catches a song listed twice or out of order.
    ASSERT_EQ(listed.size(), songs.size());
    for (qsizetype i = 0; i < songs.size(); ++i) {
        EXPECT_EQ(listed[i].id, songs[i].id);
        EXPECT_EQ(listed[i].title.toStdString(), songs[i].title);
        EXPECT_EQ(listed[i].artist_name.has_value(), songs[i].artist.has_value());
    }
}

// Songs are the signed-in account's alone: the list and downloads need the website's cookie.
TEST(LocalServiceTest, TheSampleSongsNeedTheSignedInCookie)
{
    QTemporaryDir folder;
    HttpsStandIn https;
    ArtistServiceStandIn api(https);
    ArtistSampleService sample(https, api, folder.path());
    https.start();
    const ArtistServiceConfiguration service = standInService(https);
    const QNetworkCookie cookie("vt_session", "signed-in");
    const QString download = QStringLiteral("/api/desktop/library/%1/download")
                                 .arg(ArtistSampleService::songs().first().id.toString(QUuid::WithoutBraces).toUpper());
    for (const QString& path : {QStringLiteral("/api/desktop/library?page=0"), download}) {
        const QUrl url = https.origin().resolved(QUrl(path));
        const auto without = QCoro::waitFor(ArtistServiceRequests::get(ArtistServiceRequests::request(url, {}, service)));
        EXPECT_EQ(without.status, 401) << path.toStdString();
        const auto with = QCoro::waitFor(ArtistServiceRequests::get(ArtistServiceRequests::request(url, {cookie}, service)));
        // A download is answered with a redirect. The 302 is visible here because get hands back
        // that first answer instead of following it.
        EXPECT_EQ(with.status, path == download ? 302 : 200) << path.toStdString();
    }
}

// The audio made at start is what the song import reads: a few seconds of sound in each format.
TEST(LocalServiceTest, MakesEachSongsAudioInItsFolder)
{
    QTemporaryDir folder;
    HttpsStandIn https;
    ArtistServiceStandIn api(https);
    ArtistSampleService sample(https, api, folder.path());
    const auto songs = ArtistSampleService::songs();
    ASSERT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), songs.size());
    for (const auto& song : songs) {
        const QString path = QDir(folder.path()).filePath(song.id.toString(QUuid::WithoutBraces) + QLatin1Char('.') +
                                                          QString::fromStdString(song.extension));
        const MediaAssetInfo info = MediaAsset::probe(path);
        EXPECT_FALSE(info.audioTracks().isEmpty()) << song.title;
        EXPECT_NEAR(info.duration, ArtistSampleService::songSeconds, 0.1) << song.title;
    }
}

// The program's tie to whoever started it (tools/run's shell, which becomes the application): when
// that process is killed, the program is told to end as by SIGTERM, which it waits for.
TEST(LocalServiceTest, TheProgramEndsWhenTheProcessThatStartedItIsKilled)
{
    // Orphans come to this process, so that the program can be waited for once its starter is gone.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t starter = fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        const pid_t program = fork();
        if (program < 0)
            _exit(101);
        if (program == 0) {
            // SIGTERM is blocked before the tie is made. Otherwise a signal that came early would
            // end the program by default instead of staying pending for sigwait.
            sigset_t ending;
            sigemptyset(&ending);
            sigaddset(&ending, SIGTERM);
            sigprocmask(SIG_BLOCK, &ending, nullptr);
            const struct {
                pid_t program;
                bool tied;
            } report{getpid(), endWithParent(SIGTERM)};
            if (write(channel[1], &report, sizeof report) != sizeof report)
                _exit(100);
            int received = 0;
            sigwait(&ending, &received);
            // The signal number becomes the exit status, 15 for SIGTERM, which differs from the
            // 100 and 101 used for failures. _exit skips the exit handlers inherited from the test
            // process.
            _exit(received);
        }
        for (;;)
            pause();
    }
    close(channel[1]);
    struct {
        pid_t program;
        bool tied;
    } report{};
    // The read blocks until the program has made its tie and reported it, so the starter is not
    // killed too soon.
    const bool reported = read(channel[0], &report, sizeof report) == sizeof report;
    close(channel[0]);
    kill(starter, SIGKILL);
    int starterStatus = 0;
    waitpid(starter, &starterStatus, 0);
    ASSERT_TRUE(reported);
    EXPECT_TRUE(report.tied);

    int status = 0;
    pid_t ended = 0;
    // waitpid returns 0 while the program still runs; 1000 tries with 10 ms between them give it
    // about ten seconds.
    for (int tries = 0; tries < 1000 && ended == 0; ++tries) {
        ended = waitpid(report.program, &status, WNOHANG);
        if (ended == 0)
            usleep(10'000);
    }
    // A program that outlived its starter is killed and reaped so that it does not linger; ended
    // stays 0, so the assertion below still fails.
    if (ended == 0) {
        kill(report.program, SIGKILL);
        waitpid(report.program, &status, 0);
    }
    // The setting is undone before the assertions that follow, since a failed ASSERT leaves the
    // test at once.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_EQ(ended, report.program) << "the program outlived its starter";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), SIGTERM);
}

} // namespace
