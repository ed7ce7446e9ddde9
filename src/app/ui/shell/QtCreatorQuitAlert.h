#pragma once

#include "app/CreatorQuitAlert.h"

#include <QPointer>
#include <QWidget>

// The quit question as a message box over the given window (application-modal without one).
// Escape and closing the box keep editing, as "Keep editing" does.
class QtCreatorQuitAlert final : public CreatorQuitAlert {
public:
    explicit QtCreatorQuitAlert(QWidget* window = nullptr);

    Response run() override;

private:
    QPointer<QWidget> m_window;
};
