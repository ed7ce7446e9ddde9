#pragma once

#include <QString>

class ArtistSessionBrowser;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// Small pieces the shell's views share.
namespace ArtistShellViews {

// A place for the browser's one web view; an empty area for a browser without one (a stand-in).
QWidget* webView(ArtistSessionBrowser& browser, QWidget* parent);

// A label showing outside or fixed text as plain text, wrapped.
QLabel* plainLabel(const QString& text, QWidget* parent);

// A push button with a symbol before its title (none when symbol is empty).
QPushButton* button(const QString& title, const QString& symbol, QWidget* parent);

// The screen of an area whose own view is not built into the shell: its title and what it holds.
QWidget* placeholder(const QString& title, const QString& sentence, QWidget* parent);

} // namespace ArtistShellViews
