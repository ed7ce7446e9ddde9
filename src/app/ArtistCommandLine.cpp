/*
 * Answers the command line in two passes over the same small set of options. beforeQt looks for
 * help and version and ignores parse errors; afterQt parses what is left and turns an error into
 * an answer with status 1. Both only build the answer, and print writes it and hands back the exit
 * status. The order matters: given the full command line, afterQt would reject Qt's own options
 * such as -platform.
 */
#include "ArtistCommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace ArtistCommandLine {

namespace {

const QString programName = QStringLiteral("Vellumtide Content Manager");

// The stand-in of the service is a build option: a build for it says where it is, the product
// that it cannot reach it.
QString serviceText()
{
#ifdef VT_LOCAL_SERVICE_PORT
    return QStringLiteral("This build works with the local stand-in of the service on this computer\n"
                          "(127.0.0.1, port %1) and its sample account; tools/run --local-service in\n"
                          "the source folder starts both.")
        .arg(VT_LOCAL_SERVICE_PORT);
#else
    return QStringLiteral("This program works with the Vellumtide service and your artist account. It has\n"
                          "no --local-service option: the local stand-in of the service is not reachable\n"
                          "from it. To try the application without an account, run\n"
                          "tools/run --local-service in the source folder, which builds a separate program\n"
                          "against the stand-in and starts both.");
#endif
}

// Help and version are added as ordinary options, so parsing only records them and beforeQt
// decides what to answer.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays help on the command line options.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays the name and version.")};

    Parser()
    {
        parser.setApplicationDescription(programName + QStringLiteral(
            ": plans an artist's social-media posts and edits one video\n"
            "for the formats of every platform.\n\n") + serviceText());
        // Qt's own options are single words after one dash (-platform, -style).
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }
};

QString programFileName(const QStringList& arguments)
{
    // Keeps only the last part of the path, so "/usr/bin/manager" gives "manager"; an empty list
    // gets the fixed name.
    return arguments.isEmpty() ? QStringLiteral("VellumtideManager") : QFileInfo(arguments.first()).fileName();
}

} // namespace

QString desktopId()
{
    return QStringLiteral(VT_APP_ID);
}

QString versionText()
{
    return programName + QLatin1Char(' ') + QStringLiteral(VT_APP_VERSION);
}

std::optional<Answer> beforeQt(const QStringList& arguments)
{
    Parser command;
    // Options of Qt's are unknown here; they are read after the Qt application takes them.
    command.parser.parse(arguments);
    // Help is tested first, so a command line with both options gets the help text.
    if (command.parser.isSet(command.help))
        return Answer{0, command.parser.helpText()};
    if (command.parser.isSet(command.version))
        return Answer{0, versionText() + QLatin1Char('\n')};
    return std::nullopt;
}

std::optional<Answer> afterQt(const QStringList& arguments)
{
    Parser command;
    if (command.parser.parse(arguments))
        return std::nullopt;
    const QString program = programFileName(arguments);
    // Both values go into one arg call, so a "%1" typed by the user and quoted in the error text
    // is not replaced in turn.
    return Answer{1, QStringLiteral("%1: %2\nTry \u201c%1 --help\u201d for the options.\n")
                         .arg(program, command.parser.errorText())};
}

int print(const Answer& answer)
{
    // The length written below is that of the encoded bytes, which can exceed the number of
    // characters: in UTF-8 each curly quote takes three.
    const QByteArray text = answer.text.toLocal8Bit();
    FILE* stream = answer.status == 0 ? stdout : stderr;
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
    return answer.status;
}

} // namespace ArtistCommandLine
