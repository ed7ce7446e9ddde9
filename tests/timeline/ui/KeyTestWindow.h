#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "support/EventLoopWait.h"

#include <gtest/gtest.h>

// A focusable area that records the key presses that reach it and lets them go on to its window.
class KeyTarget : public QWidget {
public:
    KeyTarget() { setFocusPolicy(Qt::StrongFocus); }
    QList<int> received;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        static const QList<int> modifierKeys{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta};
        if (!modifierKeys.contains(event->key()))
            received.append(event->key());
        event->ignore();
    }
};

// A window of an editor: an area the monitors attach to, a second focusable area and the text inputs
// whose typing must reach no key action. Shown and active.
class KeyTestWindow : public QWidget {
public:
    KeyTestWindow()
    {
        resize(420, 320);
        auto* column = new QVBoxLayout(this);
        area = new KeyTarget;
        area->setMinimumHeight(80);
        other = new KeyTarget;
        other->setMinimumHeight(30);
        lineEdit = new QLineEdit;
        spinBox = new QSpinBox;
        plainText = new QPlainTextEdit;
        editableCombo = new QComboBox;
        editableCombo->setEditable(true);
        fixedCombo = new QComboBox;
        fixedCombo->addItems({QStringLiteral("One"), QStringLiteral("Two")});
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 10);
        button = new QPushButton(QStringLiteral("Import footage…"));
        QObject::connect(button, &QPushButton::clicked, [this] { ++pressed; });
        for (QWidget* part : std::initializer_list<QWidget*>{area, other, lineEdit, spinBox, plainText, editableCombo,
                                                             fixedCombo, slider, button})
            column->addWidget(part);
    }

    // Shows and activates the window with the area focused.
    void open()
    {
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
        area->setFocus();
        ASSERT_TRUE(waitUntil([this] { return QApplication::focusWidget() == area; }));
    }

    // A key press as the window system delivers it: to the focus widget.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    // A repeat of a held key.
    static void repeat(int key, const QString& text)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    KeyTarget* area = nullptr;
    KeyTarget* other = nullptr;
    QLineEdit* lineEdit = nullptr;
    QSpinBox* spinBox = nullptr;
    QPlainTextEdit* plainText = nullptr;
    QComboBox* editableCombo = nullptr;
    QComboBox* fixedCombo = nullptr;
    QSlider* slider = nullptr;
    QPushButton* button = nullptr;
    int pressed = 0; // clicks of the button
};
