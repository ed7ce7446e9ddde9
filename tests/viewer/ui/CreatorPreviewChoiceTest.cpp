#include "viewer/ui/CreatorPreviewChoice.h"

#include "viewer/CreatorPreviewChoiceState.h"
#include "viewer/ui/CreatorPreviewChoiceRow.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using P = CreatorPreviewPresentation;

// A shown sheet that records its callbacks.
class ChoiceSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        sheet = std::make_unique<CreatorPreviewChoice>([this](P presentation) { chosen.append(presentation); },
                                                       [this] { ++cancels; });
        sheet->show();
        QApplication::setActiveWindow(sheet.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    }

    // Where the keyboard goes: the focused control, else the sheet.
    QWidget* keyTarget() const { return sheet->focusWidget() ? sheet->focusWidget() : sheet.get(); }

    void clickRow(P presentation)
    {
        CreatorPreviewChoiceRow* row = sheet->row(presentation);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    }

    QString note() const
    {
        for (QLabel* label : sheet->findChildren<QLabel*>()) {
            if (label->text() == CreatorPreviewChoiceState::note(P::multiformat)
                || label->text() == CreatorPreviewChoiceState::note(P::guided))
                return label->text();
        }
        return {};
    }

    std::unique_ptr<CreatorPreviewChoice> sheet;
    QList<P> chosen;
    int cancels = 0;
};

TEST_F(ChoiceSheet, ReturnAtOnceChoosesMultiplePreviews)
{
    EXPECT_EQ(sheet->state().selection(), P::multiformat);
    EXPECT_TRUE(sheet->row(P::multiformat)->isChecked());
    EXPECT_EQ(sheet->row(P::multiformat)->accessibleDescription(), QStringLiteral("Selected"));
    EXPECT_EQ(note(), QStringLiteral("Each platform has its own framing. You can switch to a single preview later "
                                     "without changing your exports."));
    saveScreen(*sheet);

    QTest::keyClick(keyTarget(), Qt::Key_Return);
    EXPECT_EQ(chosen, QList<P>{P::multiformat});
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ChoiceSheet, GuidedRowThenCreateVideoChoosesGuidedOnce)
{
    clickRow(P::guided);
    EXPECT_EQ(sheet->state().selection(), P::guided);
    EXPECT_TRUE(sheet->row(P::guided)->isChecked());
    EXPECT_FALSE(sheet->row(P::multiformat)->isChecked());
    EXPECT_EQ(sheet->row(P::guided)->accessibleName(), QStringLiteral("Guided canvas"));
    EXPECT_EQ(sheet->row(P::guided)->accessibleDescription(), QStringLiteral("Selected"));
    EXPECT_EQ(sheet->row(P::multiformat)->accessibleDescription(), QString());
    EXPECT_EQ(note(), CreatorPreviewChoiceState::note(P::guided));
    EXPECT_TRUE(chosen.isEmpty()); // a row only selects
    saveScreen(*sheet);

    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    EXPECT_EQ(chosen, QList<P>{P::guided});
    EXPECT_EQ(cancels, 0);
}

TEST_F(ChoiceSheet, RowsSelectExclusivelyAndCanReturn)
{
    clickRow(P::guided);
    clickRow(P::guided);
    EXPECT_EQ(sheet->state().selection(), P::guided);
    EXPECT_TRUE(sheet->row(P::guided)->isChecked());
    clickRow(P::multiformat);
    EXPECT_EQ(sheet->state().selection(), P::multiformat);
    EXPECT_FALSE(sheet->row(P::guided)->isChecked());
    QTest::keyClick(keyTarget(), Qt::Key_Enter);
    EXPECT_EQ(chosen, QList<P>{P::multiformat});
}

TEST_F(ChoiceSheet, EscapeCancelButtonAndClosingOnlyCancel)
{
    clickRow(P::guided);
    QTest::keyClick(keyTarget(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(sheet->isVisible());

    sheet->show();
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancels, 2);

    sheet->show();
    sheet->close();
    EXPECT_EQ(cancels, 3);
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ChoiceSheet, FixedWidthAndEveryTextFits)
{
    EXPECT_EQ(sheet->width(), CreatorPreviewChoice::sheetWidth);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->createButton()->isDefault());

    for (const P presentation : allCases<P>()) {
        clickRow(presentation);
        for (QWidget* child : sheet->findChildren<QWidget*>()) {
            if (!child->isVisible())
                continue;
            EXPECT_TRUE(sheet->rect().contains(child->geometry())) << child->metaObject()->className();
            if (auto* label = qobject_cast<QLabel*>(child)) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            }
            if (auto* row = qobject_cast<CreatorPreviewChoiceRow*>(child)) {
                EXPECT_GE(row->height(), row->heightForWidth(row->width())) << row->text().toStdString();
            }
            if (auto* button = qobject_cast<QPushButton*>(child)) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
            }
        }
    }
    const QRect first = sheet->row(P::multiformat)->geometry();
    const QRect second = sheet->row(P::guided)->geometry();
    EXPECT_FALSE(first.intersects(second));
    EXPECT_EQ(first.width(), CreatorPreviewChoice::sheetWidth - 48);
}

TEST(CreatorPreviewChoice, InEachAppearance)
{
    saveScreenInEachAppearance([] {
        auto sheet = std::make_unique<CreatorPreviewChoice>([](P) {}, [] {});
        sheet->row(P::guided)->click();
        return sheet;
    });
}

} // namespace
