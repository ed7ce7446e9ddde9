#include "app/ui/AppStyle.h"
#include "assets/GraphicFonts.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vellumtide"));
    QApplication::setApplicationName(QStringLiteral("VellumtideManager"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vellumtide Content Manager"));
    AppStyle::apply(application);
    GraphicFonts::registerBundled();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vellumtide Content Manager"));
    window.resize(1380, 900);
    window.show();
    return application.exec();
}
