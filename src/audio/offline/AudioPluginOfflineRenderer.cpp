/*
 * Runs an installed LV2 stereo effect over a whole audio file, and also sets up and describes such
 * an effect for callers that need its parameters. Both paths look the plug-in up by its component
 * codes, refuse layouts other than a plain stereo effect, then apply the saved preset followed by
 * the saved parameter values. The file render feeds the input in blocks plus enough silence to
 * flush the reported latency, and drops that many frames from the front, so the output lines up
 * with the input and has its length. Failures are thrown as AudioPluginError.
 */
#include "AudioPluginOfflineRenderer.h"

#include "pluginrecords/AudioPluginError.h"
#include "base/PathText.h"
#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudio.h"
#include "platform/plugins/Lv2World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace AudioPluginOfflineRenderer {

namespace {

// Status codes shown in messages, as the component API reports them.
constexpr int failedInitializationStatus = -10875;
constexpr int invalidPropertyValueStatus = -10851;

[[noreturn]] void fail(const QString& message)
{
    throw AudioPluginError(message);
}

// A status of 0 is success; other values appear in the message next to the name of the step.
void require(int status, const QString& step)
{
    if (status != 0)
        fail(QStringLiteral("%1 failed (%2). This plug-in may not support offline stereo processing.").arg(step).arg(status));
}

[[noreturn]] void failIncompatible(const AudioPluginSlot& slot)
{
    fail(QStringLiteral("A saved parameter is incompatible with %1. Reset the slot before rendering.").arg(slot.name));
}

// The installed descriptions without the skipped bundles; the manifests that lilv cannot take are
// left out as in every reading.
std::shared_ptr<const Lv2World> defaultWorld(const QStringList& skippedBundles)
{
    return std::make_shared<const Lv2World>(Lv2World::searchPath(), Lv2World::Reading::full,
                                            Lv2ReadingTrace{skippedBundles, {}});
}

// A slot of another component type gives no plug-in without a search, so callers report it just
// like one that is not installed.
std::optional<Lv2Plugin> installedPlugin(const Lv2World& world, const AudioPluginSlot& slot)
{
    if (slot.componentType != AudioPluginSlot::effectComponentType)
        return std::nullopt;
    return world.plugin(Lv2ComponentCodes{slot.componentSubType, slot.componentManufacturer});
}

// Creation can fail by returning null; turning that into an error here lets callers use the
// instance without a check.
std::unique_ptr<Lv2Instance> load(const std::shared_ptr<const Lv2World>& world, const Lv2Plugin& plugin)
{
    auto unit = Lv2Instance::create(world, plugin, sampleRate, blockFrames);
    if (!unit)
        fail(QStringLiteral("Audio plug-in initialization failed (%1).").arg(failedInitializationStatus));
    return unit;
}

// A writable control port whose range holds the value; a missing bound sets no limit.
bool acceptsValue(const Lv2Instance& unit, quint64 address, float value)
{
    const Lv2Plugin& plugin = unit.plugin();
    // Compared as unsigned 64-bit before the conversion below, so a huge address cannot turn into
    // a negative index.
    if (address >= quint64(plugin.ports.size()))
        return false;
    const Lv2Port& port = plugin.ports[qsizetype(address)];
    // NaN needs its own test because a port without bounds has no comparison that would refuse it.
    if (port.kind != Lv2Port::Kind::control || !port.input || std::isnan(value))
        return false;
    return (!port.minimum || *port.minimum <= value) && (!port.maximum || value <= *port.maximum);
}

// Sets the values one by one, so a refused value leaves the earlier ones in place. Callers let the
// exception end the instance rather than use it half set.
void applyParameterValues(Lv2Instance& unit, const AudioPluginSlot& slot)
{
    for (const auto& [address, value] : parameterValuesInAddressOrder(slot)) {
        if (!acceptsValue(unit, address, value))
            failIncompatible(slot);
        // The narrowing loses nothing, since acceptsValue has found the address inside the port
        // list.
        unit.setControlValue(quint32(address), value);
    }
}

// Both bounds must be present and finite; inspect depends on this before it dereferences them.
bool isFinite(const Lv2Port& port)
{
    return port.minimum && port.maximum && std::isfinite(*port.minimum) && std::isfinite(*port.maximum);
}

AudioFileType fileType(const QString& path)
{
    return PathText::extension(path).compare(QLatin1String("caf"), Qt::CaseInsensitive) == 0 ? AudioFileType::caf
                                                                                           : AudioFileType::wav;
}

} // namespace

// Tells whether the points count up from the minimum in steps of 1, in order, so that a label's
// place in the list gives its value. With minimum 2, the points 2, 3, 4 qualify; 2, 4 fail at the
// second, and 3, 2 at the first.
bool namesSteps(const QList<Lv2ScalePoint>& points, float minimum)
{
    if (points.isEmpty())
        return false;
    // The sum is made in double and then narrowed, so it is compared at the same precision as the
    // stored float.
    for (qsizetype i = 0; i < points.size(); ++i)
        if (points[i].value != float(double(minimum) + double(i)))
            return false;
    return true;
}

