/*
 * Opens the editor's action sheets and mixer parts as real windows and checks their rules, sizes
 * and keyboard behaviour. The speed sheet is wired to a small state struct through callbacks:
 * typing or a preset writes the percent, the sheet asks back whether Apply is allowed and what the
 * new duration is, and Return applies and closes. The remaining tests cover the frames of two
 * other sheets, the order and scrolling of the mixer, the data a drag carries, and how assistive
 * tools see the speed sheet.
 */
#include "editor/ui/EditorActionSheets.h"

#include "support/LayoutFaults.h"
#include "support/AccessibilityAudit.h"
#include "support/ScreenGrab.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The session's Apply rule, held here as the session holds it.
struct SpeedState {
    double percent = 100;
    // Counts calls instead of keeping a flag, so that applying twice would show as well.
    int applied = 0;
    bool ripple = true;
    // Both ends are allowed: 10 and 800 pass, 9.99 and 800.01 do not. NaN and infinity are refused
    // too.
    bool enabled() const { return std::isfinite(percent) && percent >= 10 && percent <= 800; }
    // A 4 s source span.
    QString duration() const
    {
        // Speed divides the span: 200 % gives 4 / 2 = 2.00 seconds, 50 % gives 4 / 0.5 = 8.00.
        // Outside the rule the text is empty, which also keeps a percent of 0 out of the division.
        return enabled() ? QStringLiteral("New duration: ") + QString::asprintf("%.2f", 4 / (percent / 100)) +
                               QStringLiteral(" seconds")
                         : QString();
    }
};

// The callbacks hold the state by reference, so it must outlive the dialog. Each test declares the
// state first and the dialog second, and so destroys them in the right order. The dialog has no
// parent; the caller owns it.
QDialog* speedSheet(SpeedState& state)
{
    ClipSpeedContent::Actions actions;
    // The percent goes in as a starting value only; later changes come back through setPercent,
    // while the ripple choice is asked for through a callback.
    actions.percent = state.percent;
    actions.setPercent = [&](double value) { state.percent = value; };
    actions.applyEnabled = [&] { return state.enabled(); };
    actions.apply = [&] { ++state.applied; };
    actions.ripple = [&] { return state.ripple; };
    actions.setRipple = [&](bool on) { state.ripple = on; };
    actions.newDuration = [&] { return state.duration(); };
    auto* content = new ClipSpeedContent(std::move(actions));
    QDialog* dialog = EditorActionSheets::make(EditorActionSheets::Kind::speed, content, nullptr);
    // The content only asks to be closed. Without this connection Return would apply and leave the
    // dialog open.
    QObject::connect(content, &ClipSpeedContent::closeRequested, dialog, &QDialog::accept);
    return dialog;
}

// Builds a stand-alone channel column. The fixed width of 110 and the fader's least height of 160
// are what make the mixer test overflow in both directions.
QWidget* strip(const QString& name, bool video, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setFixedWidth(110);
    auto* stack = new QVBoxLayout(column);
    stack->addWidget(new MixerChannelHeader(name, video, column));
    stack->addWidget(new MixerDragHandle(QUuid::createUuid(), name, column), 0, Qt::AlignHCenter);
    auto* fader = new QLabel(QStringLiteral("0.0 dB"), column);
    fader->setMinimumHeight(160);
    stack->addWidget(fader);
    return column;
}

} // namespace

TEST(EditorActionSheets, SpeedApplyFollowsTheRuleAndClosesOnReturn)
{
    SpeedState state;
    std::unique_ptr<QDialog> dialog(speedSheet(state));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_EQ(dialog->width(), 460);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    auto* content = dialog->findChild<ClipSpeedContent*>();
    ASSERT_NE(content, nullptr);

    // Values just outside and exactly on each limit. The refused 800.01 must stay last, because
    // the Return check below relies on it still being in the field.
    const QList<std::pair<QString, bool>> cases{{"9.99", false}, {"10", true}, {"800", true}, {"800.01", false}};
    for (const auto& [text, enabled] : cases) {
        // keyClicks types into what is already there, so the field is emptied first.
        content->field()->clear();
        QTest::keyClicks(content->field(), text);
        EXPECT_EQ(content->applyButton()->isEnabled(), enabled) << text.toStdString();
    }
    QTest::keyClick(content->field(), Qt::Key_Return);
    EXPECT_EQ(state.applied, 0) << "Return does nothing while Apply is disabled";
    EXPECT_TRUE(dialog->isVisible());

    content->field()->clear();
    QTest::keyClicks(content->field(), QStringLiteral("250"));
    saveScreen(*dialog);
    QTest::keyClick(content->field(), Qt::Key_Return);
    // One Return does three things in order of interest here: it applies once, leaves the typed
    // 250 in the state and closes the sheet.
    EXPECT_EQ(state.applied, 1);
    EXPECT_DOUBLE_EQ(state.percent, 250);
    EXPECT_FALSE(dialog->isVisible());
}

