/*
 * Builds a scrollable column of effect slots from a chain read through a binding, with an add menu
 * beneath, once for video effects and once for audio stages. Each change made from a slot or menu
 * runs through edit(), which writes through the binding and then calls sync(). sync() compares the
 * chain with the one last shown and, if they differ, builds the whole column between begin() and
 * finish(). Edits of listed effects name them by id, so they still hold after a reorder.
 */
#include "timeline/ui/TimelineEffectStrips.h"

#include "timeline/ui/TimelineEffectSlot.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace TimelineEffectChain;

TimelineSlotColumn::TimelineSlotColumn(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Only the slots' buttons are stops of the Tab chain, not the column around them.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    viewport()->setAutoFillBackground(false);
}

QList<TimelineEffectSlot*> TimelineSlotColumn::slotWidgets() const
{
    // Between begin() and finish() the scroll area has no widget, and the list is empty.
    return widget() ? widget()->findChildren<TimelineEffectSlot*>(Qt::FindDirectChildrenOnly)
                    : QList<TimelineEffectSlot*>();
}

QVBoxLayout* TimelineSlotColumn::begin()
{
    if (QWidget* old = takeWidget())
        old->deleteLater();
    // The old button dies with the old column, so the pointer must not outlive this call; it stays
    // null when sync() adds no menu.
    m_add = nullptr;
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 3, 0);
    column->setSpacing(3);
    return column;
}

TimelineEffectSlot* TimelineSlotColumn::addSlot(QVBoxLayout* column, TimelineEffectSlot* slot)
{
    slot->setParent(column->parentWidget());
    column->addWidget(slot);
    return slot;
}

QToolButton* TimelineSlotColumn::addMenu(QVBoxLayout* column, const QString& label, const QString& help)
{
    m_add = new QToolButton(column->parentWidget());
    m_add->setIcon(SymbolIcons::icon(QStringLiteral("plus"), 12));
    m_add->setAccessibleName(label);
    creatorHelp(m_add, help);
    m_add->setPopupMode(QToolButton::InstantPopup);
    m_add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_add->setMinimumHeight(23);
    QColor fill = AppStyle::colors().text;
    QColor outline = fill;
    fill.setAlphaF(0.06);
    outline.setAlphaF(0.18);
    m_add->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 4px; }"
                                        "QToolButton:focus { border: 1px solid %3; }"
                                        "QToolButton::menu-indicator { image: none; width: 0; }")
                             .arg(fill.name(QColor::HexArgb), outline.name(QColor::HexArgb),
                                  AppStyle::colors().accent.name()));
    // Owned by the button and left empty for the caller to fill; InstantPopup opens it as soon as
    // the button is pressed.
    m_add->setMenu(new QMenu(m_add));
    column->addWidget(m_add);
    return m_add;
}

void TimelineSlotColumn::finish(QVBoxLayout* column)
{
    column->addStretch(1);
    // Set only once the layout is filled: QScrollArea needs the layout in place to size and show
    // the content. It also takes ownership of the content, which has no parent before.
    setWidget(column->parentWidget());
}

// ---- video chains ----

TimelineVisualSlots::TimelineVisualSlots(VisualBinding effects, QList<VideoEffectKind> offered,
                                         std::function<void()> open, QWidget* parent)
    : TimelineSlotColumn(parent), m_effects(std::move(effects)), m_offered(addableKinds(offered)), m_open(std::move(open))
{
    // The class is final, so the virtual call from the constructor lands in its own sync(). No
    // track name is set yet, and the add menu starts with the general label.
    sync();
}

void TimelineVisualSlots::setTrackName(const QString& name)
{
    m_trackName = name;
    // Renames the live button directly, since sync() would return early for an unchanged chain. A
    // full chain has no button; the stored name serves the next build.
    if (QToolButton* add = addButton())
        add->setAccessibleName(addLabel());
}

QString TimelineVisualSlots::addLabel() const
{
    return m_trackName.isEmpty() ? tr("Add track effect") : tr("Add effect to %1").arg(m_trackName);
}

void TimelineVisualSlots::edit(const std::function<void()>& change)
{
    // The change runs before this returns, which is why callers may capture their locals by
    // reference.
    change();
    sync();
}

void TimelineVisualSlots::sync()
{
    const VideoVisualEffects chain = m_effects.get();
    // The slots are built again only for another chain: a project write elsewhere keeps them.
    if (m_shown == chain)
        return;
    // Empty until the first sync(), so the first call always builds, even for a default chain.
    m_shown = chain;
    QVBoxLayout* column = begin();
    if (chain.hasLegacyAdjustments()) {
        addSlot(column, new TimelineEffectSlot(tr("Existing adjustments"), chain.legacyEnabled, chain.enabled,
                                               {m_open, [this] { edit([this] { toggleLegacy(m_effects); }); },
                                                [this] { edit([this] { removeLegacy(m_effects); }); }}));
    }
    for (int index = 0; index < chain.effectSlots.size(); ++index) {
        // The reference points into the local copy of the chain, so the handlers below copy the id
        // instead of keeping it.
        const VideoEffectSlot& effect = chain.effectSlots.at(index);
        const QString name = title(effect.kind);
        auto* slot = addSlot(column, new TimelineEffectSlot(
                                         name, effect.enabled, chain.enabled,
                                         {m_open, [this, id = effect.id] { edit([&] { toggle(m_effects, id); }); },
                                          [this, id = effect.id] { edit([&] { removeFirst(m_effects, id); }); }}));
        creatorHelp(slot->nameButton(),
                    tr("Edit %1 in the inspector. Right-click to bypass, reorder or remove.").arg(name));
        // Here the index is kept, not the id; fillSlotMenu() checks it against the chain as it
        // stands when the menu opens.
        slot->fillMenu = [this, index](QMenu& menu) { fillSlotMenu(menu, index); };
    }
    if (canAdd(chain)) {
        QToolButton* add = addMenu(column, addLabel(),
                                   tr("Add an effect to this track. Effects run from top to bottom."));
        for (VideoEffectKind kind : m_offered) {
            add->menu()->addAction(title(kind), this, [this, kind] {
                // The rebuild retires the menu this handler runs from; begin() defers the
                // deletion, so the handler can go on to call m_open.
                edit([&] { TimelineEffectChain::add(m_effects, kind); });
                if (m_open)
                    m_open();
            });
        }
        add->menu()->addAction(tr("Import LUT in inspector…"), this, [this] {
            if (m_open)
                m_open();
        });
    }
    finish(column);
}

