/*
 * Clicks the buttons and menu entries of an effect slot header and checks what it writes, what it
 * calls and how it lays itself out. The header is described by a Fields value: the switch writes
 * through the enabled binding, while opening the editor, moving and removing are only reported
 * through callbacks, here counters in Calls. Those counters let a test also prove that no other
 * action fired. Menu entries go through choose(), because the open menu holds up the click that
 * opened it.
 */
#include "inspector/ui/EffectSlotHeader.h"

#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What the header's actions did.
struct Calls {
    // Counts clicks on the name button. The power switch writes the binding instead and leaves
    // this at 0.
    int toggle = 0;
    int up = 0;
    int down = 0;
    int remove = 0;
};

// The binding and the callbacks refer to the caller's enabled and calls, so both must outlive the
// header. The returned list is positional: reordering the members of Fields changes what these
// values mean.
EffectSlotHeader::Fields fields(const QString& name, int index, bool& enabled, Calls& calls, bool compact = false)
{
    return {name,
            index,
            bindTo(enabled),
            false,
            [&calls] { ++calls.toggle; },
            [&calls] { ++calls.up; },
            [&calls] { ++calls.down; },
            true,
            true,
            [&calls] { ++calls.remove; },
            compact};
}

// Opens the slot menu with a click and clicks the entry; an entry that does not react leaves the menu
// open, and Escape closes it.
void choose(EffectSlotHeader& header, QAction* entry)
{
    // Stays false when no menu opens or a different one does, so the check at the end fails
    // instead of the helper passing without having clicked anything.
    bool seen = false;
    // The timer must be set before the click. An instant popup runs its own event loop inside the
    // click, so mouseClick() returns only once the menu has closed, and this lambda runs within
    // that loop. That is also why Escape is needed after a disabled entry, and why capturing the
    // locals by reference works.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = menu == header.menu();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(header.menuButton(), Qt::LeftButton);
    EXPECT_TRUE(seen) << "the click opened the slot menu";
}

// Renders the expected symbol for comparison. The conversion to QImage matters because images
// compare by pixels, while QPixmap has no such comparison.
QImage symbol(const QString& name, int size, const QColor& tint)
{
    return SymbolIcons::icon(name, size, tint).pixmap(size, size).toImage();
}

} // namespace

