#pragma once

#include "inspector/ui/EffectSlotHeader.h"

#include "support/WidgetLookup.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// An inspector-wide column for a rack, as the pages place it.
struct RackColumn {
    RackColumn() { layout->setContentsMargins(14, 14, 14, 14); }

    // Adds the rack above a stretch and shows the window at the size.
    void place(QWidget* rack, int width, int height)
    {
        layout->addWidget(rack);
        layout->addStretch(1);
        window->resize(width, height);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QVBoxLayout* layout = new QVBoxLayout(window.get());
};

// Opens the slot header's menu with a click and clicks the entry.
inline void chooseInMenu(EffectSlotHeader& header, QAction* entry)
{
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        if (menu->isVisible())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(header.menuButton(), Qt::LeftButton);
    QApplication::processEvents();
}

inline bool shows(const QWidget* widget)
{
    return widget && widget->isVisible();
}
