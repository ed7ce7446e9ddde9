/*
 * Checks when a title being typed reaches its binding. Keystrokes collect in the text view and are
 * committed after a pause, on Return in the inline form, on loss of focus, on a flush or when the
 * input is destroyed. Text still being composed holds the commit back, and an outside change to
 * the bound value discards it. Each input is registered in EditorTextBuffers under its id, through
 * which flushAll reaches it.
 */
#include "viewer/ui/BufferedTitleInput.h"

#include "base/EditorTextBuffers.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using Form = BufferedTitleInput::Form;

// A bound title that counts the writes reaching it.
class BufferedTitleInputTest : public ::testing::Test {
protected:
    std::unique_ptr<BufferedTitleInput> make(Form form, std::function<void()> onFinish = {})
    {
        auto input = std::make_unique<BufferedTitleInput>(binding(), form, font(), std::move(onFinish));
        input->resize(form == Form::inlined ? 260 : 320, form == Form::inlined ? 60 : 96);
        return input;
    }

    // The lambdas capture the fixture, so an input must not outlive its test. Each write is logged
    // as well as stored, which lets a test tell one commit from several with the same final text.
    EditorBinding<QString> binding()
    {
        return {[this] { return bound; }, [this](const QString& text) {
                    bound = text;
                    writes.append(text);
                }};
    }

    static QFont font()
    {
        QFont f = QApplication::font();
        f.setPointSize(14);
        return f;
    }

    QString bound = QStringLiteral("Launch");
    QStringList writes;
};

TEST_F(BufferedTitleInputTest, QuickKeystrokesCommitOnceAfterTheLast)
{
    auto input = make(Form::full);
    input->show();
    // Typing starts at the beginning of the text unless the cursor is moved; the tests that skip
    // this step expect results such as "!Launch".
    input->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(input->textView(), "day");

    // The wait restarts with each keystroke: nothing is written until it runs out.
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_TRUE(input->commitPending());
    EXPECT_EQ(BufferedTitleInput::commitDelayMs, 250);

    // Waits for the pending flag to clear instead of sleeping for the delay. The single entry
    // shows that three keystrokes led to one write.
    ASSERT_TRUE(waitUntil([&] { return !input->commitPending(); }));
    EXPECT_EQ(writes, QStringList{"Launchday"});
    saveScreen(*input);
}

struct ReturnCase {
    Form form;
    QString text;
    int finishes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReturnCase. It makes a failing case print its form.
void PrintTo(const ReturnCase& c, std::ostream* os)
{
    *os << (c.form == Form::inlined ? "inline" : "full");
}

// Adds the parameter to the existing fixture, so make(), the binding and the write log can be used
// as they are.
class BufferedTitleReturnTest : public BufferedTitleInputTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(BufferedTitleReturnTest, ReturnFinishesInlineAndBreaksTheLineInFull)
{
    int finishes = 0;
    auto input = make(GetParam().form, [&] { ++finishes; });
    input->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(input->textView(), " now");
    QTest::keyClick(input->textView(), Qt::Key_Return);

