/*
 * Reads a plug-in's presets and parameters in the background and turns them into controls that
 * write to the slot. A key made of slot id, preset and retry count decides when to read: sync
 * compares it, schedule stops the old reading and begin starts the next one. A generation number
 * and a stop source together keep outdated results out. Edits go to the slot through its binding,
 * and values stored there take precedence over those read from the plug-in.
 */
#include "inspector/AudioPluginControlsState.h"

#include "audio/AudioPluginHost.h"

#include "base/Cancellation.h"
#include "base/UserFacingError.h"

#include <QFuture>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>
#include <exception>
#include <utility>

// An empty inspect function falls back to the plug-in host's own.
AudioPluginControlsState::AudioPluginControlsState(EditorBinding<AudioPluginSlot> slot, Inspect inspect,
                                                   QObject* parent)
    : QObject(parent)
    , m_slot(std::move(slot))
    , m_inspect(inspect ? std::move(inspect) : Inspect(&AudioPluginHost::inspect))
    , m_stop(std::make_shared<std::stop_source>())
{
}

AudioPluginControlsState::~AudioPluginControlsState()
{
    // A reading still on the pool thread holds its own share of the stop source, so it can notice
    // the request after this object is gone.
    m_stop->request_stop();
}

// Ends in "default:0" for a slot without a preset before a retry, and in "3:1" for preset 3 after
// one. Parameter values are left out on purpose, as moving a slider must not trigger a new
// reading.
QString AudioPluginControlsState::keyOf(const AudioPluginSlot& slot, int retry)
{
    const QString preset = slot.factoryPreset ? QString::number(*slot.factoryPreset) : QStringLiteral("default");
    return slot.id.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char(':') + preset + QLatin1Char(':') +
           QString::number(retry);
}

QString AudioPluginControlsState::requestKey() const
{
    return keyOf(slot(), m_retry);
}

void AudioPluginControlsState::start()
{
    if (m_started)
        return;
    m_started = true;
    schedule();
}

void AudioPluginControlsState::sync()
{
    // Before start() this does nothing; start() then takes the key as it stands.
    if (m_started && requestKey() != m_key)
        schedule();
}

void AudioPluginControlsState::schedule()
{
    // The running reading belongs to the old key: stop it now, start the next one on the next turn.
    m_key = requestKey();
    m_stop->request_stop();
    // Raising the number outdates the running reading at once and merges repeated calls. Three
    // calls in one turn queue timers 1, 2 and 3, and the first two find 3 and do nothing.
    const quint64 generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation)
            begin(generation);
    });
}

void AudioPluginControlsState::begin(quint64 generation)
{
    const AudioPluginSlot current = slot();
    // The slot may have changed since schedule, so the key is made again from the very copy that
    // is read.
    m_key = keyOf(current, m_retry);
    // A stop source cannot be reset once stopped, so each reading gets a new one.
    m_stop = std::make_shared<std::stop_source>();
    m_details.reset();
    m_error.reset();
    m_loading = true;
    emit changed();
    read(QPointer<AudioPluginControlsState>(this), generation, current, m_inspect, m_stop);
}

// Static and guarded because this object may be destroyed during the reading. It keeps its own
// stop source, since m_stop is replaced when the next reading begins.
QCoro::Task<void> AudioPluginControlsState::read(QPointer<AudioPluginControlsState> self, quint64 generation,
                                                 AudioPluginSlot slot, Inspect inspect,
                                                 std::shared_ptr<std::stop_source> stop)
{
    // Named before it is awaited: g++ 12 destroys temporaries of a co_await expression twice.
    QFuture<Outcome> reading =
        QtConcurrent::run([inspect = std::move(inspect), slot = std::move(slot), token = stop->get_token()] {
            Outcome outcome;
            // Failures become part of the outcome on the pool thread: a user-facing error keeps
            // its own message, and other standard exceptions get a general sentence.
            try {
                outcome.inspection = inspect(slot, token);
            } catch (const CancellationError&) {
                outcome.cancelled = true;
            } catch (const UserFacingError& error) {
                outcome.error = error.message();
            } catch (const std::exception&) {
                outcome.error = QStringLiteral("The audio plug-in's controls could not be read.");
            }
            return outcome;
        });
    Outcome outcome = co_await reading;
    // A replaced reading must leave the fields alone, as they belong to the newer one.
    if (!self || self->m_generation != generation || stop->stop_requested() || outcome.cancelled)
        co_return;
    self->m_loading = false;
    // begin cleared both fields, so after a finished reading either the details or the error is
    // set, not both.
    if (outcome.inspection)
        self->m_details = std::move(outcome.inspection);
    else
        self->m_error = outcome.error;
    emit self->changed();
}

