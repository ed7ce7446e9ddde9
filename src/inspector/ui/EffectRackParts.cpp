/*
 * Builds the racks' header and add row and updates them in place. The widgets become children of
 * the owner passed in, while the header's layout is returned without a parent for the caller to
 * insert.
 */
#include "inspector/ui/EffectRackParts.h"

#include "inspector/ui/EmptyEffectSlot.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

namespace EffectRackParts {

Header header(const QString& title, const QString& switchName, QWidget* owner)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, owner);
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    AppStyle::setSecondary(label);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    auto* stageSwitch = new QCheckBox(owner);
    stageSwitch->setAccessibleName(switchName);
    creatorHelp(stageSwitch, switchName);
    layout->addWidget(stageSwitch, 0, Qt::AlignVCenter);
    return {layout, label, stageSwitch};
}

void showSwitch(QCheckBox* stageSwitch, bool enabled)
{
    // setChecked() emits toggled() when the state differs; with signals blocked, a state that is
    // only being shown is not taken for a user's change.
    const QSignalBlocker quiet(stageSwitch);
    stageSwitch->setChecked(enabled);
}

EmptyEffectSlot* addRow(const QString& label, int height, QWidget* owner)
{
    auto* add = new EmptyEffectSlot(label, 1, height, owner);
    creatorHelp(add, label);
    // The menu is a child of the row and starts empty; entries are added through menu().
    add->setMenu(new QMenu(add));
    add->setPopupMode(QToolButton::InstantPopup);
    return add;
}

void showAddRow(EmptyEffectSlot* add, bool shown, int number)
{
    add->setVisible(shown);
    add->setNumber(number);
}

} // namespace EffectRackParts
