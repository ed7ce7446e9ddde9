// Renders the signature styles' preview files into the folder given as the one argument.

#include "CreatorStyleRender.h"

#include "assets/GraphicFonts.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    // Text is drawn with the application's fonts; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    GraphicFonts::registerBundled();
    int failed = 0;
    for (const CreatorSignatureStyles::SignatureStyle& style : CreatorSignatureStyles::presets()) {
        try {
            CreatorStyleRender::render(style, arguments[1]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(style.id), error.what());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
