#include "ArtistWebView.h"

#include "session/ArtistBrowser.h"

ArtistWebView::ArtistWebView(ArtistBrowser& browser, QWidget* parent)
    : QWebEngineView(parent)
    , m_browser(browser)
{
    setPage(&browser.page());
}