TEST(EditorActionSheets, SpeedPresetsChangeOnlyTheFieldAndTheDurationFollows)
{
    SpeedState state;
    // Neither value is the struct's default, so an unticked toggle shows that the sheet read the
    // state.
    state.percent = 150;
    state.ripple = false;
    std::unique_ptr<QDialog> dialog(speedSheet(state));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    auto* content = dialog->findChild<ClipSpeedContent*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->field()->placeholderText(), QStringLiteral("Percent"));
    EXPECT_EQ(content->field()->width(), 100);
    EXPECT_FALSE(content->rippleToggle()->isChecked()) << "the last choice";
    EXPECT_EQ(content->rippleToggle()->text(), QStringLiteral("Ripple following clips"));

    QStringList titles;
    for (QPushButton* preset : content->presetButtons())
        titles << preset->text();
    EXPECT_EQ(titles, (QStringList{"25%", "50%", "100%", "200%", "400%"}));
    // Index 3 is the 200% button in the list just checked, and index 1 further down is 50%.
    QTest::mouseClick(content->presetButtons()[3], Qt::LeftButton);
    EXPECT_EQ(state.percent, 200);
    EXPECT_EQ(content->field()->text(), QStringLiteral("200"));
    EXPECT_EQ(content->newDurationLabel()->text(), QStringLiteral("New duration: 2.00 seconds"));
    EXPECT_EQ(state.applied, 0) << "a preset applies nothing";
    QTest::mouseClick(content->presetButtons()[1], Qt::LeftButton);
    // The label follows a second preset as well: 4 s at half speed last 8 s.
    EXPECT_EQ(content->newDurationLabel()->text(), QStringLiteral("New duration: 8.00 seconds"));

    content->field()->clear();
    // 900 is above 800, so the state returns an empty duration; the label must hide and Apply must
    // go off together.
    QTest::keyClicks(content->field(), QStringLiteral("900"));
    EXPECT_FALSE(content->newDurationLabel()->isVisible());
    EXPECT_FALSE(content->applyButton()->isEnabled());

    // Clicks 8 px in from the left at mid-height, on the indicator's side. The centre of a
    // stretched check box can lie beyond its text, where a click does not toggle it.
    QTest::mouseClick(content->rippleToggle(), Qt::LeftButton, {}, QPoint(8, content->rippleToggle()->height() / 2));
    EXPECT_TRUE(state.ripple);
    content->field()->clear();
    QTest::keyClicks(content->field(), QStringLiteral("400"));
    // 400 is valid again, so the label returns, and the layout check below runs with every row
    // showing.
    EXPECT_TRUE(content->newDurationLabel()->isVisible());
    EXPECT_EQ(layoutFaults(*dialog), QStringList());
    saveScreen(*dialog);
}

TEST(EditorActionSheets, EscapeCancelsTheSpeedSheet)
{
    SpeedState state;
    std::unique_ptr<QDialog> dialog(speedSheet(state));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Sent to the dialog itself, not the field. Closing this way must not count as applying.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(state.applied, 0);
}

