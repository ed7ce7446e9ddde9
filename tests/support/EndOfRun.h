#pragma once

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

// Ends a test program as the application ends: its event loop quits once, so whatever waits on
// aboutToQuit (the overlay raster thread, say) finishes before the application object goes, and
// no pool work is left running into its destruction.
inline int endOfRun(QCoreApplication& application, int result)
{
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    application.exec();
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
