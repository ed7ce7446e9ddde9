#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The application's command line. --help and --version are answered before the Qt application
// starts, so they need no display; the rest is read once the Qt application has taken its own
// options (-platform, -style and the like), and an option of neither fails. Files the desktop
// passes (the entry's %F) are accepted and left alone.
namespace ArtistCommandLine {

// The reverse-DNS id of the desktop entry, its icon and the AppStream metadata.
QString desktopId();
// "Vellumtide Content Manager 0.1"
QString versionText();

struct Answer {
    int status = 0;
    QString text; // standard output for status 0, else standard error

    bool operator==(const Answer&) const = default;
};

// The whole command line, program name first. Needs a QCoreApplication for the program's name in
// the help. The answer to --help or --version; nothing for any other command line.
std::optional<Answer> beforeQt(const QStringList& arguments);
// What the Qt application left of the command line: an unknown option fails with status 1.
std::optional<Answer> afterQt(const QStringList& arguments);
// Writes the answer's text where it belongs and gives its status.
int print(const Answer& answer);

} // namespace ArtistCommandLine