std::unique_ptr<Lv2Instance> instantiate(const AudioPluginSlot& slot, const QStringList& skippedBundles)
{
    slot.validated();
    const auto world = defaultWorld(skippedBundles);
    const std::optional<Lv2Plugin> plugin = installedPlugin(*world, slot);
    if (!plugin)
        fail(QStringLiteral("The selected audio plug-in is no longer installed."));
    if (!plugin->isEffect())
        fail(QStringLiteral("This audio plug-in requires extra input/output buses. This editor supports stereo effects without sidechains."));
    auto unit = load(world, *plugin);
    // The preset goes first and the saved values after it, so single parameters override what the
    // preset set.
    if (slot.factoryPreset && !unit->applyPreset(*slot.factoryPreset))
        fail(QStringLiteral("The saved factory preset is not available in this version of %1.").arg(slot.name));
    applyParameterValues(*unit, slot);
    return unit;
}

AudioPluginInspection inspect(Lv2Instance& unit, const QString& name)
{
    AudioPluginInspection inspection;
    inspection.name = name;
    for (const Lv2Port& port : unit.plugin().ports) {
        // Leaves out ports a user could not adjust within a range: outputs, ports without finite
        // bounds, and ports whose minimum is not below the maximum.
        if (port.kind != Lv2Port::Kind::control || !port.input || !isFinite(port) || !(*port.minimum < *port.maximum))
            continue;
        AudioPluginParameter parameter;
        // Decimal text, the form that parameterAddress parses back from a slot's saved values.
        parameter.address = QString::number(port.index);
        parameter.name = port.name;
        parameter.minimum = *port.minimum;
        parameter.maximum = *port.maximum;
        parameter.value = unit.controlValue(port.index).value_or(0.0f);
        parameter.unit = port.unit;
        // Labels that do not follow whole steps are left out, and the parameter is then described
        // by its range alone.
        if (port.enumeration && namesSteps(port.scalePoints, parameter.minimum)) {
            QList<QString> steps;
            for (const Lv2ScalePoint& point : port.scalePoints)
                steps.append(point.label);
            parameter.values = steps;
        }
        inspection.parameters.append(parameter);
    }
    for (const Lv2Preset& preset : unit.world().presets(unit.plugin().uri))
        inspection.presets.append({preset.number, preset.label});

    // Has to be read before the latency, because measuring can activate the instance; it is put
    // back to inactive if it was so before.
    const bool wasActive = unit.isActive();
    // Frames become seconds here: 480 frames at 48000 per second are 0.01.
    inspection.latency = unit.latencyFrames() / unit.sampleRate();
    if (!wasActive)
        unit.deactivate();
    return inspection;
}

