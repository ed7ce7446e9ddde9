#pragma once

#include <QWebEngineView>

class ArtistBrowser;
class QVBoxLayout;

// Shows a browser's page at whatever size its container gives. The page belongs to the browser:
// it keeps its content and history when the view goes and another shows it.
class ArtistWebView final : public QWebEngineView {
    Q_OBJECT
public:
    explicit ArtistWebView(ArtistBrowser& browser, QWidget* parent = nullptr);

    ArtistBrowser& browser() const { return m_browser; }

    // The one view the windows show the browser's page in, made on first use and kept until the
    // browser goes. The engine's accessibility tree of a page keeps the first view that showed it
    // as its parent for as long as the page lives, so a view of the page must never go first.
    static ArtistWebView& of(ArtistBrowser& browser);

private:
    ArtistBrowser& m_browser;
};

// A place in a window for the browser's one view: the newest place holds it, and a place that
// goes hands it back to the newest place left (or keeps it aside, hidden) instead of freeing it.
class ArtistWebViewSlot final : public QWidget {
    Q_OBJECT
public:
    explicit ArtistWebViewSlot(ArtistBrowser& browser, QWidget* parent = nullptr);
    ~ArtistWebViewSlot() override;

    // The view while this place holds it, else null.
    ArtistWebView* view() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void adopt();

    ArtistBrowser& m_browser;
    QVBoxLayout* m_layout;
};