TEST(EffectSlotHeaderTest, FullAndCompactLayouts)
{
    struct Case {
        bool compact;
        int spacing;
        int lines;
    };
    // Enabled, calls and window are created anew for each layout, and the window is declared last
    // so that the header is destroyed before the variables its callbacks refer to.
    for (const Case c : {Case{false, 7, 2}, Case{true, 4, 1}}) {
        SCOPED_TRACE(c.compact ? "compact" : "full");
        bool enabled = true;
        Calls calls;
        QWidget window;
        auto* header = new EffectSlotHeader(fields(QStringLiteral("Channel EQ"), 0, enabled, calls, c.compact), &window);
        (new QVBoxLayout(&window))->addWidget(header);
        window.resize(260, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        EXPECT_EQ(header->row()->spacing(), c.spacing);
        // isVisibleTo() asks whether the label itself has been hidden within the header, whatever
        // the state of the window.
        EXPECT_EQ(header->numberLabel()->isVisibleTo(header), !c.compact);
        EXPECT_EQ(header->numberLabel()->text(), QStringLiteral("1")) << "index 0 is slot 1";
        EXPECT_EQ(header->chevron()->isVisibleTo(header), !c.compact);
        // The symbol's name is read from a dynamic property, since the drawn icon does not tell
        // which symbol it came from. It is set even in the compact layout, where the chevron is
        // hidden.
        EXPECT_EQ(header->chevron()->property("symbol").toString(), QStringLiteral("chevron.down"));
        // This is the limit, not the lines in use: the full layout allows two, yet the short name
        // fills one in both.
        EXPECT_EQ(header->nameText()->maximumLines(), c.lines);
        EXPECT_EQ(header->nameText()->shownLines(), QStringList{QStringLiteral("Channel EQ")});
        EXPECT_EQ(header->menuButton()->indicatorVisible(), !c.compact);
        EXPECT_EQ(header->menuButton()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(header->menuButton()->popupMode(), QToolButton::InstantPopup);
        // The tooltip names what a click will do, not the current state: an enabled effect offers
        // Bypass, a disabled one Enable.
        EXPECT_EQ(header->switchButton()->toolTip(), QStringLiteral("Bypass Channel EQ"));
        EXPECT_EQ(header->switchButton()->accessibleName(), QStringLiteral("Bypass Channel EQ"));
        EXPECT_EQ(header->nameButton()->toolTip(), QStringLiteral("Edit Channel EQ"));
        EXPECT_EQ(header->menuButton()->toolTip(), QStringLiteral("Channel EQ options"));
        EXPECT_EQ(layoutFaults(window), QStringList());
        saveScreen(window, c.compact ? QStringLiteral("compact") : QStringLiteral("full"));
    }
}

TEST(EffectSlotHeaderTest, TheSwitchWritesTheNegationAndFollowsTheBinding)
{
    bool enabled = true;
    Calls calls;
    EffectSlotHeader header(fields(QStringLiteral("Compressor"), 2, enabled, calls));
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    const QColor accent = AppStyle::colors().accent;
    const QColor secondary = AppStyle::colors().secondaryText;
    EXPECT_EQ(header.numberLabel()->text(), QStringLiteral("3"));
    // The tint is what shows the state: accent while enabled, the secondary text colour while
    // bypassed.
    EXPECT_EQ(header.switchButton()->icon().pixmap(14, 14).toImage(), symbol(QStringLiteral("power"), 14, accent));

    QTest::mouseClick(header.switchButton(), Qt::LeftButton);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(header.switchButton()->toolTip(), QStringLiteral("Enable Compressor"));
    EXPECT_EQ(header.switchButton()->accessibleName(), QStringLiteral("Enable Compressor"));
    EXPECT_EQ(header.switchButton()->icon().pixmap(14, 14).toImage(), symbol(QStringLiteral("power"), 14, secondary));

    // The owner turns it on again elsewhere; the header shows it after a refresh.
    enabled = true;
    // The flag was set directly, so the header has to read its binding again before the tooltip is
    // right.
    header.refresh();
    EXPECT_EQ(header.switchButton()->toolTip(), QStringLiteral("Bypass Compressor"));
    // Two clicks go from on to off and back to on, which holds only if each click negates the
    // current value rather than one remembered earlier.
    QTest::mouseClick(header.switchButton(), Qt::LeftButton);
    QTest::mouseClick(header.switchButton(), Qt::LeftButton);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(calls.toggle + calls.up + calls.down + calls.remove, 0);
}

TEST(EffectSlotHeaderTest, TheNameAndNumberAskForTheEditorAndTheChevronShowsIt)
{
    bool enabled = true;
    Calls calls;
    QWidget window;
    auto* header = new EffectSlotHeader(fields(QStringLiteral("Reverb"), 4, enabled, calls), &window);
    (new QVBoxLayout(&window))->addWidget(header);
    window.resize(240, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Anywhere on the label row: the number, the name and the room after it.
    QAbstractButton* button = header->nameButton();
    // geometry() is relative to a label's parent, and the points are used as positions in the name
    // button, so this counts on the labels sharing the button's coordinates.
    const QPoint number = header->numberLabel()->geometry().center();
    const QPoint name = header->nameText()->geometry().center();
    // Four pixels from the right edge, to land past the end of a short name.
    const QPoint room(button->width() - 4, button->height() / 2);
    for (const QPoint at : {number, name, room})
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    EXPECT_EQ(calls.toggle, 3);
    EXPECT_FALSE(header->fields().expanded) << "the rack decides";

    // Plays the part of the rack: copies the current fields, changes the one flag and hands them
    // back. The three clicks before it changed nothing in the header itself.
    EffectSlotHeader::Fields open = header->fields();
    open.expanded = true;
    header->setFields(open);
    EXPECT_EQ(header->chevron()->property("symbol").toString(), QStringLiteral("chevron.up"));
    // Comparing names would pass for a symbol that cannot be drawn, so the icon is also required
    // to exist.
    EXPECT_FALSE(SymbolIcons::icon(QStringLiteral("chevron.up"), 10).isNull());
    EXPECT_EQ(calls.up + calls.down + calls.remove, 0);
}

TEST(EffectSlotHeaderTest, TheMenuMovesAndRemovesWithinWhatTheRackOffers)
{
    struct Case {
        const char* what;
        bool canUp;
        bool canDown;
    };
    for (const Case c : {Case{"first slot", false, true}, Case{"last slot", true, false},
                         Case{"only slot", false, false}, Case{"middle slot", true, true}}) {
        SCOPED_TRACE(c.what);
        bool enabled = true;
        Calls calls;
        EffectSlotHeader::Fields f = fields(QStringLiteral("Delay"), 1, enabled, calls);
        f.canUp = c.canUp;
        f.canDown = c.canDown;
        QWidget window;
        auto* header = new EffectSlotHeader(f, &window);
        (new QVBoxLayout(&window))->addWidget(header);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QStringList entries;
        // Separators have no text to compare, so a dash takes their place and their position is
        // checked along with the entries.
        for (QAction* action : header->menu()->actions())
            entries.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        EXPECT_EQ(entries, (QStringList{"Move up", "Move down", "—", "Remove effect"}));
        EXPECT_TRUE(header->moveUpAction()->isVisible()) << "shown even when it cannot be used";
        EXPECT_EQ(header->moveUpAction()->isEnabled(), c.canUp);
        EXPECT_EQ(header->moveDownAction()->isEnabled(), c.canDown);

        // A disabled entry ignores the click and its counter stays at 0. The callbacks only count,
        // so the same header can be used for both moves.
        choose(*header, header->moveUpAction());
        choose(*header, header->moveDownAction());
        EXPECT_EQ(calls.up, c.canUp ? 1 : 0);
        EXPECT_EQ(calls.down, c.canDown ? 1 : 0);
        EXPECT_EQ(calls.remove, 0);
    }

    // Removing asks nothing.
    bool enabled = true;
    Calls calls;
    EffectSlotHeader header(fields(QStringLiteral("Delay"), 0, enabled, calls));
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    EXPECT_TRUE(header.removeAction()->property("destructive").toBool());
    choose(header, header.removeAction());
    EXPECT_EQ(calls.remove, 1);
    // The callback has already run and no dialog is waiting, so removal happened without a
    // confirmation.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(calls.toggle + calls.up + calls.down, 0);
}

TEST(EffectSlotHeaderTest, LongNamesWrapToTwoLinesOrOneInTheCompactLayout)
{
    const QString name = QStringLiteral("Multiband Dynamics Processor with Sidechain Filter and Lookahead");
    struct Case {
        bool compact;
        qsizetype lines;
    };
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QList<EffectSlotHeader*> headers;
    bool enabled = false;
    Calls calls;
    // Index 0 in the list is the full header and index 1 the compact one; the loop below relies on
    // this order.
    for (const Case c : {Case{false, 2}, Case{true, 1}}) {
        headers.append(new EffectSlotHeader(fields(name, 11, enabled, calls, c.compact), &window));
        column->addWidget(headers.last());
    }
    window.resize(220, 110);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (qsizetype index = 0; index < headers.size(); ++index) {
        const QStringList lines = headers[index]->nameText()->shownLines();
        ASSERT_EQ(lines.size(), index == 0 ? 2 : 1);
        // The name is too long for either layout, so the last line must end in an ellipsis instead
        // of being clipped.
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
        // Measured with the font the name is drawn in, otherwise the widths could not be compared
        // with the widget's.
        const QFontMetrics metrics(headers[index]->nameText()->font());
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), headers[index]->nameText()->width());
    }
    EXPECT_TRUE(headers[0]->nameText()->shownLines().first().startsWith(QStringLiteral("Multiband")));
    EXPECT_EQ(layoutFaults(window), QStringList());
    saveScreen(window);
}