void TimelineVisualSlots::fillSlotMenu(QMenu& menu, int index)
{
    const VideoVisualEffects chain = m_effects.get();
    // The chain may have changed since the slot was built, so an index beyond the current end adds
    // no entries and the menu stays empty.
    if (index < 0 || index >= chain.effectSlots.size())
        return;
    const QUuid id = chain.effectSlots.at(index).id;
    menu.addAction(chain.effectSlots.at(index).enabled ? tr("Bypass") : tr("Enable"), this,
                   [this, id] { edit([&] { toggle(m_effects, id); }); });
    // The ends of the chain have nowhere to go: with three slots, index 0 has Move up disabled and
    // index 2 has Move down disabled.
    menu.addAction(tr("Move up"), this, [this, id] { edit([&] { TimelineEffectChain::move(m_effects, id, -1); }); })
        ->setEnabled(index > 0);
    menu.addAction(tr("Move down"), this, [this, id] { edit([&] { TimelineEffectChain::move(m_effects, id, 1); }); })
        ->setEnabled(index < chain.effectSlots.size() - 1);
    menu.addAction(tr("Remove effect"), this, [this, id] { edit([&] { removeAll(m_effects, id); }); });
}

// ---- audio stages ----

TimelineAudioSlots::TimelineAudioSlots(AudioBinding effects, const QString& trackName, std::function<void()> open,
                                       QWidget* parent)
    : TimelineSlotColumn(parent), m_effects(std::move(effects)), m_trackName(trackName), m_open(std::move(open))
{
    // The name is set by the initialiser list, so the first add menu already announces it.
    sync();
}

void TimelineAudioSlots::setTrackName(const QString& name)
{
    m_trackName = name;
    if (QToolButton* add = addButton())
        add->setAccessibleName(addLabel());
}

QString TimelineAudioSlots::addLabel() const
{
    return tr("Add effect to %1").arg(m_trackName);
}

void TimelineAudioSlots::edit(const std::function<void()>& change)
{
    change();
    sync();
}

void TimelineAudioSlots::sync()
{
    const VideoAudioEffects stage = m_effects.get();
    if (m_shown == stage)
        return;
    m_shown = stage;
    QVBoxLayout* column = begin();
    if (cleanupShown(stage)) {
        addSlot(column, new TimelineEffectSlot(tr("Audio cleanup"), stage.filtersEnabled, stage.enabled,
                                               {m_open, [this] { edit([this] { toggleFilters(m_effects); }); },
                                                [this] { edit([this] { removeCleanup(m_effects); }); }}));
    }
    for (int index = 0; index < stage.plugins.size(); ++index) {
        const AudioPluginSlot& plugin = stage.plugins.at(index);
        auto* slot = addSlot(column, new TimelineEffectSlot(
                                         plugin.name, plugin.enabled, stage.enabled,
                                         {m_open, [this, id = plugin.id] { edit([&] { togglePlugin(m_effects, id); }); },
                                          [this, id = plugin.id] { edit([&] { removePlugin(m_effects, id); }); }}));
        slot->fillMenu = [this, index](QMenu& menu) { fillPluginMenu(menu, index); };
    }
    // Added on every build: the audio stage has no counterpart to the canAdd() test of the video
    // column.
    QToolButton* add = addMenu(column, addLabel(),
                               tr("Add an effect to this track. Effects run from top to bottom."));
    // Takes the high-pass value first: Voice cleanup passes 80 and 16000, Telephone 300 and 3400.
    // The menu handlers copy this lambda, as it is a local of sync().
    const auto preset = [this](double highPass, double lowPass) {
        edit([&] { setFilters(m_effects, highPass, lowPass); });
        if (m_open)
            m_open();
    };
    add->menu()->addAction(tr("Voice cleanup"), this, [preset] { preset(80, 16000); });
    add->menu()->addAction(tr("Telephone"), this, [preset] { preset(300, 3400); });
    add->menu()->addAction(tr("Audio plug-in…"), this, [this] {
        if (m_open)
            m_open();
    });
    finish(column);
}

void TimelineAudioSlots::fillPluginMenu(QMenu& menu, int index)
{
    const VideoAudioEffects stage = m_effects.get();
    if (index < 0 || index >= stage.plugins.size())
        return;
    // The id is copied out because the entries run later, when the local stage is gone.
    const QUuid id = stage.plugins.at(index).id;
    menu.addAction(stage.plugins.at(index).enabled ? tr("Bypass") : tr("Enable"), this,
                   [this, id] { edit([&] { togglePlugin(m_effects, id); }); });
    menu.addAction(tr("Remove effect"), this, [this, id] { edit([&] { removePlugin(m_effects, id); }); });
}
