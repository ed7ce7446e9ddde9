/*
 * Turns the rack's user actions into whole-stage writes through one binding and keeps the panel
 * and finder state beside it. Edits made here read the current stage, alter a copy and pass it to
 * write, which stores it and emits changed. The finder takes its list through a coroutine that
 * runs the catalogue on a pool thread; a running number decides whether an arriving list still
 * counts.
 */
#include "inspector/AudioEffectRackState.h"

#include "audio/AudioPluginCatalog.h"

#include "timeline/TimelineEffectChain.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <utility>

namespace {

constexpr double voiceHighPassHz = 80;
constexpr double voiceLowPassHz = 16000;
constexpr double telephoneHighPassHz = 300;
constexpr double telephoneLowPassHz = 3400;

// Gives -1 when no slot has the id, and the first match if several do.
qsizetype indexOf(const QList<AudioPluginSlot>& plugins, const QUuid& id)
{
    const auto found = std::find_if(plugins.begin(), plugins.end(), [&](const AudioPluginSlot& slot) {
        return slot.id == id;
    });
    return found == plugins.end() ? -1 : qsizetype(found - plugins.begin());
}

} // namespace

AudioEffectRackState::AudioEffectRackState(EditorBinding<VideoAudioEffects> effects, bool compact, QObject* parent)
    : QObject(parent)
    , m_effects(std::move(effects))
    , m_compact(compact)
    , m_catalogue(&AudioPluginCatalog::discover)
    , m_unreadableSource(&AudioPluginCatalog::unreadable)
    , m_uuids(&UuidSource::system())
{
}

QString AudioEffectRackState::title() const
{
    return m_compact ? QStringLiteral("INSERTS") : QStringLiteral("AUDIO FX");
}

void AudioEffectRackState::setFiltersOpen(bool open)
{
    if (open == m_filtersOpen)
        return;
    m_filtersOpen = open;
    emit changed();
}

void AudioEffectRackState::setPluginPicker(bool open)
{
    if (open == m_pluginPicker)
        return;
    m_pluginPicker = open;
    emit changed();
}

void AudioEffectRackState::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    emit changed();
}

void AudioEffectRackState::write(const VideoAudioEffects& value)
{
    m_effects.setValue(value);
    // Emitted after the store, so a listener that calls effects() reads the stage through the
    // updated binding.
    emit changed();
}

void AudioEffectRackState::setStageEnabled(bool enabled)
{
    VideoAudioEffects value = effects();
    value.enabled = enabled;
    write(value);
}

bool AudioEffectRackState::cleanupShown() const
{
    return TimelineEffectChain::cleanupShown(effects());
}

// The setter reads the stage when it is called, not when the binding is made, so changes to other
// fields in between are kept. The binding holds this object's address and must not be used after
// the object is gone.
template <typename T>
EditorBinding<T> AudioEffectRackState::stageField(T VideoAudioEffects::*field)
{
    return {[this, field] { return effects().*field; },
            [this, field](const T& next) {
                VideoAudioEffects value = effects();
                value.*field = next;
                write(value);
            }};
}

EditorBinding<bool> AudioEffectRackState::filtersEnabled()
{
    return stageField(&VideoAudioEffects::filtersEnabled);
}

EditorBinding<double> AudioEffectRackState::highPassHz()
{
    return stageField(&VideoAudioEffects::highPassHz);
}

EditorBinding<double> AudioEffectRackState::lowPassHz()
{
    return stageField(&VideoAudioEffects::lowPassHz);
}

void AudioEffectRackState::removeCleanup()
{
    // The second setter reads the stage again, so it builds on what the first one stored.
    highPassHz().setValue(VideoAudioEffects::openHighPassHz);
    lowPassHz().setValue(VideoAudioEffects::openLowPassHz);
    setFiltersOpen(false);
}

AudioPluginSlot AudioEffectRackState::removedPlaceholder(const QUuid& id)
{
    AudioPluginSlot slot;
    slot.id = id;
    slot.name = QStringLiteral("Removed effect");
    slot.enabled = false;
    return slot;
}

// Looks the slot up by id on each read and write, because an index would point at another slot
// after a move or a removal.
EditorBinding<AudioPluginSlot> AudioEffectRackState::plugin(const QUuid& id)
{
    return {[this, id] {
                const VideoAudioEffects value = effects();
                const qsizetype index = indexOf(value.plugins, id);
                return index < 0 ? removedPlaceholder(id) : value.plugins[index];
            },
            [this, id](const AudioPluginSlot& next) {
                VideoAudioEffects value = effects();
                const qsizetype index = indexOf(value.plugins, id);
                if (index < 0)
                    return;
                value.plugins[index] = next;
                write(value);
            }};
}

void AudioEffectRackState::move(const QUuid& id, int step)
{
    VideoAudioEffects value = effects();
    const qsizetype index = indexOf(value.plugins, id);
    const qsizetype target = index + step;
    // The index needs its own check: an unknown id gives -1, and with a step of 1 the target would
    // be 0, which looks valid.
    if (index < 0 || target < 0 || target >= value.plugins.size())
        return;
    value.plugins.swapItemsAt(index, target);
    write(value);
}

