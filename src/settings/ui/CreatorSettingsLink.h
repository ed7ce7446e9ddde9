#pragma once

#include <QToolButton>

#include <functional>

// The button that opens (or raises) the application's one settings window. The application installs
// what opening means; until then the button does nothing.
class CreatorSettingsLink final : public QToolButton {
    Q_OBJECT
public:
    explicit CreatorSettingsLink(QWidget* parent = nullptr);

    static void setOpener(std::function<void()> open);
    static void openSettings();
};
