#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>
#include <QTest>

// The options of a picker, in order.
inline QStringList items(const QComboBox* picker)
{
    QStringList texts;
    for (int index = 0; index < picker->count(); ++index)
        texts.append(picker->itemText(index));
    return texts;
}

// Picks the item as the keyboard does; picking the shown item again activates it once more.
inline void choose(QComboBox* picker, const QString& text)
{
    const int target = picker->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    if (target == picker->currentIndex()) {
        emit picker->activated(target);
        return;
    }
    // One key step onto the target, so that exactly one choice is made.
    const bool down = picker->currentIndex() < target;
    {
        const QSignalBlocker quiet(picker);
        picker->setCurrentIndex(down ? target - 1 : target + 1);
    }
    picker->setFocus();
    QTest::keyClick(picker, down ? Qt::Key_Down : Qt::Key_Up);
}