TEST(EditorActionSheets, MediaAndVoiceoverSheetsHaveTheirFrames)
{
    // The numbers are width, height and spacing. A height of 0 means that this sheet has no set
    // height to check.
    const QList<std::tuple<EditorActionSheets::Kind, QString, int, int, int>> cases{
        {EditorActionSheets::Kind::media, "media", 620, 450, 14},
        {EditorActionSheets::Kind::voiceover, "voiceover", 600, 0, 16},
    };
    for (const auto& [kind, name, width, height, spacing] : cases) {
        auto* content = new QWidget;
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(new QLabel(name == "media" ? QStringLiteral("Media") : QStringLiteral("Record voiceover")));
        stack->addWidget(new QLabel(QStringLiteral("Content")));
        std::unique_ptr<QDialog> dialog(EditorActionSheets::make(kind, content, nullptr));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(dialog->width(), width) << name.toStdString();
        if (height) {
            EXPECT_EQ(dialog->height(), height) << name.toStdString();
        }
        EXPECT_EQ(dialog->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
        EXPECT_EQ(dialog->layout()->spacing(), spacing);
        // The test never sets a spacing on this stack, so 14 or 16 can only have come from make,
        // which must reach the content's own layout as well as the dialog's.
        EXPECT_EQ(stack->spacing(), spacing);
        saveScreen(*dialog, name);
    }
}

TEST(EditorActionSheets, MixerShowsTheMasterFirstAndScrollsBothWays)
{
    MixerLayout mixer;
    // Deliberately too small: five strips of 110 need at least 550 px across against 420, and a
    // 160 px fader with its header and handle does not fit in the height left over.
    mixer.resize(420, 200);
    for (int i = 1; i <= 4; ++i)
        mixer.addChannelStrip(strip(QStringLiteral("Track %1").arg(i), i % 2 == 1, nullptr));
    // Added after the four channels, so being first on screen must come from the mixer's placement
    // and not from the order of the calls.
    mixer.setMasterStrip(strip(QStringLiteral("Master"), false, nullptr));
    mixer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mixer));
    const auto headers = mixer.widget()->findChildren<MixerChannelHeader*>();
    ASSERT_EQ(headers.size(), 5);
    // findChildren returns object-tree order, which need not match the screen, so the headers are
    // sorted by their x within the window.
    QList<MixerChannelHeader*> byX = headers;
    std::sort(byX.begin(), byX.end(),
              [](auto* a, auto* b) { return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x(); });
    EXPECT_EQ(byX.first()->text(), QStringLiteral("Master"));
    // Tracks 1 and 3 are video, tracks 2 and 4 and the master are not; both kinds must have an
    // icon.
    for (MixerChannelHeader* header : headers)
        EXPECT_FALSE(header->icon().isNull()) << header->text().toStdString();
    EXPECT_GT(mixer.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(mixer.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(mixer.widget()->layout()->contentsMargins(), QMargins(8, 0, 8, 6));
    saveScreen(mixer);
}

TEST(EditorActionSheets, DragHandleCarriesTheTrackAndACard)
{
    const QUuid track = QUuid::createUuid();
    MixerDragHandle handle(track, QStringLiteral("Voice"));
    EXPECT_EQ(handle.toolTip(), QStringLiteral("Drag left or right to reorder this channel and its timeline track"));
    // payload hands over a bare pointer, and here the test takes ownership of it.
    std::unique_ptr<QMimeData> data(MixerDragHandle::payload(track));
    // Only the identifier is put in capitals; the prefix stays in small letters. A reader of the
    // drag has to match this text exactly.
    EXPECT_EQ(data->text(), "vellumtide-mixer-track:" + track.toString(QUuid::WithoutBraces).toUpper());
    const QPixmap card = MixerDragHandle::card(QStringLiteral("Voice"), handle.palette(), 2);
    // Compared in device-independent units: a pixmap with a pixel ratio of 2 has 280 real pixels
    // across and still measures 140.
    EXPECT_EQ(card.deviceIndependentSize().width(), 140);
    QLabel shown;
    shown.setPixmap(card);
    // The grey ground and the padding let the card's edges be seen in the saved picture.
    shown.setStyleSheet(QStringLiteral("background: #808080; padding: 8px"));
    shown.adjustSize();
    saveScreen(shown, QStringLiteral("card"));
}

// A screen reader hears the speed sheet by its title and every control by name; the keyboard
// reaches them all.
TEST(EditorActionSheets, TheSpeedSheetIsNamedAndEveryControlIsHeardAndReached)
{
    SpeedState state;
    std::unique_ptr<QDialog> dialog(speedSheet(state));
    dialog->show();
    // Being exposed is not enough in this test: keyboard focus needs an active window, so it
    // activates the dialog and waits for that.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(dialog.get());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Dialog);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Clip speed"));
    // The audit returns its faults as text, joined by line breaks on failure so that one run lists
    // them all.
    const QStringList faults =
        AccessibilityAudit::audit(*dialog, QStringLiteral("speed sheet"), {QStringLiteral("Speed percent")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
