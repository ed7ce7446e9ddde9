/*
 * Shows dialogs of several kinds over a window and counts the covers that SheetDimming lays on it.
 * Dimming is switched on once for the suite, and then one test body runs for each SheetCase: show,
 * hide, show again, resize, delete. Events are processed after each of these steps before
 * counting, so work that was posted has been done by then.
 */
#include "ui/SheetDimming.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The covers over the window: what the dimming puts there while a sheet shows.
QList<QWidget*> covers(QWidget& window)
{
    QList<QWidget*> result;
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A cover is known by its traits: a direct child that lets the mouse through, is visible
        // and fills the window. One that failed to follow a resize would no longer match and so
        // would not be counted.
        if (child->testAttribute(Qt::WA_TransparentForMouseEvents) && child->isVisible()
            && child->geometry() == window.rect())
            result.append(child);
    }
    return result;
}

// One kind of dialog. make builds it as a child of the window and returns it already shown, and
// dims says whether the window must get a cover.
struct SheetCase {
    const char* name;
    std::function<QDialog*(QWidget*)> make;
    bool dims;
};

class SheetDimmingEverySheet : public ::testing::TestWithParam<SheetCase> {
protected:
    // Runs once before the first case and not for each one, so every dialog in the suite is
    // created with the dimming already on.
    static void SetUpTestSuite() { SheetDimming::dimEverySheet(); }
};

TEST_P(SheetDimmingEverySheet, WindowModalDialogsDimTheirWindowWhileTheyShow)
{
    QWidget window;
    window.resize(640, 420);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("The window behind the sheet"), &window));
    window.show();

    // The window owns the dialog, and the QPointer turns null once the dialog is deleted.
    QPointer<QDialog> sheet = GetParam().make(&window);
    QApplication::processEvents();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_EQ(covers(window).size(), GetParam().dims ? 1 : 0) << GetParam().name;
    if (GetParam().dims)
        saveScreen(window, QString::fromLatin1(GetParam().name));

    // Shown a second time, the same sheet dims once again, and never twice over.
    sheet->hide();
    QApplication::processEvents();
    // Hiding must remove the cover from view, or the next show could leave two of them.
    EXPECT_TRUE(covers(window).isEmpty()) << GetParam().name;
    sheet->show();
    QApplication::processEvents();
    EXPECT_EQ(covers(window).size(), GetParam().dims ? 1 : 0) << GetParam().name;

    // A window resized meanwhile stays covered whole; a sheet that goes takes its cover along.
    window.resize(800, 500);
    QApplication::processEvents();
    // The window grew from 640 by 420 to 800 by 500, so a cover that kept its old size would give
    // 0 here.
    EXPECT_EQ(covers(window).size(), GetParam().dims ? 1 : 0) << GetParam().name;
    // The sheet is deleted while it is still showing, so its cover has to go without a call to
    // hide first.
    delete sheet.data();
    QApplication::processEvents();
    EXPECT_TRUE(covers(window).isEmpty()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SheetDimmingEverySheet,
    ::testing::Values(
        SheetCase{"sheet",
                  [](QWidget* window) {
                      auto* dialog = new QDialog(window);
                      dialog->setWindowTitle(QStringLiteral("A sheet"));
                      // open() makes the dialog window modal by itself, so no modality is set
                      // here, unlike in the next two cases.
                      dialog->open();
                      return dialog;
                  },
                  true},
        SheetCase{"alert",
                  [](QWidget* window) {
                      auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("An alert"),
                                                  QStringLiteral("Something needs your answer."), QMessageBox::Ok,
                                                  window);
                      box->setWindowModality(Qt::WindowModal);
                      box->show();
                      return box;
                  },
                  true},
        SheetCase{"explicitlyAttached",
                  [](QWidget* window) {
                      auto* dialog = new QDialog(window);
                      // This dialog is attached by hand while the dimming of every sheet is on as
                      // well. The expected count is still one cover, so the two ways must not add
                      // up.
                      SheetDimming::attach(dialog);
                      dialog->setWindowModality(Qt::WindowModal);
                      dialog->show();
                      return dialog;
                  },
                  true},
        SheetCase{"applicationModal",
                  [](QWidget* window) {
                      auto* dialog = new QDialog(window);
                      // Blocks the whole application and not just its window, so it does not count
                      // as a sheet and gets no cover.
                      dialog->setWindowModality(Qt::ApplicationModal);
                      dialog->show();
                      return dialog;
                  },
                  false},
        SheetCase{"modeless",
                  [](QWidget* window) {
                      // Left without any modality: the window behind stays usable and must not be
                      // dimmed.
                      auto* dialog = new QDialog(window);
                      dialog->show();
                      return dialog;
                  },
                  false}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

} // namespace
