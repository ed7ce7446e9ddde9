#pragma once

#include "inspector/ClipInspectorRows.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <utility>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// Small pieces the inspector's pages share.
namespace ClipInspectorParts {

// A vertical stack on `host` without margins and with no alignment of its own, so rows that wrap
// text get the height their width needs.
QVBoxLayout* column(QWidget* host, int spacing);
// A page's headline for outside text, shown plain.
QLabel* headline(QWidget* parent);
// A note under a control: caption text in the secondary colour, wrapped.
QLabel* note(const QString& text, QWidget* parent);
// A small caption-sized button.
QPushButton* smallButton(const QString& text, QWidget* parent);
// A line of two push buttons, left-aligned, without margins; the line is their parent.
std::pair<QPushButton*, QPushButton*> buttonPair(const QString& first, const QString& second, QWidget* parent);
// A row of the title and a picker; the picker is returned, the row is its parent.
QComboBox* picker(const QString& title, QWidget* parent);
// The place a later rack or list fills: empty for now.
QWidget* place(const QString& name, QWidget* parent);
// Shows the choices (keeping the list when unchanged) and picks `current`; `ids` follows the entries.
void showTracks(QComboBox* picker, QList<QUuid>& ids, const QList<ClipInspectorRows::TrackChoice>& choices,
                const QUuid& current);

} // namespace ClipInspectorParts
