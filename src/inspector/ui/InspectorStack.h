#pragma once

#include <Qt>

class QVBoxLayout;
class QWidget;

// A vertical stack on the widget at one padding on every side, top-aligned; leading-aligned too
// unless its rows are to take the whole width.
QVBoxLayout* inspectorStack(QWidget* host, int padding, int spacing,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
