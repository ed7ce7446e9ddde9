#include "EditorWindowFixture.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EditorWindowKeys : public EditorWindowFixture {};

TEST_F(EditorWindowKeys, ToolKeysChooseTheSessionsTool)
{
    open(contentDesign());
    view->resize(1200, 820);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_NE(qobject_cast<EditorToolKeys*>(view->keyMonitor()), nullptr);

    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
    QTest::keyClick(focus, Qt::Key_B);
    EXPECT_EQ(session().tool(), EditorTool::blade);
    QTest::keyClick(focus, Qt::Key_T);
    EXPECT_EQ(session().tool(), EditorTool::blade);
    QTest::keyClick(focus, Qt::Key_A);
    EXPECT_EQ(session().tool(), EditorTool::select);
}

} // namespace
