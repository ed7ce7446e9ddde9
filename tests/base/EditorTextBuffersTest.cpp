#include "base/EditorTextBuffers.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Registers under fresh ids and removes its entries when the test ends, as owners do.
class EditorTextBuffersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const QUuid& id : std::as_const(m_ids)) {
            EditorTextBuffers::commits().remove(id);
            EditorTextBuffers::saves().remove(id);
        }
    }

    QUuid addCommit(std::function<void()> function)
    {
        return add(EditorTextBuffers::commits(), std::move(function));
    }
    QUuid addSave(std::function<void()> function) { return add(EditorTextBuffers::saves(), std::move(function)); }

    QStringList calls;

private:
    QUuid add(EditorTextBuffers::Registry& registry, std::function<void()> function)
    {
        const QUuid id = QUuid::createUuid();
        registry.insert(id, std::move(function));
        m_ids.append(id);
        return id;
    }

    QList<QUuid> m_ids;
};

TEST_F(EditorTextBuffersTest, EmptyRegistriesDoNothing)
{
    ASSERT_TRUE(EditorTextBuffers::commits().isEmpty());
    ASSERT_TRUE(EditorTextBuffers::saves().isEmpty());
    EditorTextBuffers::flushAll();
    EXPECT_TRUE(EditorTextBuffers::commits().isEmpty());
}

TEST_F(EditorTextBuffersTest, CommitsRunBeforeSavesAndEntriesStay)
{
    // Saves registered first still run after every commit.
    addSave([this] { calls << "save"; });
    addCommit([this] { calls << "commit A"; });
    addCommit([this] { calls << "commit B"; });

    EditorTextBuffers::flushAll();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls.last(), "save");
    EXPECT_EQ(EditorTextBuffers::commits().size(), 2);
    EXPECT_EQ(EditorTextBuffers::saves().size(), 1);

    calls.clear();
    EditorTextBuffers::flushAll();
    EXPECT_EQ(calls.size(), 3);
}

TEST_F(EditorTextBuffersTest, FunctionsMayChangeTheRegistriesWhileFlushing)
{
    // A commit that removes itself and another commit, and adds a save: the commits of the
    // snapshot each run once, and the save added during the commits runs in the same flush.
    QUuid other;
    QUuid self;
    self = addCommit([&] {
        calls << "self";
        EditorTextBuffers::commits().remove(self);
        EditorTextBuffers::commits().remove(other);
        addSave([this] { calls << "added save"; });
    });
    other = addCommit([this] { calls << "other"; });

    EditorTextBuffers::flushAll();
    EXPECT_EQ(calls.count("self"), 1);
    EXPECT_EQ(calls.last(), "added save");
    EXPECT_TRUE(EditorTextBuffers::commits().isEmpty());
}

} // namespace