    EXPECT_EQ(input->textView()->toPlainText(), GetParam().text);
    EXPECT_EQ(finishes, GetParam().finishes);
    if (GetParam().form == Form::inlined) {
        // Committed at once, without waiting.
        EXPECT_EQ(writes, QStringList{"Launch now"});
        EXPECT_FALSE(input->commitPending());
    } else {
        // In the full form Return is ordinary input: the line break joins the text, nothing is
        // finished, and the commit waits until the flush.
        EXPECT_TRUE(writes.isEmpty());
        input->flush();
        EXPECT_EQ(bound, GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, BufferedTitleReturnTest,
                         ::testing::Values(ReturnCase{Form::inlined, "Launch now", 1},
                                           ReturnCase{Form::full, "Launch now\n", 0}));

TEST_F(BufferedTitleInputTest, NothingCommitsWhileAnInputMethodComposes)
{
    auto input = make(Form::inlined);
    input->textView()->moveCursor(QTextCursor::End);

    // Starts a composition: "ka" is only preedit text and isn't part of the document yet. A flush
    // now must hold back, or it would commit a title in the middle of the composition.
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(input->textView(), &composing);
    EXPECT_TRUE(input->textView()->hasMarkedText());
    EditorTextBuffers::flushAll();
    EXPECT_TRUE(writes.isEmpty());

    QInputMethodEvent done;
    // The commit string ends the composition and puts the final character into the text, so the
    // next flush has a real change to write.
    done.setCommitString(QStringLiteral("か"));
    QApplication::sendEvent(input->textView(), &done);
    EXPECT_FALSE(input->textView()->hasMarkedText());
    EditorTextBuffers::flushAll();
    EXPECT_EQ(writes, QStringList{"Launchか"});

    // Nothing changed since: a second flush writes nothing.
    EditorTextBuffers::flushAll();
    EXPECT_EQ(writes.size(), 1);
}

TEST_F(BufferedTitleInputTest, OutsideChangeDropsThePendingCommit)
{
    auto input = make(Form::full);
    QTest::keyClicks(input->textView(), "x");
    ASSERT_TRUE(input->commitPending());

    bound = QStringLiteral("Undone");
    // update() sees that the bound value is no longer the one being edited and takes it over. If
    // the commit stayed pending, the typed text would later overwrite "Undone".
    input->update(binding(), font(), {});
    EXPECT_FALSE(input->commitPending());
    EXPECT_EQ(input->textView()->toPlainText(), "Undone");
    EditorTextBuffers::flushAll();
    EXPECT_TRUE(writes.isEmpty());
}

TEST_F(BufferedTitleInputTest, ClosingFlushesBeforeUnregistering)
{
    auto input = make(Form::full);
    const QUuid id = input->id();
    EXPECT_TRUE(EditorTextBuffers::commits().contains(id));
    bool registeredAtWrite = false;
    // This setter looks at the registry at the moment of the write, which is the only way to see
    // whether the flush comes before the unregistering.
    input->update({[this] { return bound; },
                   [&](const QString& text) {
                       registeredAtWrite = EditorTextBuffers::commits().contains(id);
                       bound = text;
                   }},
                  font(), {});
    QTest::keyClicks(input->textView(), "!");

    // Destroying the input commits the pending text at once, so closing the editor within the
    // delay loses nothing.
    input.reset();
    EXPECT_EQ(bound, "!Launch");
    EXPECT_TRUE(registeredAtWrite);
    EXPECT_FALSE(EditorTextBuffers::commits().contains(id));
}

TEST_F(BufferedTitleInputTest, LeavingTheFieldCommits)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto input = make(Form::inlined);
    layout->addWidget(input.get());
    auto* other = new QLineEdit(&window);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // A widget gets keyboard focus only in an active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The inline form takes focus on its own on the next turn of the event loop.
    ASSERT_TRUE(waitUntil([&] { return input->textView()->hasFocus(); }));

    input->textView()->moveCursor(QTextCursor::End);
    QTest::keyClicks(input->textView(), "!");
    saveScreen(window);
    // The focus change is delivered during this call, so the write is there on the next line
    // without waiting for the delay.
    other->setFocus();
    EXPECT_EQ(writes, QStringList{"Launch!"});
    // The layout made the window the input's parent, while the unique_ptr still owns it. Deleting
    // it while the window is alive takes it off the window's child list, so it isn't deleted
    // twice.
    input.reset();
}

TEST_F(BufferedTitleInputTest, FormsDifferInAlignmentScrollingAndName)
{
    auto inlined = make(Form::inlined);
    EXPECT_EQ(inlined->textView()->accessibleName(), "Edit title on preview");
    EXPECT_EQ(inlined->textView()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(inlined->textView()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    auto full = make(Form::full);
    EXPECT_EQ(full->textView()->accessibleName(), "Title text");
    EXPECT_EQ(full->textView()->document()->defaultTextOption().alignment(), Qt::AlignLeft);
    EXPECT_EQ(full->textView()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(full->textView()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(full->textView()->acceptRichText());
    EXPECT_EQ(full->textView()->document()->documentMargin(), 5);

    inlined->show();
    saveScreen(*inlined, "inline");
}

} // namespace