void AudioEffectRackState::remove(const QUuid& id)
{
    // The binding handed over writes through write(), so a removal is announced like the other
    // edits.
    TimelineEffectChain::removePlugin(
        {[this] { return effects(); }, [this](const VideoAudioEffects& value) { write(value); }}, id);
}

void AudioEffectRackState::toggle(const QUuid& id)
{
    // A second call for the open slot leaves it open; closing goes through slotPanel.
    if (m_expanded == id)
        return;
    m_expanded = id;
    emit changed();
}

EditorBinding<bool> AudioEffectRackState::slotPanel(const QUuid& id)
{
    return {[this, id] { return m_expanded == id; },
            [this, id](const bool& next) {
                // A panel may report its closing after another has opened. If B is open by then, a
                // late false from A must not close B.
                if (next || m_expanded != id)
                    return;
                m_expanded.reset();
                emit changed();
            }};
}

bool AudioEffectRackState::showsAddMenu() const
{
    // With addableBelow at 15, a stage of 15 slots still shows the menu, offering slot 16; at 16
    // slots it is gone.
    return effects().plugins.size() <= addableBelow;
}

int AudioEffectRackState::addNumber() const
{
    return int(effects().plugins.size()) + 1;
}

QString AudioEffectRackState::addAccessibleName() const
{
    return QStringLiteral("Add audio effect, slot %1").arg(addNumber());
}

void AudioEffectRackState::filterPreset(double highPassHz, double lowPassHz)
{
    const EditorBinding<VideoAudioEffects> stage{[this] { return effects(); },
                                                 [this](const VideoAudioEffects& value) { write(value); }};
    TimelineEffectChain::setFilters(stage, highPassHz, lowPassHz);
    // Runs after the filters are set and reads the stage afresh, so the new cut-offs survive this
    // write.
    setStageEnabled(true);
    setFiltersOpen(true);
}

void AudioEffectRackState::voiceCleanup()
{
    filterPreset(voiceHighPassHz, voiceLowPassHz);
}

void AudioEffectRackState::telephone()
{
    filterPreset(telephoneHighPassHz, telephoneLowPassHz);
}

void AudioEffectRackState::openFinder()
{
    // Clears the old lists first, so the finder shows nothing outdated while the new snapshot is
    // taken. The search text is kept and still filters the new list.
    m_available.clear();
    m_unreadable.clear();
    m_finding = true;
    m_pluginPicker = true;
    emit changed();
    // Opening the finder twice starts snapshots 1 and 2. When 1 arrives the counter stands at 2,
    // so it is dropped and m_finding stays true until 2 arrives. Closing the finder does not raise
    // the counter, so a running snapshot still fills the list.
    takeSnapshot(QPointer<AudioEffectRackState>(this), ++m_findings, m_catalogue, m_unreadableSource);
}

// A static function with a guarded pointer, because the rack may be destroyed while the listing
// runs; a member coroutine would resume on a dead object. The arguments are taken by value since
// they must outlast the caller's frame.
QCoro::Task<void> AudioEffectRackState::takeSnapshot(QPointer<AudioEffectRackState> self, quint64 generation,
                                                     Catalogue catalogue, Unreadable unreadable)
{
    using Snapshot = std::pair<QList<AudioPluginDescriptor>, QStringList>;
    // Named before it is awaited: g++ 12 destroys temporaries of a co_await expression twice.
    QFuture<Snapshot> listing =
        QtConcurrent::run([catalogue = std::move(catalogue), unreadable = std::move(unreadable)] {
            // Runs on a pool thread and uses the captured copies alone, so setting another
            // catalogue meanwhile does not disturb it.
            Snapshot snapshot;
            // An empty function leaves its part of the snapshot empty, as after setCatalogue
            // without setUnreadable.
            if (catalogue)
                snapshot.first = catalogue();
            if (unreadable)
                snapshot.second = unreadable();
            return snapshot;
        });
    Snapshot found = co_await listing;
    // The pointer is tested first, since the counter can be read only while the rack exists.
    if (!self || self->m_findings != generation)
        co_return;
    self->m_available = std::move(found.first);
    self->m_unreadable = std::move(found.second);
    self->m_finding = false;
    emit self->changed();
}

bool AudioEffectRackState::passes(const AudioPluginDescriptor& descriptor, const QString& search)
{
    return search.isEmpty() || descriptor.name.contains(search, Qt::CaseInsensitive) ||
           descriptor.manufacturer.contains(search, Qt::CaseInsensitive);
}

QList<AudioPluginDescriptor> AudioEffectRackState::listed() const
{
    QList<AudioPluginDescriptor> shown;
    for (const AudioPluginDescriptor& descriptor : m_available)
        if (passes(descriptor, m_search))
            shown.append(descriptor);
    return shown;
}

bool AudioEffectRackState::add(const AudioPluginDescriptor& descriptor)
{
    VideoAudioEffects value = effects();
    // The same limit as in showsAddMenu, tested again because the stage may have filled up while
    // the finder was open.
    if (value.plugins.size() > addableBelow)
        return false;
    const AudioPluginSlot slot = descriptor.makeSlot(*m_uuids);
    value.plugins.append(slot);
    write(value);
    setStageEnabled(true);
    // Set directly and not through the setters, so that one signal announces the opened panel and
    // the closed finder together.
    m_expanded = slot.id;
    m_pluginPicker = false;
    emit changed();
    return true;
}
