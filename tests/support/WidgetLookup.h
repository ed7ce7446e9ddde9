#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

// The push button below the widget whose title reads as the text ("&&" read as one ampersand), or
// null.
inline QPushButton* buttonNamed(const QWidget& within, const QString& text)
{
    for (QPushButton* button : within.findChildren<QPushButton*>())
        if (QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) == text)
            return button;
    return nullptr;
}

// The widget of the type below `within` with the accessible name, or null.
template <typename T>
T* named(const QWidget& within, const QString& name)
{
    for (T* widget : within.findChildren<T*>())
        if (widget->accessibleName() == name)
            return widget;
    return nullptr;
}
