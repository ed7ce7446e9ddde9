#pragma once

class QWidget;

// The timeline's keyboard focus is shown by its own badge: the focused widget draws no system
// focus ring.
struct TimelineFocusAppearance {
    static void apply(QWidget* widget);
};
