#include "pluginrecords/AudioPluginExchange.h"
#include "worker/AudioPluginWorker.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int fail(const QString& message)
{
    const QByteArray text = message.toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    return AudioPluginExchange::failureStatus;
}

} // namespace

// Exit status 0 after a job, 1 with the failure text (no line end) on standard error after any
// failure. Nothing is written to standard output.
int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    try {
        AudioPluginWorker::run(arguments);
        return AudioPluginExchange::successStatus;
    } catch (const std::exception& error) {
        return fail(AudioPluginWorker::failureText(error));
    } catch (...) {
        return fail(QStringLiteral("The audio plug-in job failed."));
    }
}
