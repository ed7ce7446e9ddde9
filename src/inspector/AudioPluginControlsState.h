#pragma once

#include "pluginrecords/AudioPluginInspection.h"
#include "pluginrecords/AudioPluginSlot.h"

#include "base/EditorBinding.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// The controls of one audio plug-in slot: what the worker reports about the slot's effect (its
// numeric parameters and factory presets) and the edits of the slot's preset and stored values.
// A reading asks the worker program off the GUI thread; the application never loads the effect.
// Each reading belongs to one request key (the slot's id, its preset and the retry counter): a new
// key stops the running reading and starts another on the next turn of the event loop, reading the
// slot as it is then; destroying the state stops it too. Only the newest reading is shown.
class AudioPluginControlsState final : public QObject {
    Q_OBJECT
public:
    // Blocking; run on the thread pool. AudioPluginHost::inspect by default.
    using Inspect = std::function<AudioPluginInspection(const AudioPluginSlot&, std::stop_token)>;

    enum class ControlKind { none, picker, slider };
    struct Control {
        AudioPluginParameter parameter;
        ControlKind kind = ControlKind::none;
        double current = 0;
        std::optional<int> shownItem; // pickers: the item standing for `current`, if any
    };

    explicit AudioPluginControlsState(EditorBinding<AudioPluginSlot> slot, Inspect inspect = {},
                                      QObject* parent = nullptr);
    ~AudioPluginControlsState() override;

    const std::optional<AudioPluginInspection>& details() const { return m_details; }
    const std::optional<QString>& error() const { return m_error; }
    bool loading() const { return m_loading; }
    int retry() const { return m_retry; }
    // The slot's id in upper case, ":", its preset number or "default", ":", the retry counter.
    QString requestKey() const;
    AudioPluginSlot slot() const { return m_slot.value(); }

    // The view is shown: the first reading starts, then one for every new key.
    void start();
    // The slot may have changed: a new key starts a new reading.
    void sync();

    // ---- presets ----
    // "Default", then each preset's name.
    QStringList presetTitles() const;
    // The position in presetTitles() of the slot's preset (0 without one), or -1 when it is not listed.
    int presetIndex() const;
    // Stores the preset of that position (none for 0), then empties the stored values.
    void choosePreset(int index);

    // ---- parameters ----
    // The current value: the stored one, else the reported one.
    double currentValue(const AudioPluginParameter& parameter) const;
    static ControlKind kindOf(const AudioPluginParameter& parameter);
    // trunc(current − minimum) when that is finite and names an item; none otherwise.
    static std::optional<int> shownItem(const AudioPluginParameter& parameter, double current);
    QList<Control> controls() const;
    // Stores minimum + item under the parameter's address; nothing for an item it does not have
    // or a value that is not finite.
    void chooseItem(const AudioPluginParameter& parameter, int item);
    // Stores the value under the address; nothing for a value that is not finite.
    void setValue(const AudioPluginParameter& parameter, double value);
    // Empties the stored values, clears the preset and reads again.
    void resetParameters();
    // Reads again.
    void tryAgain();

signals:
    void changed();

private:
    struct Outcome {
        std::optional<AudioPluginInspection> inspection;
        std::optional<QString> error;
        bool cancelled = false;
    };

    static QString keyOf(const AudioPluginSlot& slot, int retry);
    void schedule();
    void begin(quint64 generation);
    static QCoro::Task<void> read(QPointer<AudioPluginControlsState> self, quint64 generation, AudioPluginSlot slot,
                                  Inspect inspect, std::shared_ptr<std::stop_source> stop);
    void store(const QString& address, double value);

    EditorBinding<AudioPluginSlot> m_slot;
    Inspect m_inspect;
    std::optional<AudioPluginInspection> m_details;
    std::optional<QString> m_error;
    bool m_loading = false;
    int m_retry = 0;
    bool m_started = false;
    QString m_key;
    quint64 m_generation = 0;
    std::shared_ptr<std::stop_source> m_stop;
};
