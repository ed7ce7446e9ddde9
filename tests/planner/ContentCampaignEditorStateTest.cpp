#include "planner/ContentCampaignEditorState.h"
#include "planner/ContentStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>
#include <cstdlib>

namespace {

class CampaignEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<ContentStore>(QUrl::fromLocalFile(QDir(dir.path()).filePath("plan.json")), clock);
        store->saveCampaign(ContentCampaign{.title = QStringLiteral("Spring single")});
        stored = store->campaigns().first();
        song = ContentCampaign{.title = QStringLiteral("Single"),
                               .song = ContentSongReference{.title = QStringLiteral("Northbound")}};
        store->saveCampaign(song);
        song = store->campaigns().last();
    }

    std::unique_ptr<ContentCampaignEditorState> editor(const ContentCampaign& plan)
    {
        return std::make_unique<ContentCampaignEditorState>(*store, plan,
                                                            [this](const ContentCampaign& saved) { this->saved.append(saved); });
    }

    // The song plan with its release day set to the text.
    ContentCampaign releasing(const QString& day) const
    {
        ContentCampaign plan = song;
        plan.song = ContentSongReference{.title = song.song->title, .targetReleaseDay = day};
        return plan;
    }

    QTemporaryDir dir;
    // 09:00 on March 14 in Chicago.
    FakeClock clock{QDateTime(QDate(2025, 3, 14), QTime(14, 0), QTimeZone::utc())};
    std::unique_ptr<ContentStore> store;
    ContentCampaign stored;
    ContentCampaign song;
    QList<ContentCampaign> saved;
};

// Runs with the machine's time zone set through TZ, restoring it afterwards.
class MachineTimeZone {
public:
    explicit MachineTimeZone(const char* zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~MachineTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

} // namespace

TEST_F(CampaignEditor, CancelClosesAnUnchangedDraftAndAsksOtherwise)
{
    auto state = editor(stored);
    EXPECT_EQ(state->heading(), QStringLiteral("Edit plan"));
    EXPECT_TRUE(state->cancel());

    state->setTitle(stored.title + QStringLiteral("!"));
    state->setTitle(stored.title);
    EXPECT_TRUE(state->cancel()) << "typed and deleted again";

    int changes = 0;
    QObject::connect(state.get(), &ContentCampaignEditorState::changed, [&changes] { ++changes; });
    state->setNotes(QStringLiteral("Talking points"));
    EXPECT_FALSE(state->cancel());
    EXPECT_TRUE(state->discard());
    state->keepEditing();
    EXPECT_FALSE(state->discard());
    EXPECT_EQ(state->draft().notes, QStringLiteral("Talking points"));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(store->campaigns().first(), stored);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(CampaignEditor, SaveHandsOverTheDraftAsEditedOrShowsTheStoresSentence)
{
    const ContentCampaign fresh{.title = {}};
    auto state = editor(fresh);
    EXPECT_EQ(state->heading(), QStringLiteral("Create a plan"));
    state->setTitle(QStringLiteral("   "));
    EXPECT_FALSE(state->save());
    EXPECT_EQ(state->error(), QStringLiteral("Give the plan a name before saving."));
    EXPECT_EQ(store->campaigns().size(), 2);

    state->setTitle(QStringLiteral("  Summer tour "));
    EXPECT_EQ(state->error(), QStringLiteral("Give the plan a name before saving.")) << "editing keeps the message";
    ASSERT_TRUE(state->save());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().title, QStringLiteral("  Summer tour "));
    EXPECT_EQ(saved.first().revision, std::nullopt);
    EXPECT_EQ(store->campaigns().last().title, QStringLiteral("Summer tour"));
    EXPECT_EQ(state->heading(), QStringLiteral("Edit plan"));

    // Another window saved the plan meanwhile.
    auto stale = editor(stored);
    ContentCampaign elsewhere = stored;
    elsewhere.notes = QStringLiteral("Elsewhere");
    store->saveCampaign(elsewhere);
    stale->setNotes(QStringLiteral("Mine"));
    EXPECT_FALSE(stale->save());
    EXPECT_EQ(stale->error(), QStringLiteral("This plan changed while the editor was open. Reopen it to load the latest "
                                             "version before saving."));
    EXPECT_EQ(saved.size(), 1);
}

TEST_F(CampaignEditor, TheReleaseTargetStartsTodayAndStoresThePickedCalendarDay)
{
    auto plain = editor(stored);
    EXPECT_FALSE(plain->hasSong());
    plain->setReleaseTargetOn(true);
    EXPECT_EQ(plain->draft(), stored);

    auto state = editor(song);
    ASSERT_TRUE(state->hasSong());
    EXPECT_FALSE(state->hasReleaseTarget());
    state->setReleaseTargetOn(true);
    EXPECT_EQ(state->draft().song->targetReleaseDay, QStringLiteral("2025-03-14"));
    EXPECT_EQ(state->releaseTarget(), QDate(2025, 3, 14));
    state->setReleaseTarget(QDate(2025, 6, 1));
    EXPECT_EQ(state->draft().song->targetReleaseDay, QStringLiteral("2025-06-01"));
    state->setReleaseTargetOn(false);
    EXPECT_EQ(state->draft().song->targetReleaseDay, std::nullopt);
    EXPECT_EQ(state->draft(), song);

    const ContentCampaign damaged = releasing(QStringLiteral("2025-02-30"));
    auto unreadable = editor(damaged);
    EXPECT_EQ(unreadable->releaseTarget(), QDate(2025, 3, 14));
    EXPECT_EQ(unreadable->draft(), damaged) << "kept until a date is picked";
}

// A day picked or shown is the same calendar day whatever the machine's time zone, east or west
// of Chicago.
TEST_F(CampaignEditor, TheReleaseTargetKeepsItsCalendarDayInEveryTimeZone)
{
    for (const char* zone : {"Pacific/Auckland", "Asia/Tokyo", "Europe/Berlin", "America/Los_Angeles", "Pacific/Honolulu"}) {
        const MachineTimeZone machine(zone);
        auto state = editor(releasing(QStringLiteral("2025-06-01")));
        EXPECT_EQ(state->releaseTarget(), QDate(2025, 6, 1)) << zone;
        state->setReleaseTarget(QDate(2025, 11, 2));
        EXPECT_EQ(state->draft().song->targetReleaseDay, QStringLiteral("2025-11-02")) << zone;
        state->setReleaseTarget(QDate(2025, 6, 1));
        EXPECT_TRUE(state->cancel()) << zone;
    }
}

TEST_F(CampaignEditor, AReadOnlyStoreDisablesSavingButCancelStillWorks)
{
    const QString file = QDir(dir.path()).filePath("broken.json");
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{");
    broken.close();
    ContentStore readOnly(QUrl::fromLocalFile(file), clock);
    ASSERT_TRUE(readOnly.readOnly());
    ContentCampaignEditorState state(readOnly, stored, {});
    EXPECT_FALSE(state.canSave());
    state.setTitle(QStringLiteral("Changed"));
    EXPECT_FALSE(state.cancel());
    EXPECT_TRUE(state.discard());
    EXPECT_TRUE(editor(stored)->canSave());
}
