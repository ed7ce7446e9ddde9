/*
 * Hosts one LV2 plug-in through lilv: it builds the host features, plans memory for the ports,
 * instantiates the plug-in and runs it block by block. Private owns the features and port memory
 * whose addresses the plug-in receives, so it stays at one heap address and its port vectors keep
 * their size once connected. create() prepares features and ports before instantiation and
 * connects the ports after it. Control values travel through shared floats: setControlValue writes
 * what the next run reads, and controlValue reads back what the plug-in wrote.
 */
#include "Lv2Instance.h"

#include "Lv2Worker.h"

#include "pluginrecords/AudioPluginError.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using NodePtr = std::unique_ptr<LilvNode, decltype(&lilv_node_free)>;

// Wraps the node so that it is freed on every way out, the throw in planPorts included.
NodePtr uriNode(LilvWorld* world, const char* uri)
{
    return NodePtr(lilv_new_uri(world, uri), &lilv_node_free);
}

// URIDs for the plug-in; it may map from any of its threads.
class UridTable {
public:
    // Ids are positions in m_uris counted from 1: the first URI mapped gets 1, the second 2, and a
    // repeated URI gets its earlier id again. 0 is never handed out, since LV2 keeps it to mean
    // "no URID".
    LV2_URID map(const char* uri)
    {
        // One lock covers both the lookup and the insertion, so two threads that map the same new
        // URI cannot give it two ids.
        std::lock_guard lock(m_mutex);
        const auto found = m_ids.find(uri);
        if (found != m_ids.end())
            return found->second;
        m_uris.emplace_back(uri);
        const auto id = static_cast<LV2_URID>(m_uris.size());
        m_ids.emplace(m_uris.back(), id);
        return id;
    }

    const char* unmap(LV2_URID id)
    {
        std::lock_guard lock(m_mutex);
        // Id 1 reads m_uris[0]; 0 and ids not yet given out yield null. The pointer stays valid
        // after the lock is released because entries are never removed or changed.
        return id >= 1 && id <= m_uris.size() ? m_uris[id - 1].c_str() : nullptr;
    }

    // The handle is the address of the table, as stored in mapData and unmapData.
    static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<UridTable*>(handle)->map(uri);
    }
    static const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID id)
    {
        return static_cast<UridTable*>(handle)->unmap(id);
    }

private:
    std::mutex m_mutex;
    std::deque<std::string> m_uris; // a deque keeps every c_str() in place
    std::unordered_map<std::string, LV2_URID> m_ids;
};

int logVprintf(LV2_Log_Handle, LV2_URID, const char* format, va_list arguments)
{
    // The message type is ignored, so errors, warnings and traces all go to standard error alike.
    return std::vfprintf(stderr, format, arguments);
}

int logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = logVprintf(handle, type, format, arguments);
    va_end(arguments);
    return result;
}

// Features whose data is nothing: the host keeps their promise by how it runs the plug-in.
constexpr const char* promisedFeatures[] = {
    LV2_BUF_SIZE__boundedBlockLength,
    LV2_CORE__hardRTCapable,
    LV2_CORE__inPlaceBroken, // inputs and outputs never share memory here
};

// How planPorts decided to serve a port. Every port starts as unconnected, and one that stays so
// gets a null pointer in connectAll.
enum class PortUse { control, audio, atomInput, atomOutput, unconnected };

// The least memory of an atom sequence port; a port may ask for more with rsz:minimumSize.
constexpr size_t atomBufferBytes = 8192;

} // namespace

// Holds pointers into itself (mapData to urids, options to rateOption, features to featureData),
// so it must never be copied or moved; create() keeps it behind a unique_ptr from the start.
struct Lv2Instance::Private {
    // Shared ownership keeps the lilv world alive for as long as the plug-in instance made from
    // it.
    std::shared_ptr<const Lv2World> world;
    Lv2Plugin plugin;
    double rate = 0;
    quint32 blockLength = 0;
    LilvInstance* instance = nullptr;
    bool active = false;

