#pragma once

#include "pluginrecords/AudioPluginInspection.h"
#include "pluginrecords/AudioPluginSlot.h"
#include "platform/plugins/Lv2Instance.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>
#include <utility>

// Loads one effect plug-in and inspects it or renders a file through it. Only the worker program
// calls it, one job per process, so no plug-in code ever runs inside the application. Plug-ins
// are found by the slot's component codes in the default plug-in search path.
namespace AudioPluginOfflineRenderer {

// Working format: 32-bit float, 48 kHz, two channels, processed in blocks of at most 4,096 frames.
inline constexpr int sampleRate = 48000;
inline constexpr int channels = 2;
inline constexpr quint32 blockFrames = 4096;
inline constexpr double maximumLatency = 10; // seconds

// Validates the slot, loads its plug-in (a stereo effect without extra buses), selects its factory
// preset and applies its saved parameter values in ascending address order. The skipped bundle
// folders are not read. Throws AudioPluginError.
std::unique_ptr<Lv2Instance> instantiate(const AudioPluginSlot& slot, const QStringList& skippedBundles = {});

// The value-name points of a port (ordered by value) name its steps from `minimum`: the i-th
// point's value is exactly minimum + i, which is what choosing the i-th name stores.
bool namesSteps(const QList<Lv2ScalePoint>& points, float minimum);

// The writable parameters with a finite range, in port order, the factory presets and the
// latency, under the given name. An enumerated port lists its value names only when they name its
// steps; otherwise it is a plain range. Never fails.
AudioPluginInspection inspect(Lv2Instance& unit, const QString& name);

// Renders the 48 kHz stereo float file at inputPath through the slot's plug-in into outputPath
// (a CAF file for the extension "caf", else WAV), compensating the plug-in's latency so that
// output frame i belongs to input frame i and both files have the same length. Does not validate
// the slot; the skipped bundle folders are not read. Throws AudioPluginError, or MediaError for the
// files.
void render(const AudioPluginSlot& slot, const QString& inputPath, const QString& outputPath,
            const QStringList& skippedBundles = {});

// A latency of 0 to 10 s (negative zero counts as 0) as frames at 48 kHz, halves away from zero;
// nothing for any other value.
std::optional<qint64> latencyFrames(double seconds);

// A parameter key as an address: an optional sign, digits and nothing else, "-" only with zero,
// at most `maximum`.
std::optional<quint64> parameterAddress(const QString& key, quint64 maximum = std::numeric_limits<quint64>::max());

// The saved values as (address, value) in ascending address order, equal addresses in key order,
// so interacting parameters always meet in the same order. Keys that are not addresses are left out.
QList<std::pair<quint64, float>> parameterValuesInAddressOrder(const AudioPluginSlot& slot);

} // namespace AudioPluginOfflineRenderer
