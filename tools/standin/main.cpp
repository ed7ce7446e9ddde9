#include "standin/ArtistSampleService.h"
#include "standin/ArtistServiceStandIn.h"
#include "standin/HttpsStandIn.h"
#include "standin/ParentLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <stdexcept>

// The local stand-in of the service for the build that trusts it: 127.0.0.1 at the build's port,
// the build's certificate, the sample account. Writes only in its temporary folder. Prints one
// line once it listens and nothing after; ends on SIGTERM, SIGINT or SIGHUP, and when the process
// that started it ends.

namespace {

QByteArray readFile(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("Cannot read ") + path + ": " + file.errorString().toStdString());
    return file.readAll();
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread starts, so that only sigwait below takes the signals that end the program.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int each : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ending, each);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Ends with its parent, also when the parent is killed; a parent that ended meanwhile ends it now.
    if (!endWithParent(SIGTERM))
        return 1;

    // The media layer's Qt parts expect an application object.
    QCoreApplication application(argc, argv);
    try {
        QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("vellumtide-service-XXXXXX")));
        if (!folder.isValid())
            throw std::runtime_error("Cannot make a temporary folder: " + folder.errorString().toStdString());
        HttpsStandIn https(readFile(VT_LOCAL_SERVICE_CERTIFICATE), readFile(VT_LOCAL_SERVICE_KEY));
        ArtistServiceStandIn api(https);
        ArtistSampleService sample(https, api, folder.path());
        https.start(VT_LOCAL_SERVICE_PORT);

        std::cout << "The local service listens at " << https.origin().toString().toStdString()
                  << "; sign in there as " << ArtistSampleService::email << "." << std::endl;
        // Whoever started it may stop reading now; a reader already gone ends it.
        if (!std::cout)
            return 1;
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }

        int received = 0;
        sigwait(&ending, &received);
        https.stop();
    } catch (const std::exception& error) {
        std::cerr << "VellumtideServiceStandIn: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
