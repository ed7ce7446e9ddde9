/*
 * Takes a post from its prepared files to open publisher pages through coroutines and timers that
 * all report into one shared detail state. preparePublishing() builds files from a snapshot and
 * hands over to openPublishers(), with the state's preparing flag guarding the first stage and its
 * list of opening platforms the second. A page request is named by a fresh UUID, which the
 * browser's answer and the time-out both carry, so the later of the two finds nothing waiting. The
 * offer page uses the same scheme with a single request id.
 */
#include "library/ContentPublishing.h"

#include "library/ContentPostDetailState.h"

#include "planner/ContentPostingPackage.h"
#include "planner/ContentStore.h"

#include "base/DesktopServices.h"
#include "base/EnumRaw.h"
#include "base/Pasteboard.h"
#include "base/UserFacingError.h"

#include <QTimer>
#include <QUuid>

namespace ContentPublishing {

namespace {

// The caption is written and read back under this same key; the comparison in openPublishers()
// depends on that.
const QString plainText = QStringLiteral("text/plain");

bool secure(const QUrl& page) { return page.isValid() && page.scheme() == QStringLiteral("https"); }

// A browser answer for a group: the platforms still waiting for this request take the outcome;
// once nothing is opening the status line says the files are ready.
void complete(ContentPostDetailState& state, const QList<ContentDestination>& group, const QUuid& request,
              const std::optional<QString>& failure)
{
    // An empty failure means the page opened; a filled one holds the reason.
    const QString status = failure ? couldNotOpen(*failure) : openedStatus();
    for (ContentDestination destination : group)
        state.finishOpening(destination, request, status);
    // Tested after the whole group is finished: with two pages pending, the first answer leaves
    // the feedback alone and the second replaces it.
    if (state.opening().isEmpty())
        state.setFeedback(filesPrepared());
}

// Answers reach the state only while someone still holds it.
QCoro::Task<> follow(std::weak_ptr<ContentPostDetailState> held, QCoro::Task<std::optional<QString>> asking,
                     QList<ContentDestination> group, QUuid request)
{
    // Only a weak pointer is held across this wait, so a slow browser does not keep the state
    // alive. The parameters are taken by value because the coroutine outlives the call that
    // started it.
    const std::optional<QString> failure = co_await std::move(asking);
    if (const std::shared_ptr<ContentPostDetailState> state = held.lock())
        complete(*state, group, request, failure);
}

// The answer of one offer request, unless another request or none is pending by now.
void answerOffer(ContentPostDetailState& state, const QUuid& request, const QString& message)
{
    // An empty id also compares unequal to the request, so this one test covers both an answered
    // and a replaced request.
    if (state.offerOpeningID() != request)
        return;
    // Clearing the id is what makes the later of answer and time-out stop at the test above.
    state.setOfferOpeningID(std::nullopt);
    state.setFeedback(message);
}

QCoro::Task<> followOffer(std::weak_ptr<ContentPostDetailState> held, QCoro::Task<std::optional<QString>> asking,
                          QUuid request)
{
    const std::optional<QString> failure = co_await std::move(asking);
    if (const std::shared_ptr<ContentPostDetailState> state = held.lock())
        answerOffer(*state, request, failure ? couldNotOpenOffer(*failure) : offerOpened());
}

// Other exceptions carry only the bytes of what(), which are read as UTF-8.
QString message(const std::exception& error)
{
    if (const auto* facing = dynamic_cast<const UserFacingError*>(&error))
        return facing->message();
    return QString::fromUtf8(error.what());
}

} // namespace

QString accountsCounter(const ContentPostDetailState& state)
{
    // With three launch platforms and two of them checked this gives "2 / 3 accounts checked".
    return QStringLiteral("%1 / %2 accounts checked")
        .arg(state.checkedAccounts().size())
        .arg(state.launchDestinations().size());
}

bool canPost(const ContentPostDetailState& state)
{
    const QList<ContentDestination>& destinations = state.launchDestinations();
    // Without this test an empty list would skip the loop and count as ready.
    if (destinations.isEmpty())
        return false;
    for (ContentDestination destination : destinations) {
        if (!state.checkedAccounts().contains(destination) || !state.isMediaReady(destination))
            return false;
    }
    return true;
}

void setAccountChecked(ContentPostDetailState& state, ContentDestination destination, bool checked)
{
    // Edits a copy and hands the whole set back, so the change passes through the state's setter.
    // Checking a platform twice leaves the set as it was.
    QSet<ContentDestination> accounts = state.checkedAccounts();
    if (checked)
        accounts.insert(destination);
    else
        accounts.remove(destination);
    state.setCheckedAccounts(accounts);
}

QString confirmationMessage(const QList<ContentDestination>& destinations)
{
    QStringList labels;
    for (ContentDestination destination : destinations)
        labels.append(label(destination));
    return QStringLiteral("The app will open ") + labels.join(QStringLiteral(", "))
        + QStringLiteral(" and reveal the matching files. You will finish publishing there.");
}

void openPage(DesktopServices* desktop, const QUrl& page)
{
    // A missing desktop or an address that is not https is skipped without any feedback.
    if (desktop && secure(page))
        desktop->openUrl(page);
}

// The parameters live in the coroutine's frame, so the shared pointer keeps the state alive while
// the files are built, even if the caller has let go of it.
QCoro::Task<> preparePublishing(std::shared_ptr<ContentPostDetailState> state, QList<ContentDestination> destinations,
                                Seams seams)
{
    if (state->preparing() || !state->opening().isEmpty() || destinations.isEmpty())
        co_return;
    // The post can be edited during the build, so the package is made from this copy and the copy
    // is compared with the stored post afterwards.
    const ContentPost snapshot = state->post();
    QMap<QString, QList<QUrl>> files;
    try {
        // Looked up before the preparing flag is set, so a refusal here has no flag to undo.
        files = state->store().postingFilesByDestination(snapshot.id, destinations);
    } catch (const UserFacingError& error) {
        state->setFeedback(error.message());
        co_return;
    }
    state->setPreparing(true);

    ContentPostingPackage::Request request;
    // The first platform supplies the general file list; the full map goes along separately as
    // platformFiles. A platform absent from the map gives an empty list.
    request.files = files.value(rawValue(destinations.first()));
    request.destinations = destinations;
    request.postID = snapshot.id;
    request.revision = snapshot.revision;
    request.caption = snapshot.caption;
    request.root = ContentPostingPackage::exportsRoot(seams.downloads);
    // Keyed by the same raw value as the file map, so a platform's caption and files can be
    // matched.
    for (ContentDestination destination : destinations)
        request.platformCaptions.insert(rawValue(destination), snapshot.captionFor(destination));
    request.platformFiles = files;

    QList<QUrl> prepared;
    try {
        // Made in a statement of its own: g++ 12 destroys temporaries of a co_await expression twice.
        QCoro::Task<QList<QUrl>> building = ContentPostingPackage::prepareInBackground(std::move(request));
        prepared = co_await std::move(building);
    } catch (const std::exception& error) {
        // Cleared on the failure path as well; otherwise the guard at the top would refuse every
        // later run.
        state->setPreparing(false);
        state->setFeedback(message(error));
        co_return;
    }
    state->setPreparing(false);
    const std::optional<ContentPost> stored = state->store().post(snapshot.id);
    // Covers a post deleted during the build as well as one edited. Going on would put a caption
    // on the pasteboard that may differ from the one in the prepared folders.
    if (!stored || *stored != snapshot) {
        state->setFeedback(postChanged());
        co_return;
    }
    openPublishers(state, destinations, prepared, seams);
}

void openPublishers(const std::shared_ptr<ContentPostDetailState>& state, const QList<ContentDestination>& destinations,
                    const QList<QUrl>& preparedFiles, const Seams& seams)
{
    // The preparing flag is not tested here because preparePublishing() has already cleared it
    // when it calls.
    if (!state->opening().isEmpty() || destinations.isEmpty())
        return;
    const ContentPost post = state->post();
    try {
        // The result is not used; the call is made for its exception, which stops the run before
        // the pasteboard or a page is touched.
        state->store().postingFilesByDestination(post.id, destinations);
    } catch (const UserFacingError& error) {
        state->setFeedback(error.message());
        return;
    }

    const ContentDestination primary = destinations.first();
    const QByteArray caption = post.captionFor(primary).toUtf8();
    if (seams.pasteboard)
        seams.pasteboard->replaceContents(plainText, caption);
    // A pasteboard that refused shows it when read back.
    if (!seams.pasteboard || seams.pasteboard->data(plainText).value_or(QByteArray()) != caption) {
        state->setFeedback(captionRefused());
        return;
    }
    // Counts distinct captions: three platforms with captions A, A and B give two entries, so the
    // feedback names the platform whose caption was copied.
    QSet<QString> captions;
    for (ContentDestination destination : destinations)
        captions.insert(post.captionFor(destination));
    state->setFeedback(captions.size() < 2 ? captionCopied()
                                           : label(primary)
                               + QStringLiteral(" caption copied. Each platform folder has its own Caption.txt; use the "
                                                "matching caption when posting."));

    // One request per distinct page; Instagram and Facebook share theirs.
    QList<QPair<QUrl, QList<ContentDestination>>> groups;
    // A list searched in order keeps the pages in the order of the platforms. Instagram, another
    // platform with its own page, then Facebook give two groups: Instagram with Facebook, then the
    // other.
    for (ContentDestination destination : destinations) {
        const QUrl page = publisherURL(destination);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == page; });
        if (found == groups.end())
            groups.append({page, {destination}});
        else
            found->second.append(destination);
    }

    if (seams.desktop && !preparedFiles.isEmpty())
        seams.desktop->revealFiles(preparedFiles);
    for (const auto& [page, group] : std::as_const(groups)) {
        // The platforms are registered before the page is requested, since a QCoro task starts at
        // once and its answer may already be there when follow() awaits it.
        const QUuid request = QUuid::createUuid();
        for (ContentDestination destination : group)
            state->startOpening(destination, request, openingStatus());
        // The timers end with the state; the state ends once neither the detail nor the run holds it.
        ContentPostDetailState* target = state.get();
        // Without a desktop neither branch runs, and the time-out is the only outcome.
        if (seams.desktop && secure(page)) {
            follow(state, seams.desktop->openUrl(page), group, request);
        } else if (seams.desktop) {
            // The zero delay lets this loop register the remaining groups before the refusal is
            // reported, so complete() does not find the opening list empty too early. The group is
            // copied because the local list is gone when the timer fires.
            QTimer::singleShot(0, target, [target, group = group, request] {
                complete(*target, group, request, insecureAddress());
            });
        }
        // The time-out step always runs; it changes only platforms still waiting for this request.
        QTimer::singleShot(seams.timeout, target, [target, group = group, request] {
            for (ContentDestination destination : group)
                target->finishOpening(destination, request, timedOutStatus());
        });
    }
}

void openOffer(const std::shared_ptr<ContentPostDetailState>& state, const QUrl& address, const Seams& seams)
{
    if (state->offerOpeningID())
        return;
    // Stored before the page is requested, so that even an immediate answer finds its id pending.
    const QUuid request = QUuid::createUuid();
    state->setOfferOpeningID(request);
    // The timers end with the state; an answer after that finds no state.
    ContentPostDetailState* target = state.get();
    if (seams.desktop && secure(address)) {
        followOffer(state, seams.desktop->openUrl(address), request);
    } else if (seams.desktop) {
        // Goes through the event loop so that a refusal arrives as an ordinary answer, after this
        // function has returned.
        QTimer::singleShot(0, target, [target, request] {
            answerOffer(*target, request, couldNotOpenOffer(insecureAddress()));
        });
    }
    QTimer::singleShot(seams.timeout, target, [target, request] { answerOffer(*target, request, offerTimedOut()); });
}

} // namespace ContentPublishing
