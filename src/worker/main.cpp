#include "pluginrecords/AudioPluginExchange.h"
#include "worker/AudioPluginWorker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <optional>

namespace {

int fail(const QString& message)
{
    const QByteArray text = message.toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
    return AudioPluginExchange::failureStatus;
}

// A job is always two paths, so --help or --version alone is no job: their answer, on standard
// output. Nothing for any other command line.
std::optional<QString> answer(int argc, char* argv[])
{
    if (argc != 2)
        return std::nullopt;
    const QCoreApplication core(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs one audio plug-in job of Vellumtide Content Manager out of the application's\n"
        "process. The application starts it with two paths, the job's request file and the\n"
        "file for its result; it exits with 0 after the job, or 1 with the reason on\n"
        "standard error."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on the command line options."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the name and version."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("request"), QStringLiteral("The job's request file."));
    parser.addPositionalArgument(QStringLiteral("result"), QStringLiteral("The file the job's result is written to."));
    if (!parser.parse(QCoreApplication::arguments()))
        return std::nullopt;
    if (parser.isSet(help))
        return parser.helpText();
    if (parser.isSet(version))
        return QStringLiteral("Vellumtide Audio Plug-in Worker " VT_APP_VERSION "\n");
    return std::nullopt;
}

} // namespace

// Exit status 0 after a job, 1 with the failure text (no line end) on standard error after any
// failure. Nothing is written to standard output, except the answer to --help or --version.
int main(int argc, char* argv[])
{
    if (const std::optional<QString> text = answer(argc, argv)) {
        const QByteArray bytes = text->toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
        return AudioPluginExchange::successStatus;
    }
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
