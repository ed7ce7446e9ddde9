#include "ui/QtDesktopServices.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Takes the place of the desktop's handler for a URL scheme while it lives.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot's name, so open must stay a slot under that name, and the
    // class needs Q_OBJECT.
    explicit UrlRecorder(const QString& scheme)
        : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    // The handler is registered for the whole process, so it has to be withdrawn before this
    // object is gone.
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }

private:
    QString m_scheme;
};

// A file manager on a private bus.
class FileManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // One entry for each call, so a test can tell one call with two files from two calls with one
    // file.
    QList<QStringList> shown;

public slots:
    // The second string is not recorded, but it must stay in the signature, since D-Bus matches a
    // call by its argument types.
    void ShowItems(const QStringList& uris, const QString&) { shown.append(uris); }
};

// A private session bus from dbus-daemon, stopped at the end.
class PrivateBus {
public:
    // Leaves address empty if the daemon is not found, does not start or prints nothing within ten
    // seconds. Callers must check for that before they connect.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // The socket lives in a folder of the test's own, removed with it.
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--address=unix:dir=") + m_socketFolder.path(),
                                 QStringLiteral("--print-address=1")});
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000))
            return;
        // The daemon writes its address as one line on standard output, and trimming removes the
        // line break.
        address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Closes the connections while the daemon still runs, then stops it and waits, so the process
    // has ended before its socket folder is removed.
    ~PrivateBus()
    {
        for (const QString& name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_process.kill();
        m_process.waitForFinished();
    }

    QDBusConnection connect(const QString& name)
    {
        // QtDBus keeps connections by name for the whole process, so each name is noted here for
        // the destructor to disconnect. Two connections that should be separate need different
        // names.
        m_names.append(name);
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    // Declared before the process and therefore destroyed after it.
    QTemporaryDir m_socketFolder;
    QProcess m_process;
    QStringList m_names;
};

class QtDesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Creates an empty file under the test's folder together with any missing parent folder, so
    // "sub/c.mov" also makes "sub".
    QUrl makeFile(const QString& relative)
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QUrl::fromLocalFile(path);
    }

    QTemporaryDir folder;
};

TEST_F(QtDesktopServicesTest, OpeningRefusesWithASentenceAndAnswersLater)
{
    UrlRecorder files(QStringLiteral("file"));
    UrlRecorder web(QStringLiteral("https"));
    QtDesktopServices services{QDBusConnection(QStringLiteral("none"))};

    struct Case {
        QUrl location;
        QString failure;
    };
    const QList<Case> cases{
        {QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.mp4"))),
         QStringLiteral("The file “gone.mp4” could not be opened because it does not exist.")},
        {QUrl(), QStringLiteral("The address is not valid.")},
        {QUrl(QStringLiteral("no scheme")), QStringLiteral("The address is not valid.")},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.location.toString().toStdString());
        auto answer = services.openUrl(entry.location);
        // Even a refusal that could be known at once must not be ready yet: callers can count on
        // the answer arriving after the call has returned.
        EXPECT_FALSE(answer.isReady());
        EXPECT_EQ(QCoro::waitFor(answer), entry.failure);
    }
    // None of the refused addresses may have reached the handler for files.
    EXPECT_TRUE(files.opened.isEmpty());

    const QUrl present = makeFile(QStringLiteral("clip.mp4"));
    const QUrl page(QStringLiteral("https://example.com/upload"));
    // An empty optional means success; a failure would carry the sentence to show.
    EXPECT_EQ(QCoro::waitFor(services.openUrl(present)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(services.openUrl(page)), std::nullopt);
    EXPECT_EQ(files.opened, QList<QUrl>{present});
    EXPECT_EQ(web.opened, QList<QUrl>{page});
}

TEST_F(QtDesktopServicesTest, RevealAsksTheFileManagerForEveryFile)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection service = bus.connect(QStringLiteral("vt-file-manager"));
    FileManagerStandIn fileManager;
    // The object is registered before the service name, so whoever finds the name also finds the
    // object behind it.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));

    UrlRecorder files(QStringLiteral("file"));
    // The client has a connection of its own, so the request travels through the daemon as it
    // would between two programs.
    QtDesktopServices services(bus.connect(QStringLiteral("vt-client")));
    const QList<QUrl> chosen{makeFile(QStringLiteral("a b.mp4")), makeFile(QStringLiteral("sub/c.mov"))};
    QCoro::waitFor(services.revealFiles(chosen));

    ASSERT_EQ(fileManager.shown.size(), 1);
    // The URIs must arrive in encoded form and in the order given: "a b.mp4" is sent as
    // "a%20b.mp4".
    EXPECT_EQ(fileManager.shown[0], (QStringList{QString::fromUtf8(chosen[0].toEncoded()),
                                                 QString::fromUtf8(chosen[1].toEncoded())}));
    EXPECT_TRUE(files.opened.isEmpty());
}

TEST_F(QtDesktopServicesTest, RevealOpensEachFolderOnceWithoutAFileManager)
{
    PrivateBus bus;
    std::optional<QDBusConnection> emptyBus;
    // Without dbus-daemon this stays unset, and both turns of the loop below use the unconnected
    // name.
    if (!bus.address.isEmpty())
        emptyBus = bus.connect(QStringLiteral("vt-no-file-manager"));
    // No bus at all, and a bus where no file manager answers.
    for (const QDBusConnection& connection : {QDBusConnection(QStringLiteral("none")),
                                             emptyBus.value_or(QDBusConnection(QStringLiteral("none")))}) {
        UrlRecorder files(QStringLiteral("file"));
        QtDesktopServices services(connection);
        const QUrl first = makeFile(QStringLiteral("one.mp4"));
        const QUrl second = makeFile(QStringLiteral("two.mp4"));
        const QUrl nested = makeFile(QStringLiteral("sub/three.mp4"));
        // The first two files share a folder, the third lies in "sub" and the web address has no
        // folder, so four URLs lead to two opened folders, in order of first appearance.
        QCoro::waitFor(services.revealFiles({first, second, nested, QUrl(QStringLiteral("https://example.com"))}));
        EXPECT_EQ(files.opened, (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(first.toLocalFile()).absolutePath()),
                                             QUrl::fromLocalFile(QFileInfo(nested.toLocalFile()).absolutePath())}));
    }
}

} // namespace

#include "QtDesktopServicesTest.moc"
