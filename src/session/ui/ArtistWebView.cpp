/*
 * Lends one web view per browser to whichever place in the windows should show it. A table keyed
 * by the browser's address records the view and the places waiting for it, and the view's parent
 * tells who holds it now. Places join the table when made and leave it when destroyed, passing the
 * view on.
 */
#include "ArtistWebView.h"

#include "session/ArtistBrowser.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// QPointers turn null when their object is destroyed, so an entry can outlast a view or a place
// without dangling.
struct Lent {
    QPointer<ArtistWebView> view;
    QList<QPointer<ArtistWebViewSlot>> places; // oldest first
};

QHash<const ArtistBrowser*, Lent>& lent()
{
    static QHash<const ArtistBrowser*, Lent> views;
    return views;
}

} // namespace

ArtistWebView::ArtistWebView(ArtistBrowser& browser, QWidget* parent)
    : QWebEngineView(parent)
    , m_browser(browser)
{
    setPage(&browser.page());
}

ArtistWebView& ArtistWebView::of(ArtistBrowser& browser)
{
    Lent& entry = lent()[&browser];
    if (!entry.view) {
        entry.view = new ArtistWebView(browser);
        // Used only as a key: the browser is already being destroyed when the handler runs, so it
        // must not be dereferenced.
        const ArtistBrowser* key = &browser;
        // The page has gone with the browser by now; its view follows.
        QObject::connect(&browser, &QObject::destroyed, [key] {
            // The entry is taken out before the view is deleted, so a place destroyed later finds
            // no entry and returns early.
            const QPointer<ArtistWebView> view = lent().take(key).view;
            delete view.data();
        });
    }
    return *entry.view;
}

ArtistWebViewSlot::ArtistWebViewSlot(ArtistBrowser& browser, QWidget* parent)
    : QWidget(parent)
    , m_browser(browser)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lent()[&browser].places.append(this);
    adopt();
}

ArtistWebViewSlot::~ArtistWebViewSlot()
{
    auto found = lent().find(&m_browser);
    if (found == lent().end())
        return;
    found->places.removeAll(this);
    // Clears places that are already gone, so the last one left can be called directly.
    found->places.removeAll(nullptr);
    ArtistWebView* view = found->view;
    if (!view || view->parentWidget() != this)
        return;
    // Taken out before this place frees its children.
    view->hide();
    view->setParent(nullptr);
    // With places A, B and C, destroying C while it holds the view gives it to B.
    if (!found->places.isEmpty())
        found->places.last()->adopt();
}

ArtistWebView* ArtistWebViewSlot::view() const
{
    const auto found = lent().constFind(&m_browser);
    if (found == lent().cend() || !found->view || found->view->parentWidget() != this)
        return nullptr;
    return found->view;
}

void ArtistWebViewSlot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ArtistWebView& shown = ArtistWebView::of(m_browser);
    const QWidget* holder = shown.parentWidget();
    // Takes the view only if no visible place has it, so two visible places do not pull it back
    // and forth.
    if (holder != this && (!holder || !holder->isVisible()))
        adopt();
}

void ArtistWebViewSlot::adopt()
{
    ArtistWebView& shown = ArtistWebView::of(m_browser);
    if (shown.parentWidget() == this)
        return;
    // Adding the view to this layout also reparents it, taking it from its former holder. It may
    // have been hidden on the way, hence the show.
    m_layout->addWidget(&shown);
    shown.show();
}
