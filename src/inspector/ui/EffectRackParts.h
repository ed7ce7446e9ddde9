#pragma once

#include "inspector/ui/EffectSlotHeader.h"

#include <QUuid>

#include <optional>

class EmptyEffectSlot;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QString;
class QWidget;

// The parts the effect racks build alike around their own rows and boxes.
namespace EffectRackParts {

// The header row: the caption title leading, the stage's switch trailing.
struct Header {
    QHBoxLayout* layout;
    QLabel* title;
    QCheckBox* stageSwitch;
};
Header header(const QString& title, const QString& switchName, QWidget* owner);

// Shows the stage's state on its switch without sending a change back.
void showSwitch(QCheckBox* stageSwitch, bool enabled);

// The add row: an empty slot with its help that opens its menu (`menu()`) at once.
EmptyEffectSlot* addRow(const QString& label, int height, QWidget* owner);
void showAddRow(EmptyEffectSlot* add, bool shown, int number);

// A slot header's fields that its place in the rack decides: its number, whether its panel is
// open, and its moves and removal through the rack's state.
template <typename State>
EffectSlotHeader::Fields placedFields(State* state, const QUuid& id, qsizetype index, qsizetype count,
                                      const std::optional<QUuid>& expanded)
{
    EffectSlotHeader::Fields fields;
    fields.index = int(index);
    fields.expanded = expanded == id;
    fields.toggle = [state, id] { state->toggle(id); };
    fields.up = [state, id] { state->move(id, -1); };
    fields.down = [state, id] { state->move(id, +1); };
    fields.canUp = index > 0;
    fields.canDown = index < count - 1;
    fields.remove = [state, id] { state->remove(id); };
    return fields;
}

} // namespace EffectRackParts
