#pragma once

#include "ui/AppStyle.h"

#include <QString>

#include <functional>

class QCloseEvent;
class QColor;
class QLabel;
class QMessageBox;
class QWidget;

// Pieces the planner's editor sheets share. The sheets cannot be dismissed interactively: closing
// the window does nothing and Escape runs their own Cancel.
namespace ContentSheet {

// A label showing the symbol at `size` pixels in the colour; empty for an unknown symbol.
QLabel* symbol(const QString& name, int size, const QColor& tint, QWidget* parent);
void setSymbol(QLabel* label, const QString& name, int size, const QColor& tint);
// Callout text in red for a store's refusal, hidden until it has text.
QLabel* errorLabel(QWidget* parent);
void showError(QLabel* label, const QString& message);

// The window-modal question "title" with "Discard changes" and "Keep editing"; opened, deleted on
// close. Runs `discard` or `keep` with the answer.
QMessageBox* askToDiscard(QWidget* sheet, const QString& title, const std::function<void()>& discard,
                          const std::function<void()>& keep);

// Refuses a request to close the window; the sheet ends only through QDialog::done().
void refuseClose(QCloseEvent* event);

} // namespace ContentSheet
