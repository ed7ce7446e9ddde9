#pragma once

#include "pluginrecords/AudioPluginDescriptor.h"
#include "pluginrecords/AudioPluginSlot.h"

#include "model/VideoAudioEffects.h"

#include "base/EditorBinding.h"
#include "base/UuidSource.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The rack of one audio effect stage: its master switch, cleanup filters and plug-in slots, edited
// through a binding to the stage, plus the rack's own view state (the open panels and the finder's
// list and search). Every edit reads the stage, changes it and writes it back whole; the view state
// is never stored in the project. changed() follows every change of the view state and every edit.
// The finder's list is taken off this thread: the finder opens at once and fills when it arrives.
class AudioEffectRackState final : public QObject {
    Q_OBJECT
public:
    using Catalogue = std::function<QList<AudioPluginDescriptor>()>;
    using Unreadable = std::function<QStringList()>;

    // The add menu is offered while the stage holds at most this many slots.
    static constexpr int addableBelow = VideoAudioEffects::maximumPlugins - 1;

    AudioEffectRackState(EditorBinding<VideoAudioEffects> effects, bool compact = false, QObject* parent = nullptr);

    // The installed effects the finder lists; the catalogue's discovery by default. Called on a
    // pool thread, never on this object's own.
    // A catalogue set here comes with no sentences of unreadable plug-ins unless setUnreadable follows.
    void setCatalogue(Catalogue catalogue)
    {
        m_catalogue = std::move(catalogue);
        m_unreadableSource = {};
    }
    // The sentences of the plug-ins the catalogue could not read, asked right after its listing on
    // the same pool thread; the catalogue's by default.
    void setUnreadable(Unreadable unreadable) { m_unreadableSource = std::move(unreadable); }
    // The ids of new slots; the system's by default. Must outlive the state.
    void setUuidSource(UuidSource& uuids) { m_uuids = &uuids; }

    VideoAudioEffects effects() const { return m_effects.value(); }
    bool compact() const { return m_compact; }
    // "AUDIO FX", or "INSERTS" in the compact layout.
    QString title() const;

    // ---- view state ----
    std::optional<QUuid> expanded() const { return m_expanded; }
    bool filtersOpen() const { return m_filtersOpen; }
    // The last snapshot of the installed effects; empty while one is being taken.
    const QList<AudioPluginDescriptor>& available() const { return m_available; }
    // With the snapshot: one sentence for each plug-in bundle that could not be read.
    const QStringList& unreadable() const { return m_unreadable; }
    // True from opening the finder until its snapshot arrives.
    bool finding() const { return m_finding; }
    bool pluginPicker() const { return m_pluginPicker; }
    QString search() const { return m_search; }
    void setFiltersOpen(bool open);
    void setPluginPicker(bool open);
    void setSearch(const QString& search);

    // ---- stage ----
    void setStageEnabled(bool enabled);
    // The chip shows while a cut-off is away from its open end, whatever the filters' switch says.
    bool cleanupShown() const;
    void openCleanup() { setFiltersOpen(true); }
    EditorBinding<bool> filtersEnabled();
    EditorBinding<double> highPassHz();
    EditorBinding<double> lowPassHz();
    // Both cut-offs to their open ends (two writes; the switch keeps its value), then the panel closes.
    void removeCleanup();

    // ---- slots ----
    // The slot with the id; a disabled "Removed effect" placeholder once there is none, whose
    // writes are dropped.
    EditorBinding<AudioPluginSlot> plugin(const QUuid& id);
    static AudioPluginSlot removedPlaceholder(const QUuid& id);
    // Swaps the slot with its neighbour `step` places away; nothing past either end.
    void move(const QUuid& id, int step);
    // Removes every slot with the id in one write; the open panel's id stays as it is.
    void remove(const QUuid& id);
    // Opens the slot's panel (closing any other).
    void toggle(const QUuid& id);
    // The slot panel's flag: true while it is the open one. False closes it only while it still is;
    // true does nothing.
    EditorBinding<bool> slotPanel(const QUuid& id);

    // ---- add menu ----
    bool showsAddMenu() const;
    int addNumber() const;
    // "Add audio effect, slot N".
    QString addAccessibleName() const;
    // The filters on at 80 Hz and 16,000 Hz and the stage on, four writes; then the cleanup panel.
    void voiceCleanup();
    // The same at 300 Hz and 3,400 Hz.
    void telephone();
    // Opens the finder and starts taking a new snapshot of the installed effects in the background;
    // a snapshot started earlier no longer counts.
    void openFinder();

    // ---- finder ----
    // The entries of `available` whose name or maker contains the search, ignoring case.
    QList<AudioPluginDescriptor> listed() const;
    static bool passes(const AudioPluginDescriptor& descriptor, const QString& search);
    // Appends a new slot for the effect, switches the stage on, opens the slot's panel and closes
    // the finder. False, changing nothing, once the stage holds more than 15 slots.
    bool add(const AudioPluginDescriptor& descriptor);

signals:
    void changed();

private:
    void write(const VideoAudioEffects& value);
    // A field of the stage: read from it, written back whole.
    template <typename T>
    EditorBinding<T> stageField(T VideoAudioEffects::*field);
    void filterPreset(double highPassHz, double lowPassHz);
    static QCoro::Task<void> takeSnapshot(QPointer<AudioEffectRackState> self, quint64 generation, Catalogue catalogue,
                                          Unreadable unreadable);

    EditorBinding<VideoAudioEffects> m_effects;
    bool m_compact;
    Catalogue m_catalogue;
    Unreadable m_unreadableSource;
    UuidSource* m_uuids;
    std::optional<QUuid> m_expanded;
    bool m_filtersOpen = false;
    QList<AudioPluginDescriptor> m_available;
    QStringList m_unreadable;
    bool m_pluginPicker = false;
    bool m_finding = false;
    quint64 m_findings = 0;
    QString m_search;
};