void render(const AudioPluginSlot& slot, const QString& inputPath, const QString& outputPath,
            const QStringList& skippedBundles)
{
    const auto world = defaultWorld(skippedBundles);
    const std::optional<Lv2Plugin> plugin = installedPlugin(*world, slot);
    if (!plugin)
        fail(QStringLiteral("The selected audio plug-in is no longer installed."));
    // The bus layout is known from the description, so a plug-in with extra buses is never loaded.
    if (!plugin->isEffect())
        fail(QStringLiteral("This editor supports stereo LV2 plug-ins without extra buses or sidechains."));
    // Deactivated and freed on every way out.
    const std::unique_ptr<Lv2Instance> unit = load(world, *plugin);

    if (slot.factoryPreset) {
        // A negative number is refused before the plug-in is asked, with a message of its own.
        if (*slot.factoryPreset < 0)
            fail(QStringLiteral("Invalid factory preset."));
        require(unit->applyPreset(*slot.factoryPreset) ? 0 : invalidPropertyValueStatus,
                QStringLiteral("Selecting plug-in factory preset"));
    }
    // Goes through the raw keys because parameterValuesInAddressOrder silently leaves out those
    // that are no address. Without this pass, such a saved value would vanish from the render
    // unnoticed.
    for (auto it = slot.parameterValues.cbegin(); it != slot.parameterValues.cend(); ++it) {
        if (!parameterAddress(it.key(), std::numeric_limits<quint32>::max()))
            fail(QStringLiteral("This parameter address is not supported by the offline audio plug-in host."));
    }
    applyParameterValues(*unit, slot);

    AudioFileReader input(inputPath);
    // The input is not converted, so its rate and channel count must already match what the
    // instance was created for.
    if (input.sampleRate() != sampleRate || input.channels() != channels)
        fail(QStringLiteral("Unsupported plug-in audio format."));
    const qint64 inputFrames = input.frameCount();

    std::array<std::vector<float>, channels> staging;
    std::array<std::vector<float>, channels> output;
    for (int channel = 0; channel < channels; ++channel) {
        staging[channel].assign(blockFrames, 0.0f);
        output[channel].assign(blockFrames, 0.0f);
    }
    // The plug-in is given raw pointers into these vectors, so they must not be resized from here
    // on.
    unit->connectStereo(staging[0].data(), staging[1].data(), output[0].data(), output[1].data());
    unit->activate();

    // The frame count goes through seconds because latencyFrames sets its limit in seconds; the
    // result is in frames again.
    const std::optional<qint64> latency = latencyFrames(unit->latencyFrames() / sampleRate);
    if (unit->plugin().latencyPort()) {
        // Measuring ran the plug-in; start again from a clean state.
        unit->deactivate();
        unit->activate();
    }
    if (!latency)
        fail(QStringLiteral("The audio plug-in reports unsupported processing latency."));
    // The output is late by the latency, so that many extra frames must run for the end of the
    // input to come out.
    const qint64 totalFrames = inputFrames + *latency;

    AudioFileWriter writer(outputPath, fileType(outputPath), sampleRate, channels);
    qint64 rendered = 0;
    qint64 written = 0;
    while (rendered < totalFrames) {
        const qint64 frames = std::min<qint64>(totalFrames - rendered, blockFrames);
        // Clears the block before last time's samples can be heard again; whatever the input does
        // not fill stays silent.
        for (auto& channel : staging)
            std::fill_n(channel.begin(), frames, 0.0f);

        // The input, then silence that flushes the plug-in's tail.
        const qint64 wanted = std::min(inputFrames - input.framePosition(), frames);
        qint64 got = 0;
        // A read may return fewer frames than asked, so the targets move on by what has arrived
        // until the block is complete. Once the input is used up, `wanted` is 0 and the loop is
        // skipped.
        while (got < wanted) {
            float* const targets[channels] = {staging[0].data() + got, staging[1].data() + got};
            const qint64 read = input.readPlanar(targets, wanted - got);
            if (read <= 0)
                fail(QStringLiteral("Plug-in input audio ended before its declared frame count."));
            got += read;
        }

        unit->run(quint32(frames));

        // The first `latency` frames of the whole output are the plug-in's delay.
        const qint64 dropped = std::min(std::max<qint64>(*latency - rendered, 0), frames);
        const qint64 kept = frames - dropped;
        for (auto& channel : output) {
            for (qint64 i = 0; i < kept; ++i) {
                // Moves the kept frames to the front in place. The read index is never behind the
                // write index, so no sample is overwritten before it is used. Dropped frames are
                // not tested for NaN or infinity.
                const float sample = channel[size_t(dropped + i)];
                if (!std::isfinite(sample))
                    fail(QStringLiteral("The audio plug-in produced invalid audio samples."));
                channel[size_t(i)] = sample;
            }
        }
        if (kept > 0) {
            const float* const sources[channels] = {output[0].data(), output[1].data()};
            writer.writePlanar(sources, kept);
            written += kept;
        }
        rendered += frames;
    }
    // Dropping the latency from input plus latency leaves exactly the input's frame count.
    if (written != inputFrames)
        fail(QStringLiteral("The audio plug-in render ended early."));
    writer.close();
}

std::optional<qint64> latencyFrames(double seconds)
{
    if (!(seconds >= 0 && seconds <= maximumLatency)) // NaN fails both; -0.0 >= 0 holds
        return std::nullopt;
    return MediaAudio::frameCount(seconds);
}

// Reads a saved key as an address. A leading sign is skipped, so "+7" and "7" both give 7; a
// number too large for 64 bits, or above `maximum`, gives none.
std::optional<quint64> parameterAddress(const QString& key, quint64 maximum)
{
    if (!AudioPluginSlot::isParameterAddress(key))
        return std::nullopt;
    const bool signedKey = key.front() == QLatin1Char('+') || key.front() == QLatin1Char('-');
    bool ok = false;
    const quint64 address = QStringView(key).mid(signedKey ? 1 : 0).toULongLong(&ok);
    if (!ok || address > maximum)
        return std::nullopt;
    return address;
}

QList<std::pair<quint64, float>> parameterValuesInAddressOrder(const AudioPluginSlot& slot)
{
    // The map iterates in key order, which the stable sort keeps for equal addresses.
    QList<std::pair<quint64, float>> values;
    for (auto it = slot.parameterValues.cbegin(); it != slot.parameterValues.cend(); ++it) {
        if (const auto address = parameterAddress(it.key()))
            values.append({*address, it.value()});
    }
    // Stability decides between keys with the same address: "+7" sorts before "7" in the map, so
    // the value of "7" is set last and stays.
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return values;
}

} // namespace AudioPluginOfflineRenderer
