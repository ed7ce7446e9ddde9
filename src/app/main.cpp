#include "app/ui/shell/VellumtideArtistApp.h"

#include <malloc.h>

int main(int argc, char* argv[])
{
    // Before any thread: each would otherwise take an allocator arena of its own, up to eight a
    // core, and frame buffers freed in one serve no other, so each preview rebuild left the last
    // one's memory behind, too scattered to give back. A few shared arenas take it up again.
    mallopt(M_ARENA_MAX, 4);
    return VellumtideArtistApp::run(argc, argv);
}