    UridTable urids;
    LV2_URID_Map mapData{&urids, &UridTable::mapCallback};
    LV2_URID_Unmap unmapData{&urids, &UridTable::unmapCallback};
    LV2_Log_Log logData{nullptr, &logPrintf, &logVprintf};
    float rateOption = 0;
    int32_t minimumBlockOption = 1;
    int32_t maximumBlockOption = 0;
    std::vector<LV2_Options_Option> options;
    Lv2Worker worker;
    std::vector<LV2_Feature> featureData;
    // Points into featureData and ends with a null pointer. It is passed at instantiation and
    // again when a preset's state is restored.
    std::vector<const LV2_Feature*> features;

    std::vector<PortUse> uses;             // by port index
    std::vector<float> controls;           // by port index; unused for other ports
    std::vector<std::vector<float>> audio; // scratch audio or CV memory by port index
    // Atom sequence memory by port index, 8-byte aligned as atoms need.
    std::vector<std::vector<uint64_t>> atoms;
    LV2_URID sequenceType = 0;
    LV2_URID chunkType = 0;
    std::vector<quint32> stereoInputs;  // the first two audio input ports
    std::vector<quint32> stereoOutputs; // the first two audio output ports
    // The caller's latest buffers, remembered so that latencyFrames can put them back after its
    // silent block. A null entry stands for the port's scratch memory.
    const float* connectedInputs[2] = {nullptr, nullptr};
    float* connectedOutputs[2] = {nullptr, nullptr};

    // Works what the plug-in scheduled; a failed work fails the job.
    void settleWork()
    {
        // The queue is drained first, because a failure is known only once the work has been done.
        worker.drain();
        if (const std::optional<int> status = worker.failure())
            throw AudioPluginError(QStringLiteral("Offline audio plug-in rendering failed (%1).").arg(*status));
    }

    // A preset's port values, by port index, converted from the number types a state may hold.
    QMap<quint32, float> portValues(const LilvState* state)
    {
        // The lilv callback carries a single context pointer, so the instance and the map being
        // filled travel together.
        struct Collector {
            Private* self;
            QMap<quint32, float> values;
        } collector{this, {}};
        // Captures nothing, so that it converts to the plain C function pointer lilv expects.
        auto collect = [](const char* symbol, void* context, const void* value, uint32_t size, uint32_t type) {
            auto* into = static_cast<Collector*>(context);
            UridTable& ids = into->self->urids;
            std::optional<float> number;
            // Type and size must both match before the memory is read. An atom Int of 3 becomes
            // 3.0f and a Bool, stored as 32 bits, becomes 0 or 1; a value of any other type or
            // size leaves `number` empty and is skipped.
            if (type == ids.map(LV2_ATOM__Float) && size == sizeof(float))
                number = *static_cast<const float*>(value);
            else if (type == ids.map(LV2_ATOM__Double) && size == sizeof(double))
                number = static_cast<float>(*static_cast<const double*>(value));
            else if (type == ids.map(LV2_ATOM__Int) && size == sizeof(int32_t))
                number = static_cast<float>(*static_cast<const int32_t*>(value));
            else if (type == ids.map(LV2_ATOM__Long) && size == sizeof(int64_t))
                number = static_cast<float>(*static_cast<const int64_t*>(value));
            else if (type == ids.map(LV2_ATOM__Bool) && size == sizeof(int32_t))
                number = *static_cast<const int32_t*>(value) ? 1.0f : 0.0f;
            if (!number)
                return;
            const QString name = QString::fromUtf8(symbol);
            // States name ports by symbol, while the rest of this class works by index. A symbol
            // that belongs to an output, to a port that is not a control, or to no port at all
            // adds nothing.
            for (const Lv2Port& port : into->self->plugin.ports) {
                if (port.symbol == name && port.kind == Lv2Port::Kind::control && port.input)
                    into->values.insert(port.index, *number);
            }
        };
        lilv_state_emit_port_values(state, collect, &collector);
        return collector.values;
    }

    // This body runs before the members are destroyed, so features, URIDs and port memory still
    // exist while the plug-in cleans up. It also frees the plug-in when create() throws after
    // instantiation.
    ~Private()
    {
        if (instance) {
            if (active)
                lilv_instance_deactivate(instance);
            lilv_instance_free(instance);
        }
    }

