#include "app/ui/shell/VellumtideArtistApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The web views share their OpenGL contexts with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vellumtide"));
    QApplication::setApplicationName(QStringLiteral("VellumtideManager"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vellumtide Content Manager"));

    VellumtideArtistApp app(application);
    app.show();
    return application.exec();
}
