#pragma once

class QVBoxLayout;
class QWidget;

// A leading-aligned vertical stack on the widget at one padding on every side.
QVBoxLayout* inspectorStack(QWidget* host, int padding, int spacing);
