#pragma once

#include "session/ArtistBrowser.h"

#include <QList>
#include <QNetworkCookie>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// What the session uses of one of its web views: opening pages, hearing session changes, and the
// cookies of its website data store. Tests stand in for it without the web engine.
class ArtistSessionBrowser {
public:
    virtual ~ArtistSessionBrowser() = default;

    // Loads a site-relative path of the service; anything else is ignored.
    virtual void open(const QString& path) = 0;
    // Called on each session change the view sees; an empty function stops the calls.
    virtual void setSessionChangeHandler(std::function<void()> handler) = 0;
    // Every cookie of the view's website data store.
    virtual QCoro::Task<QList<QNetworkCookie>> cookies() = 0;
    // Removes the store's website data of every kind; finishes once its cookies are gone.
    virtual QCoro::Task<> removeAllWebsiteData() = 0;
    // The web view behind it, for the views that show it; none for stand-ins.
    virtual ArtistBrowser* webBrowser() { return nullptr; }

    // A new web view of the service, loading the initial path when there is one.
    static std::shared_ptr<ArtistSessionBrowser> web(ArtistBrowser::Setup setup,
                                                     const std::optional<QString>& initialPath);
};
