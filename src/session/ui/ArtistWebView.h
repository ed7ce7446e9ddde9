#pragma once

#include <QWebEngineView>

class ArtistBrowser;

// Shows a browser's page at whatever size its container gives. The page belongs to the browser:
// it keeps its content and history when the view goes and another shows it.
class ArtistWebView final : public QWebEngineView {
    Q_OBJECT
public:
    explicit ArtistWebView(ArtistBrowser& browser, QWidget* parent = nullptr);

    ArtistBrowser& browser() const { return m_browser; }

private:
    ArtistBrowser& m_browser;
};