    // Needs rate and blockLength set beforehand. The options and features keep addresses of
    // members, so those members must stay in place as long as the plug-in lives.
    void setUpFeatures()
    {
        // Options pass pointers to values of a declared type, so the double rate and the unsigned
        // block length are first copied into a float and an int32_t.
        rateOption = static_cast<float>(rate);
        maximumBlockOption = static_cast<int32_t>(blockLength);
        const LV2_URID atomInt = urids.map(LV2_ATOM__Int);
        const LV2_URID atomFloat = urids.map(LV2_ATOM__Float);
        // Any block from 1 frame to the maximum is announced as possible, with the maximum also
        // given as the nominal length. The entry with key 0 and a null value ends the array.
        options = {
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_PARAMETERS__sampleRate), sizeof(float), atomFloat, &rateOption},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), atomInt,
             &minimumBlockOption},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), atomInt,
             &maximumBlockOption},
            {LV2_OPTIONS_INSTANCE, 0, urids.map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), atomInt,
             &maximumBlockOption},
            {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
        };
        // The worker's schedule is handed over before the worker is attached to the plug-in,
        // because features must exist before the instance does. The const_cast is there because a
        // feature's data is a plain void pointer.
        featureData = {
            {LV2_URID__map, &mapData},
            {LV2_URID__unmap, &unmapData},
            {LV2_LOG__log, &logData},
            {LV2_OPTIONS__options, options.data()},
            {LV2_WORKER__schedule, const_cast<LV2_Worker_Schedule*>(worker.schedule())},
        };
        for (const char* uri : promisedFeatures)
            featureData.push_back({uri, nullptr});
        // Addresses are taken only after the last push_back; growing featureData later would move
        // its elements and leave these pointers dangling.
        for (const LV2_Feature& feature : featureData)
            features.push_back(&feature);
        // LV2 finds the end of the feature array by this null pointer.
        features.push_back(nullptr);
    }

    bool offers(const char* uri) const
    {
        return std::any_of(featureData.begin(), featureData.end(),
                           [&](const LV2_Feature& feature) { return std::strcmp(feature.URI, uri) == 0; });
    }

    // Compares the plug-in's required features with featureData, so setUpFeatures must have run.
    void checkRequiredFeatures(const LilvPlugin* lilvPlugin) const
    {
        LilvNodes* required = lilv_plugin_get_required_features(lilvPlugin);
        QString missing;
        LILV_FOREACH (nodes, i, required) {
            const char* uri = lilv_node_as_string(lilv_nodes_get(required, i));
            // Only the first missing feature is kept for the message. The loop still runs to its
            // end, so the node list is freed before the exception is thrown.
            if (missing.isEmpty() && !offers(uri))
                missing = QString::fromUtf8(uri);
        }
        lilv_nodes_free(required);
        if (!missing.isEmpty()) {
            throw AudioPluginError(QStringLiteral("%1 needs a plug-in host feature that this editor does not support (%2).")
                                       .arg(plugin.name, missing));
        }
    }

    // Decides each port's use and allocates its memory in tables indexed by port index, so the
    // indices must run from 0 to count - 1. It runs before instantiation: an unsupported port is
    // refused before there is an instance to undo.
    void planPorts(const LilvPlugin* lilvPlugin)
    {
        LilvWorld* lilvWorld = world->lilvWorld();
        const NodePtr optional = uriNode(lilvWorld, LV2_CORE__connectionOptional);
        const NodePtr atomPort = uriNode(lilvWorld, LV2_ATOM__AtomPort);
        const NodePtr bufferType = uriNode(lilvWorld, LV2_ATOM__bufferType);
        const NodePtr sequence = uriNode(lilvWorld, LV2_ATOM__Sequence);
        const NodePtr minimumSize = uriNode(lilvWorld, LV2_RESIZE_PORT__minimumSize);
        const size_t count = static_cast<size_t>(plugin.ports.size());
        uses.assign(count, PortUse::unconnected);
        controls.assign(count, 0.0f);
        audio.resize(count);
        atoms.resize(count);
        sequenceType = urids.map(LV2_ATOM__Sequence);
        chunkType = urids.map(LV2_ATOM__Chunk);
        for (const Lv2Port& port : plugin.ports) {
            const size_t index = port.index;
            switch (port.kind) {
            case Lv2Port::Kind::control:
                uses[index] = PortUse::control;
                if (port.input)
                    controls[index] = initialValue(port);
                break;
            case Lv2Port::Kind::audio:
            case Lv2Port::Kind::cv:
                uses[index] = PortUse::audio;
                // Every audio and CV port gets a full block of its own memory, even one that the
                // caller's buffers will replace, since connectStereo falls back to it for a null
                // buffer.
                audio[index].assign(blockLength, 0.0f);
                if (port.kind == Lv2Port::Kind::audio) {
                    auto& stereo = port.input ? stereoInputs : stereoOutputs;
                    // CV ports never enter these lists, and a third audio port stays on its
                    // scratch memory.
                    if (stereo.size() < 2)
                        stereo.push_back(port.index);
                }
                break;
            case Lv2Port::Kind::other: {
                const LilvPort* lilvPort = lilv_plugin_get_port_by_index(lilvPlugin, port.index);
                // Atom sequence ports get memory of their own: an empty sequence in, the room
                // the plug-in asks for out. What a plug-in writes there is never read.
                if (lilv_port_is_a(lilvPlugin, lilvPort, atomPort.get())
                    && hasBufferType(lilvPlugin, lilvPort, bufferType.get(), sequence.get())) {
                    // A request can only raise the size: asking for 4096 bytes still gives 8192,
                    // and asking for 32768 gives 32768. A value that is not a positive integer is
                    // ignored.
                    size_t bytes = atomBufferBytes;
                    if (LilvNode* asked = lilv_port_get(lilvPlugin, lilvPort, minimumSize.get())) {
                        if (lilv_node_is_int(asked) && lilv_node_as_int(asked) > 0)
                            bytes = std::max(bytes, static_cast<size_t>(lilv_node_as_int(asked)));
                        lilv_node_free(asked);
                    }
                    uses[index] = port.input ? PortUse::atomInput : PortUse::atomOutput;
                    // Rounds up to whole 8-byte words: 8192 bytes take 1024 words, and 10001 bytes
                    // take 1251 words, which is 10008 bytes.
                    atoms[index].assign((bytes + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
                    // Leaves the switch, so the test for an optional connection below concerns
                    // only ports that got no sequence memory.
                    break;
                }
                if (!lilv_port_has_property(lilvPlugin, lilvPort, optional.get())) {
                    throw AudioPluginError(
                        QStringLiteral("%1 has a kind of port that this editor does not support (%2).").arg(plugin.name, port.symbol));
                }
                break;
            }
            }
        }
    }

    // A port may list several buffer types; one that equals `type` is enough.
    static bool hasBufferType(const LilvPlugin* lilvPlugin, const LilvPort* port, const LilvNode* predicate,
                              const LilvNode* type)
    {
        LilvNodes* values = lilv_port_get_value(lilvPlugin, port, predicate);
        bool found = false;
        LILV_FOREACH (nodes, i, values)
            found = found || lilv_node_equals(lilv_nodes_get(values, i), type);
        lilv_nodes_free(values);
        return found;
    }

    // Before every block: each input an empty sequence in frames, each output its whole room.
    void resetAtoms()
    {
        for (size_t index = 0; index < uses.size(); ++index) {
            if (uses[index] == PortUse::atomInput) {
                auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(atoms[index].data());
                // An atom's size excludes its own header, so a sequence without events counts just
                // its body, the unit and pad fields.
                sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
                sequence->atom.type = sequenceType;
                sequence->body.unit = 0;
                sequence->body.pad = 0;
            } else if (uses[index] == PortUse::atomOutput) {
                auto* atom = reinterpret_cast<LV2_Atom*>(atoms[index].data());
                // Tells the plug-in how much it may write after the header: a buffer of 8192 bytes
                // offers 8192 - 8 = 8184. The plug-in may overwrite this field while running,
                // which is why it is set again before each block.
                atom->size = static_cast<uint32_t>(atoms[index].size() * sizeof(uint64_t) - sizeof(LV2_Atom));
                atom->type = chunkType;
            }
        }
    }

    static float initialValue(const Lv2Port& port)
    {
        // A NaN or infinite default is treated like a missing one.
        if (port.defaultValue && std::isfinite(*port.defaultValue))
            return *port.defaultValue;
        // Takes the value nearest to 0 within the range: 20 to 20000 starts at 20, -60 to -6
        // starts at -6, and -1 to 1 starts at 0.
        float value = 0.0f;
        if (port.minimum && value < *port.minimum)
            value = *port.minimum;
        if (port.maximum && value > *port.maximum)
            value = *port.maximum;
        return value;
    }

    // Gives the plug-in the addresses of the planned memory. The tables must not be resized
    // afterwards, or the plug-in would use freed memory.
    void connectAll()
    {
        for (size_t index = 0; index < uses.size(); ++index) {
            void* data = nullptr;
            switch (uses[index]) {
            case PortUse::control: data = &controls[index]; break;
            case PortUse::audio: data = audio[index].data(); break;
            case PortUse::atomInput:
            case PortUse::atomOutput: data = atoms[index].data(); break;
            case PortUse::unconnected: break;
            }
            lilv_instance_connect_port(instance, static_cast<uint32_t>(index), data);
        }
    }

    // Reconnects just the main audio ports; the others keep what connectAll gave them. With a
    // single audio input, the second input buffer is ignored.
    void connectStereo(const float* const inputs[2], float* const outputs[2])
    {
        for (size_t channel = 0; channel < 2; ++channel) {
            if (channel < stereoInputs.size()) {
                const quint32 port = stereoInputs[channel];
                const float* data = inputs[channel] ? inputs[channel] : audio[port].data();
                // The const is cast away because lilv takes one pointer type for inputs and
                // outputs.
                lilv_instance_connect_port(instance, port, const_cast<float*>(data));
            }
            if (channel < stereoOutputs.size()) {
                const quint32 port = stereoOutputs[channel];
                float* data = outputs[channel] ? outputs[channel] : audio[port].data();
                lilv_instance_connect_port(instance, port, data);
            }
        }
    }
};

std::unique_ptr<Lv2Instance> Lv2Instance::create(std::shared_ptr<const Lv2World> world, const Lv2Plugin& plugin,
                                                 double sampleRate, quint32 maximumBlockLength)
{
    auto d = std::make_unique<Private>();
    d->world = std::move(world);
    d->plugin = plugin;
    d->rate = sampleRate;
    d->blockLength = maximumBlockLength;
    // Looked up in the shared world by URI; a plug-in the world does not know gives nullptr rather
    // than an exception.
    const LilvPlugin* lilvPlugin = d->world->lilvPlugin(plugin.uri);
    if (!lilvPlugin)
        return nullptr;
    // The order matters: the requirement check reads the feature list, planPorts maps URIDs and
    // sizes the port memory, and instantiation passes the finished feature array.
    d->setUpFeatures();
    d->checkRequiredFeatures(lilvPlugin);
    d->planPorts(lilvPlugin);
    d->instance = lilv_plugin_instantiate(lilvPlugin, sampleRate, d->features.data());
    if (!d->instance)
        return nullptr;
    // The worker can be attached only now, since it needs the plug-in's handle and the interface
    // that the loaded code exports.
    d->worker.attach(lilv_instance_get_handle(d->instance),
                     static_cast<const LV2_Worker_Interface*>(
                         lilv_instance_get_extension_data(d->instance, LV2_WORKER__interface)));
    d->resetAtoms();
    d->connectAll();
    // Work scheduled during instantiation is settled once the ports have memory. If it failed, the
    // exception destroys `d`, which frees the instance.
    d->settleWork();
    return std::unique_ptr<Lv2Instance>(new Lv2Instance(std::move(d)));
}

Lv2Instance::Lv2Instance(std::unique_ptr<Private> d) : d(std::move(d)) {}

Lv2Instance::~Lv2Instance() = default;

const Lv2Plugin& Lv2Instance::plugin() const
{
    return d->plugin;
}

const Lv2World& Lv2Instance::world() const
{
    return *d->world;
}

double Lv2Instance::sampleRate() const
{
    return d->rate;
}

quint32 Lv2Instance::maximumBlockLength() const
{
    return d->blockLength;
}

std::optional<float> Lv2Instance::controlValue(quint32 index) const
{
    // The bounds test comes first, so any index may be passed.
    if (index >= d->uses.size() || d->uses[index] != PortUse::control)
        return std::nullopt;
    return d->controls[index];
}

bool Lv2Instance::setControlValue(quint32 index, float value)
{
    // Output controls are refused because their floats belong to the plug-in. ports[index] relies
    // on the list being ordered by index without gaps.
    if (index >= d->uses.size() || d->uses[index] != PortUse::control || !d->plugin.ports[index].input)
        return false;
    // The port is connected to this very float, so the plug-in sees the value at its next run
    // without a new connection. The value is not brought into the port's range.
    d->controls[index] = value;
    return true;
}

bool Lv2Instance::applyPreset(int number)
{
    // `number` is a position in this list, counted from 0.
    const QList<Lv2Preset> presets = d->world->presets(d->plugin.uri);
    if (number < 0 || number >= presets.size())
        return false;
    LilvWorld* lilvWorld = d->world->lilvWorld();
    const NodePtr uri = uriNode(lilvWorld, presets[number].uri.toUtf8().constData());
    // A preset the plug-in offers whose state does not read must not leave the defaults in place.
    LilvState* state = d->world->presetReadable(presets[number].uri)
                           ? lilv_state_new_from_world(lilvWorld, &d->mapData, uri.get())
                           : nullptr;
    if (!state)
        throw AudioPluginError(QStringLiteral("Invalid factory preset."));
    const std::unique_ptr<LilvState, decltype(&lilv_state_free)> owned(state, &lilv_state_free);
    const QMap<quint32, float> values = d->portValues(state);
    // A state with neither a usable control value nor a property would change nothing, so it is
    // reported as invalid instead of passing for applied.
    if (values.isEmpty() && lilv_state_get_num_properties(state) == 0)
        throw AudioPluginError(QStringLiteral("Invalid factory preset."));
    // Controls that the preset does not mention keep their current values.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setControlValue(it.key(), it.value());
    // Properties (a file to load, say) go to the plug-in's own state restore, which may schedule
    // the loading as work.
    if (lilv_state_get_num_properties(state) > 0) {
        // No port callback is given, as the port values were already set above; this call is for
        // the properties alone.
        lilv_state_restore(state, d->instance, nullptr, nullptr, 0, d->features.data());
        d->settleWork();
    }
    return true;
}

void Lv2Instance::connectStereo(const float* leftIn, const float* rightIn, float* leftOut, float* rightOut)
{
    // Remembered before connecting, so that a later latencyFrames call restores these buffers and
    // not older ones.
    d->connectedInputs[0] = leftIn;
    d->connectedInputs[1] = rightIn;
    d->connectedOutputs[0] = leftOut;
    d->connectedOutputs[1] = rightOut;
    d->connectStereo(d->connectedInputs, d->connectedOutputs);
}

void Lv2Instance::activate()
{
    if (d->active)
        return;
    lilv_instance_activate(d->instance);
    d->active = true;
    // The flag is already set here, so if the settling throws, the destructor still deactivates
    // the plug-in.
    d->settleWork();
}

void Lv2Instance::deactivate()
{
    if (!d->active)
        return;
    lilv_instance_deactivate(d->instance);
    d->active = false;
}

bool Lv2Instance::isActive() const
{
    return d->active;
}

void Lv2Instance::run(quint32 frames)
{
    // The previous block may have overwritten the atom headers, so they are restored before the
    // plug-in reads them.
    d->resetAtoms();
    lilv_instance_run(d->instance, frames);
    d->settleWork();
    // Comes after settling, so that the answers to this block's work are delivered before the
    // plug-in is told that the run is over.
    d->worker.endRun();
}

double Lv2Instance::latencyFrames()
{
    const std::optional<quint32> port = d->plugin.latencyPort();
    // A latency port that is not a control port has no float to read and counts as no latency.
    if (!port || *port >= d->uses.size() || d->uses[*port] != PortUse::control)
        return 0;
    activate();
    // Silence from the scratch buffers, then the caller's buffers again.
    for (std::vector<float>& buffer : d->audio)
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    const float* const noInputs[2] = {nullptr, nullptr};
    float* const noOutputs[2] = {nullptr, nullptr};
    // Null buffers select the scratch memory just cleared, so the caller's audio is neither read
    // nor overwritten by the trial block.
    d->connectStereo(noInputs, noOutputs);
    run(d->blockLength);
    d->connectStereo(d->connectedInputs, d->connectedOutputs);
    // Read after the run, when the plug-in has written its latency into the connected float.
    return d->controls[*port];
}
