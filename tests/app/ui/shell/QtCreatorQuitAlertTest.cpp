/*
 * Runs the quit alert over a visible main window once for each way of answering it, and checks the
 * response that comes back. The call that shows the alert blocks until it is answered, so a
 * polling timer started beforehand finds the open message box, copies its texts, buttons and
 * parent into locals, and then answers it. The copies are compared once the call has returned.
 * Only the click on "Quit without saving" may give the quitting response.
 */
#include "app/ui/shell/QtCreatorQuitAlert.h"

#include "support/ScreenGrab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Response = CreatorQuitAlert::Response;

struct AlertCase {
    const char* name;
    // Has to get the box closed: the poll calls it only once, and run() waits until the box is
    // answered.
    std::function<void(QMessageBox&)> answer;
    Response response;
};

void PrintTo(const AlertCase& each, std::ostream* out)
{
    *out << each.name;
}

QAbstractButton* buttonTitled(QMessageBox& box, const QString& title)
{
    // Compares the whole title and gives null when no button has it.
    for (QAbstractButton* each : box.buttons()) {
        if (each->text() == title)
            return each;
    }
    return nullptr;
}

class QtCreatorQuitAlertTest : public ::testing::TestWithParam<AlertCase> {};

TEST_P(QtCreatorQuitAlertTest, OnlyQuitWithoutSavingQuits)
{
    QMainWindow window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QString text;
    QString informative;
    QStringList buttons;
    QString defaultButton;
    QWidget* parent = nullptr;
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer keeps firing every 10 ms, so this skips ticks before the box is up and those
        // after it was answered.
        if (answered || !box || !box->isVisible())
            return;
        answered = true;
        // Everything is read before the answer, because the box may be gone afterwards.
        text = box->text();
        informative = box->informativeText();
        for (QAbstractButton* each : box->buttons())
            buttons.append(each->text());
        // Without a default button this stays empty, so the comparison below fails instead of a
        // null pointer being read.
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        parent = box->parentWidget();
        saveScreen(*box);
        GetParam().answer(*box);
    });
    poll.start();

    QtCreatorQuitAlert alert(&window);
    EXPECT_EQ(alert.run(), GetParam().response);
    EXPECT_TRUE(answered);
    EXPECT_EQ(text, QStringLiteral("Some creation changes have not been saved"));
    EXPECT_EQ(informative, QStringLiteral("Open the creation and retry saving, or save it as a new creation. Quitting "
                                          "now loses those unsaved changes; previously saved projects remain intact."));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Keep editing"), QStringLiteral("Quit without saving")}));
    EXPECT_EQ(defaultButton, QStringLiteral("Keep editing"));
    EXPECT_EQ(parent, &window);
}

INSTANTIATE_TEST_SUITE_P(
    Responses, QtCreatorQuitAlertTest,
    ::testing::Values(
        AlertCase{"keepEditing",
                  [](QMessageBox& box) { QTest::mouseClick(buttonTitled(box, QStringLiteral("Keep editing")), Qt::LeftButton); },
                  Response::keepEditing},
        AlertCase{"quitWithoutSaving",
                  [](QMessageBox& box) {
                      QTest::mouseClick(buttonTitled(box, QStringLiteral("Quit without saving")), Qt::LeftButton);
                  },
                  Response::quitWithoutSaving},
        AlertCase{"returnKey", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, Response::keepEditing},
        AlertCase{"escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, Response::keepEditing},
        AlertCase{"windowClosed", [](QMessageBox& box) { box.close(); }, Response::keepEditing}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
