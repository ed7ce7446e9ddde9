#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Saves a grab of the widget as build/test-screens/<Suite>-<case>.png, or <Suite>-<case>-<name>.png
// when a name is given, for a reviewer to look at. Returns the file's path; a grab that cannot be
// written fails the test.
QString saveScreen(QWidget& widget, const QString& name = {});

// Builds the view once under the light and once under the dark appearance, each applied to the
// whole application as the application applies it, and saves the grabs named "light" and "dark".
// The dark appearance of the test main stays applied afterwards.
void saveScreenInEachAppearance(const std::function<std::unique_ptr<QWidget>()>& build);
