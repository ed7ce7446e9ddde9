#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>

class GraphicFontNotifier;
class GraphicFontService;

// What the font views take from the font service: its registration, its name lists, its import
// and its announcements. Tests hand in a service of their own.
struct CreatorFontSource {
    std::function<void()> registerBundled;
    std::function<QStringList()> names;
    std::function<QStringList()> importedNames;
    // Throws the service's errors.
    std::function<QUrl(const QUrl& source)> importLocal;
    GraphicFontNotifier* notifier = nullptr;

    // The process-wide font service.
    static CreatorFontSource shared();
    // A service the caller keeps alive.
    static CreatorFontSource of(GraphicFontService& service);
};
