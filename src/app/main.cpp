#include "app/ui/shell/VellumtideArtistApp.h"

int main(int argc, char* argv[])
{
    return VellumtideArtistApp::run(argc, argv);
}
