#include "app/ArtistCommandLine.h"
#include "app/ui/shell/VellumtideArtistApp.h"

#include <QCoreApplication>

#include <optional>

int main(int argc, char* argv[])
{
    // --help and --version need no display: a plain core application reads them, and ends before
    // the windowed one starts.
    std::optional<ArtistCommandLine::Answer> answer;
    {
        const QCoreApplication core(argc, argv);
        answer = ArtistCommandLine::beforeQt(QCoreApplication::arguments());
    }
    if (answer)
        return ArtistCommandLine::print(*answer);
    return VellumtideArtistApp::run(argc, argv);
}
