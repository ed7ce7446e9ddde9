/*
 * Checks when quitting is interrupted by a question about unsaved creation edits. Each case sets
 * up a library and a pending edit, asks the delegate whether the application may terminate, and
 * compares the reply and the number of alerts shown. Editor text is flushed before the decision,
 * so a flush can create an unsaved edit or resolve one.
 */
#include "app/ArtistLibrary.h"
#include "app/CreatorAppDelegate.h"

#include "library/CreationStore.h"

#include "base/EditorTextBuffers.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Reply = CreatorAppDelegate::TerminateReply;
using Response = CreatorQuitAlert::Response;

// With none, the store exists and may hold an edit, but the delegate is not told of it. With
// released, the delegate was given the store and the library was destroyed before quitting.
enum class Library { none, open, released };
enum class Pending { none, held, keptByFlushedCommit, savedByFlush };

// The answer is set in every case but takes effect only where asked is true; elsewhere keepEditing
// shows that the reply did not come from the alert.
struct QuitCase {
    const char* name;
    Library library;
    Pending pending;
    Response answer;
    Reply reply;
    bool asked;
};

void PrintTo(const QuitCase& each, std::ostream* out)
{
    *out << each.name;
}

class CreatorAppDelegateTest : public ::testing::TestWithParam<QuitCase> {
protected:
    // These registries and the store pointer are static and outlive the test. The callbacks hold
    // references to its local variables, so they must not remain for a later flush.
    void TearDown() override
    {
        EditorTextBuffers::commits().clear();
        EditorTextBuffers::saves().clear();
        CreatorAppDelegate::creationStore.clear();
    }

    std::shared_ptr<FakeCreatorQuitAlert> alert = std::make_shared<FakeCreatorQuitAlert>();
    CreatorAppDelegate delegate{alert};
};

TEST_P(CreatorAppDelegateTest, AsksOnlyWhileUnsavedEditsRemainAfterTheFlush)
{
    const QuitCase& quit = GetParam();
    alert->answer = quit.answer;
    auto library = std::make_unique<ArtistLibrary>(QUuid::createUuid());
    CreationStore& store = library->creations();
    const QUuid session = QUuid::createUuid();
    CreationProject draft;
    draft.title = QStringLiteral("Draft");

    if (quit.library != Library::none)
        CreatorAppDelegate::creationStore = &store;
    switch (quit.pending) {
    case Pending::none:
        break;
    case Pending::held:
        store.retainPending(draft, session);
        break;
    case Pending::keptByFlushedCommit:
        // A pending text edit whose commit leaves the creation unsaved.
        EditorTextBuffers::commits().insert(QUuid::createUuid(), [&] { store.retainPending(draft, session); });
        break;
    case Pending::savedByFlush:
        store.retainPending(draft, session);
        // This stands for a save that succeeds during the flush: the edit is pending when quitting
        // starts and gone when the delegate decides.
        EditorTextBuffers::saves().insert(QUuid::createUuid(), [&] { store.clearPending(session); });
        break;
    }
    if (quit.library == Library::released)
        library.reset();

    EXPECT_EQ(delegate.applicationShouldTerminate(), quit.reply);
    EXPECT_EQ(alert->shown, quit.asked ? 1 : 0);
    // The reference to the store is valid only while the library lives. A case with a released
    // library must therefore not expect terminateCancel, since this check would then use a
    // destroyed store.
    if (quit.reply == Reply::terminateCancel) {
        EXPECT_TRUE(store.pendingEdit(draft.id)) << "the unsaved edit stays while editing goes on";
    }
}

// The two cases with an edit held in an open library differ only in the answer, which decides
// between cancelling and quitting at once.
INSTANTIATE_TEST_SUITE_P(
    Quitting, CreatorAppDelegateTest,
    ::testing::Values(
        QuitCase{"beforeAnySignIn", Library::none, Pending::held, Response::keepEditing, Reply::terminateNow, false},
        QuitCase{"nothingUnsaved", Library::open, Pending::none, Response::keepEditing, Reply::terminateNow, false},
        QuitCase{"keepEditing", Library::open, Pending::held, Response::keepEditing, Reply::terminateCancel, true},
        QuitCase{"quitWithoutSaving", Library::open, Pending::held, Response::quitWithoutSaving, Reply::terminateNow,
                 true},
        QuitCase{"flushedCommitLeavesAnUnsavedEdit", Library::open, Pending::keptByFlushedCommit,
                 Response::keepEditing, Reply::terminateCancel, true},
        QuitCase{"flushedSaveSucceeds", Library::open, Pending::savedByFlush, Response::keepEditing,
                 Reply::terminateNow, false},
        QuitCase{"libraryReleased", Library::released, Pending::held, Response::keepEditing, Reply::terminateNow,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