QStringList AudioPluginControlsState::presetTitles() const
{
    QStringList titles{QStringLiteral("Default")};
    if (m_details)
        for (const AudioPluginPreset& preset : m_details->presets)
            titles.append(preset.name);
    return titles;
}

// Positions match presetTitles, where 0 is "Default". With presets numbered 10 and 20, a stored 20
// gives 2. A number not in the list, or a list not yet read, gives -1.
int AudioPluginControlsState::presetIndex() const
{
    const std::optional<int> preset = slot().factoryPreset;
    if (!preset)
        return 0;
    if (m_details)
        for (qsizetype i = 0; i < m_details->presets.size(); ++i)
            if (m_details->presets[i].number == *preset)
                return int(i) + 1;
    return -1;
}

void AudioPluginControlsState::choosePreset(int index)
{
    // An index equal to the number of presets is valid, because "Default" shifts the presets up by
    // one.
    if (!m_details || index < 0 || index > m_details->presets.size())
        return;
    AudioPluginSlot next = slot();
    next.factoryPreset = index == 0 ? std::nullopt : std::optional<int>(m_details->presets[index - 1].number);
    m_slot.setValue(next);
    // Reads the slot again so that the second write keeps the preset just stored. The values are
    // cleared because currentValue would otherwise prefer them to those of the new preset.
    next = slot();
    next.parameterValues.clear();
    m_slot.setValue(next);
    // Choosing the current preset again leaves the key as it was, so the values are cleared
    // without a new reading.
    sync();
    emit changed();
}

double AudioPluginControlsState::currentValue(const AudioPluginParameter& parameter) const
{
    const AudioPluginSlot current = slot();
    const auto stored = current.parameterValues.constFind(parameter.address);
    return stored != current.parameterValues.cend() ? double(*stored) : double(parameter.value);
}

AudioPluginControlsState::ControlKind AudioPluginControlsState::kindOf(const AudioPluginParameter& parameter)
{
    // A list of value names wins over a usable range. A range that is empty, infinite or NaN gets
    // no control.
    if (parameter.values && !parameter.values->isEmpty())
        return ControlKind::picker;
    if (std::isfinite(parameter.minimum) && std::isfinite(parameter.maximum) && parameter.minimum < parameter.maximum)
        return ControlKind::slider;
    return ControlKind::none;
}

std::optional<int> AudioPluginControlsState::shownItem(const AudioPluginParameter& parameter, double current)
{
    // With a minimum of 1, a value of 2.7 gives offset 1, the second item. Truncation goes towards
    // zero, so 0.5 still shows the first item.
    const double offset = std::trunc(current - double(parameter.minimum));
    const qsizetype count = parameter.values ? parameter.values->size() : 0;
    // Compared as doubles before the cast, so the int conversion stays in range. Without items the
    // upper bound is -1 and nothing is shown.
    if (!std::isfinite(offset) || offset < 0 || offset > double(count - 1))
        return std::nullopt;
    return int(offset);
}

QList<AudioPluginControlsState::Control> AudioPluginControlsState::controls() const
{
    QList<Control> list;
    if (!m_details)
        return list;
    for (const AudioPluginParameter& parameter : m_details->parameters) {
        Control control{parameter, kindOf(parameter), currentValue(parameter), std::nullopt};
        if (control.kind == ControlKind::picker)
            control.shownItem = shownItem(parameter, control.current);
        list.append(control);
    }
    return list;
}

void AudioPluginControlsState::store(const QString& address, double value)
{
    // Tested after narrowing, so a double that becomes infinite as a float is dropped too.
    const float stored = float(value);
    if (!std::isfinite(stored))
        return;
    AudioPluginSlot next = slot();
    next.parameterValues.insert(address, stored);
    m_slot.setValue(next);
    emit changed();
}

void AudioPluginControlsState::chooseItem(const AudioPluginParameter& parameter, int item)
{
    if (!parameter.values || item < 0 || item >= parameter.values->size())
        return;
    // The reverse of shownItem: with a minimum of 1, item 2 is stored as 3.
    store(parameter.address, double(parameter.minimum) + double(item));
}

void AudioPluginControlsState::setValue(const AudioPluginParameter& parameter, double value)
{
    store(parameter.address, value);
}

void AudioPluginControlsState::resetParameters()
{
    AudioPluginSlot next = slot();
    next.parameterValues.clear();
    m_slot.setValue(next);
    next = slot();
    next.factoryPreset.reset();
    m_slot.setValue(next);
    // Without this the key would stay the same for a slot that had no preset, and the plug-in
    // would not be read again.
    ++m_retry;
    sync();
    emit changed();
}

void AudioPluginControlsState::tryAgain()
{
    // Slot and preset are unchanged here, so the raised count alone makes sync see a new key.
    ++m_retry;
    sync();
    emit changed();
}
