#include "app/ArtistCommandLine.h"
#include "app/ui/shell/VellumtideArtistApp.h"

#include <QCoreApplication>

#include <malloc.h>

#include <optional>

int main(int argc, char* argv[])
{
    // Before any thread: each would otherwise take an allocator arena of its own, up to eight a
    // core, and frame buffers freed in one serve no other, so each preview rebuild left the last
    // one's memory behind, too scattered to give back. A few shared arenas take it up again.
    mallopt(M_ARENA_MAX, 4);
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
