#pragma once

#include "planner/ContentDestination.h"

#include "base/AppPaths.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

class ContentPostDetailState;
class DesktopServices;
class Pasteboard;

// The guided hand-off of one post: the launchpad's rules, then the run that prepares each
// platform's files and caption under Downloads, copies the caption, reveals the copies and opens
// each distinct publisher page once. It works on the detail's shared state, so it goes on after the
// detail's widget is gone; nothing is uploaded.
namespace ContentPublishing {

inline constexpr std::chrono::milliseconds openTimeout{10'000};

inline QString openingStatus() { return QStringLiteral("Opening…"); }
inline QString openedStatus() { return QStringLiteral("Publisher opened. Finish the upload there."); }
inline QString couldNotOpen(const QString& reason) { return QStringLiteral("Could not open: ") + reason; }
inline QString timedOutStatus()
{
    return QStringLiteral("The browser did not confirm opening. Check its tabs before trying again.");
}
inline QString postChanged() { return QStringLiteral("The post changed. Prepare its latest version again."); }
inline QString captionRefused() { return QStringLiteral("The caption could not be copied. No publishers opened."); }
inline QString captionCopied() { return QStringLiteral("Caption copied. Preparing the selected publishers…"); }
inline QString filesPrepared()
{
    return QStringLiteral("Files prepared. Review each destination above; nothing is marked posted automatically.");
}
// The refusal of an address that is not https.
inline QString insecureAddress() { return QStringLiteral("Only secure web addresses are opened."); }

inline QString offerOpened()
{
    return QStringLiteral("Offer page opened. Verify that enrollment is still open before checking it off.");
}
inline QString couldNotOpenOffer(const QString& reason)
{
    return QStringLiteral("Could not open the offer page: ") + reason;
}
inline QString offerTimedOut()
{
    return QStringLiteral("The browser did not confirm opening the offer page. Check its tabs before trying again.");
}

// What the run reaches outside the application.
struct Seams {
    std::shared_ptr<DesktopServices> desktop; // opens pages and reveals files
    std::shared_ptr<Pasteboard> pasteboard;   // the general pasteboard
    QString downloads = AppPaths::downloads();
    std::chrono::milliseconds timeout = openTimeout; // how long a page request may go unanswered
};

// ---- the launchpad ----
// "<checked> / <platforms> accounts checked".
QString accountsCounter(const ContentPostDetailState& state);
// Every launchpad platform is confirmed and media-ready.
bool canPost(const ContentPostDetailState& state);
void setAccountChecked(ContentPostDetailState& state, ContentDestination destination, bool checked);
// The confirmation's message for the platforms.
QString confirmationMessage(const QList<ContentDestination>& destinations);
// Asks the desktop to open the https address; its answer is not awaited.
void openPage(DesktopServices* desktop, const QUrl& page);

// ---- the run ----
// Prepares the package for the platforms on a worker thread, then, when the stored post still
// equals the one it started from, hands over to openPublishers() in the same turn. Refuses silently
// while a run prepares or opens, or without platforms; every other outcome goes to feedback.
QCoro::Task<> preparePublishing(std::shared_ptr<ContentPostDetailState> state, QList<ContentDestination> destinations,
                                Seams seams);
// Copies the first platform's caption, reveals the copies and opens each distinct publisher page
// once, following every request with a time-out.
void openPublishers(const std::shared_ptr<ContentPostDetailState>& state, const QList<ContentDestination>& destinations,
                    const QList<QUrl>& preparedFiles, const Seams& seams);

// ---- the offer ----
// Asks the desktop to open the current-offer page when it is an https address and races its answer
// against the time-out; the first to come answers in feedback, the other is ignored. Does nothing
// while a request is pending; nothing cancels either side.
void openOffer(const std::shared_ptr<ContentPostDetailState>& state, const QUrl& address, const Seams& seams);

} // namespace ContentPublishing
