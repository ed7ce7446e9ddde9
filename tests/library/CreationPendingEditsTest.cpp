/*
 * Checks how the store holds unsaved edits per editing session, beside the saved creations. The
 * tests drive one store in a temporary folder through retainPending, clearPending and commit, then
 * ask pendingEdit for the edit that wins for a creation and pendingEdits for the whole list. Time
 * comes from a fake clock moved by hand, so the advance calls decide which edit is the later one.
 */
#include "library/CreationStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CreationPendingEdits : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    CreationProject creation(const QString& title) const { return CreationProject(title, CreationKind::video, clock); }

    // Members are built in declaration order, and the store's initialiser reads both dir and
    // clock, so the store has to stay below them.
    QTemporaryDir dir;
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(15, 0), QTimeZone::utc())};
    CreationStore store{QUrl::fromLocalFile(dir.filePath(QStringLiteral("Creations"))), clock};
    const QUuid sessionA = QUuid::createUuid();
    const QUuid sessionB = QUuid::createUuid();
};

} // namespace

TEST_F(CreationPendingEdits, TheLatestKeptEditOfACreationWins)
{
    int announced = 0;
    QObject::connect(&store, &CreationStore::pendingEditsChanged, [&] { ++announced; });
    CreationProject teaser = creation(QStringLiteral("Teaser"));
    const CreationProject other = creation(QStringLiteral("Other"));
    EXPECT_EQ(store.pendingEdit(teaser.id), std::nullopt);

    teaser.notes = QStringLiteral("from A");
    store.retainPending(teaser, sessionA);
    clock.advance(2);
    teaser.notes = QStringLiteral("from B");
    store.retainPending(teaser, sessionB);
    store.retainPending(other, QUuid::createUuid());
    EXPECT_EQ(announced, 3);
    // Three and not two: sessions A and B hold separate edits of the same creation, and a third
    // session holds the other one.
    EXPECT_EQ(store.pendingEdits().size(), 3);

    auto latest = store.pendingEdit(teaser.id);
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->session, sessionB);
    EXPECT_EQ(latest->project.notes, QStringLiteral("from B"));
    EXPECT_EQ(latest->project.updated, clock.now()); // stamped when kept
    EXPECT_EQ(latest->project.revision, teaser.revision);

    // Keeping again under A replaces A's edit, which is now the latest.
    clock.advance(1);
    teaser.notes = QStringLiteral("from A again");
    store.retainPending(teaser, sessionA);
    EXPECT_EQ(store.pendingEdits().size(), 3);
    latest = store.pendingEdit(teaser.id);
    EXPECT_EQ(latest->session, sessionA);
    EXPECT_EQ(latest->project.notes, QStringLiteral("from A again"));

    // Clearing a session that holds nothing changes nothing.
    announced = 0;
    store.clearPending(QUuid::createUuid());
    EXPECT_EQ(announced, 0);
    store.clearPending(sessionA);
    EXPECT_EQ(announced, 1);
    // A's second edit outranked B's without removing it, so B's older edit wins again once A is
    // cleared.
    EXPECT_EQ(store.pendingEdit(teaser.id)->session, sessionB);
    EXPECT_EQ(store.pendingEdit(QUuid::createUuid()), std::nullopt);
}

TEST_F(CreationPendingEdits, EditsOfDeletedCreationsAreNotKept)
{
    const CreationProject kept = store.save(creation(QStringLiteral("Kept")));
    const CreationProject doomed = store.save(creation(QStringLiteral("Doomed")));
    store.retainPending(doomed, sessionA);
    store.commit({kept}, QSet<QUuid>{doomed.id});

    // The session's earlier entry goes and nothing new is added.
    store.retainPending(doomed, sessionA);
    EXPECT_TRUE(store.pendingEdits().isEmpty());
    EXPECT_EQ(store.pendingEdit(doomed.id), std::nullopt);

    store.retainPending(kept, sessionB);
    // Session B held a good edit of the kept creation until here. The refused edit still pushes it
    // out, which leaves the list empty.
    store.retainPending(doomed, sessionB);
    EXPECT_TRUE(store.pendingEdits().isEmpty());
}
