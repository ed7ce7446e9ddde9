/*
 * Checks the two stages at which the command line is judged. beforeQt() sees the arguments with
 * Qt's own options still among them, so it answers help and version and lets everything else
 * through. afterQt() sees what Qt has left, so there an unknown option is an error with status 1.
 * An empty optional means in both stages that the program goes on.
 */
#include "app/ArtistCommandLine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const QString program = QStringLiteral("/opt/vellumtide/bin/VellumtideManager");

QStringList commandLine(std::initializer_list<const char*> arguments)
{
    // The program's path comes first, as in a real argument list; the error texts further down
    // expect only its last part.
    QStringList list{program};
    for (const char* argument : arguments)
        list.append(QString::fromUtf8(argument));
    return list;
}

} // namespace

// --help and --version are answered wherever they stand among Qt's own options; any other command
// line waits for the Qt application.
TEST(ArtistCommandLine, HelpAndVersionAnswerBeforeQtAmongItsOptions)
{
    const ArtistCommandLine::Answer version{0, QStringLiteral("Vellumtide Content Manager ")
                                                   + QStringLiteral(VT_APP_VERSION_TEXT) + QLatin1Char('\n')};
    // When both options are given, help is the expected answer. Unknown options such as "--bogus"
    // expect none here, because refusing them is left to afterQt().
    const struct {
        QStringList arguments;
        std::optional<QString> answer; // "help", "version" or none
    } cases[] = {
        {commandLine({"--version"}), QStringLiteral("version")},
        {commandLine({"-v"}), QStringLiteral("version")},
        {commandLine({"-platform", "offscreen", "--version"}), QStringLiteral("version")},
        {commandLine({"--help"}), QStringLiteral("help")},
        {commandLine({"-h"}), QStringLiteral("help")},
        {commandLine({"-style", "fusion", "--help", "clip.mp4"}), QStringLiteral("help")},
        {commandLine({"--help", "--version"}), QStringLiteral("help")},
        {commandLine({}), std::nullopt},
        {commandLine({"-platform", "offscreen"}), std::nullopt},
        {commandLine({"clip.mp4", "--bogus"}), std::nullopt},
        {commandLine({"--local-service"}), std::nullopt},
    };
    for (const auto& each : cases) {
        const std::optional<ArtistCommandLine::Answer> answer = ArtistCommandLine::beforeQt(each.arguments);
        const std::string label = each.arguments.join(QLatin1Char(' ')).toStdString();
        if (!each.answer) {
            EXPECT_EQ(answer, std::nullopt) << label;
        } else if (*each.answer == QStringLiteral("version")) {
            EXPECT_EQ(answer, version) << label;
        } else {
            // ASSERT and not EXPECT, as the next lines dereference the answer and an empty one
            // must stop the test.
            ASSERT_TRUE(answer) << label;
            EXPECT_EQ(answer->status, 0) << label;
            // The usage line names the running program, as Qt's parser does.
            EXPECT_TRUE(answer->text.startsWith(QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst()
                                                + QStringLiteral(" [options]\n")))
                << answer->text.toStdString();
        }
    }
}

// The help names both options and says that the stand-in of the service is out of this program's reach.
TEST(ArtistCommandLine, HelpListsTheOptionsAndWhereTheLocalServiceIs)
{
    const std::optional<ArtistCommandLine::Answer> help = ArtistCommandLine::beforeQt(commandLine({"--help"}));
    ASSERT_TRUE(help);
    // Both sides are simplified, which turns each run of spaces and line breaks into one space. A
    // phrase is thus found even where the help text wraps it or pads its columns.
    for (const char* part : {"-h, --help", "-v, --version", "no --local-service option", "tools/run --local-service"})
        EXPECT_TRUE(help->text.simplified().contains(QString::fromUtf8(part).simplified())) << part << "\n"
                                                                                            << help->text.toStdString();
}

// After Qt has taken its own options, files pass and any other option fails, named.
TEST(ArtistCommandLine, AfterQtFilesPassAndUnknownOptionsFail)
{
    EXPECT_EQ(ArtistCommandLine::afterQt(commandLine({})), std::nullopt);
    EXPECT_EQ(ArtistCommandLine::afterQt(commandLine({"/home/a/clip.mp4", "song.wav"})), std::nullopt);
    // The expected error names the option without its dashes and value, so "--bogus=1" is reported
    // as 'bogus'. "-platform" fails as well, since at this stage Qt would already have removed it.
    const struct {
        QStringList arguments;
        const char* error;
    } failures[] = {
        {commandLine({"--local-service"}), "Unknown option 'local-service'."},
        {commandLine({"clip.mp4", "--bogus=1"}), "Unknown option 'bogus'."},
        {commandLine({"-platform", "offscreen"}), "Unknown option 'platform'."},
    };
    for (const auto& each : failures) {
        const std::optional<ArtistCommandLine::Answer> answer = ArtistCommandLine::afterQt(each.arguments);
        // The whole answer is compared, status and text together, including the second line that
        // points to the help.
        EXPECT_EQ(answer, (ArtistCommandLine::Answer{
                              1, QStringLiteral("VellumtideManager: %1\nTry \u201cVellumtideManager --help\u201d for the options.\n")
                                     .arg(QString::fromUtf8(each.error))}))
            << each.error;
    }
}
