#pragma once

#include "timeline/TimelineEffectChain.h"

#include <QScrollArea>

#include <functional>
#include <optional>
#include <memory>

class QMenu;
class QToolButton;
class QVBoxLayout;
class TimelineEffectSlot;

// A track header's column of effect slots above its add menu, in a vertical scroll area. It keeps
// no state: every edit writes through the binding and the column is built again from the chain.
class TimelineSlotColumn : public QScrollArea {
    Q_OBJECT
public:
    QList<TimelineEffectSlot*> slotWidgets() const;
    // None while the chain is full.
    QToolButton* addButton() const { return m_add; }
    // Builds the column again from the chain.
    virtual void sync() = 0;

protected:
    explicit TimelineSlotColumn(QWidget* parent);
    // Starts a new column; the old one goes once control returns to the event loop, so a slot may
    // rebuild the column from its own click.
    QVBoxLayout* begin();
    TimelineEffectSlot* addSlot(QVBoxLayout* column, TimelineEffectSlot* slot);
    QToolButton* addMenu(QVBoxLayout* column, const QString& label, const QString& help);
    void finish(QVBoxLayout* column);

private:
    QToolButton* m_add = nullptr;
};

// The video effect chain of a video track, title lane or the graphics row.
class TimelineVisualSlots final : public TimelineSlotColumn {
    Q_OBJECT
public:
    // offered: the kinds the add menu may offer (the LUT never is).
    TimelineVisualSlots(TimelineEffectChain::VisualBinding effects, QList<VideoEffectKind> offered,
                        std::function<void()> open, QWidget* parent = nullptr);

    void sync() override;
    // The right-click menu of the slot at the index of the chain's slots.
    void fillSlotMenu(QMenu& menu, int index);
    // The track's name as the add menu announces it; none: "Add track effect".
    void setTrackName(const QString& name);

private:
    void edit(const std::function<void()>& change);
    QString addLabel() const;

    TimelineEffectChain::VisualBinding m_effects;
    QString m_trackName;
    QList<VideoEffectKind> m_offered;
    std::function<void()> m_open;
    std::optional<VideoVisualEffects> m_shown; // the chain the slots were last built for
};

// The audio stage of an audio track: the cleanup filters and the plug-in slots.
class TimelineAudioSlots final : public TimelineSlotColumn {
    Q_OBJECT
public:
    TimelineAudioSlots(TimelineEffectChain::AudioBinding effects, const QString& trackName,
                       std::function<void()> open, QWidget* parent = nullptr);

    void sync() override;
    void fillPluginMenu(QMenu& menu, int index);
    // The track's name as the add menu shows it.
    void setTrackName(const QString& name);

private:
    void edit(const std::function<void()>& change);
    QString addLabel() const;

    TimelineEffectChain::AudioBinding m_effects;
    QString m_trackName;
    std::function<void()> m_open;
    std::optional<VideoAudioEffects> m_shown; // the stage the slots were last built for
};
