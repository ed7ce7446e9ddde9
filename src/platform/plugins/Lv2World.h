#pragma once

#include "platform/plugins/Lv2Plugin.h"
#include "platform/plugins/Lv2Preset.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct LilvWorldImpl;
struct LilvPluginImpl;

// What a reading leaves out, and whom it tells where it is: `entering` is called with a bundle's
// folder before its manifest is read and again before each of its plug-ins is, so that a reading
// that ends its process can be traced to the bundle it was on.
struct Lv2ReadingTrace {
    QStringList skippedBundles; // bundle folders as absolute clean paths
    std::function<void(const QString& bundlePath)> entering;
};

// The installed LV2 plug-ins as their descriptions tell them. Reading never loads plug-in code,
// but lilv can crash on a malformed description, so only the worker program reads (the
// application's catalogue asks it through Lv2DescriptionJob). One world belongs to one thread at
// a time; separate worlds are independent.
class Lv2World {
public:
    // Searches searchPath().
    Lv2World();
    // What a world reads up front: every bundle's manifest and the LV2 specifications, or the
    // manifests alone. Without the specifications a plug-in reads the same except that its ports
    // have no unit symbols; it is quicker to make where only one plug-in is wanted.
    enum class Reading { full, manifestsOnly };

    // Searches the given folders, separated by ":", bundle by bundle in name order.
    explicit Lv2World(const QString& searchPath, Reading reading = Reading::full, Lv2ReadingTrace trace = {});
    ~Lv2World();

    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    // Every well-formed plug-in whose library file exists, in lilv's order.
    QList<Lv2Plugin> plugins() const;
    // The plug-ins that are stereo effects (Lv2Plugin::isEffect), in lilv's order.
    QList<Lv2Plugin> effects() const;
    std::optional<Lv2Plugin> plugin(const QString& uri) const;
    // The first plug-in, in lilv's order, whose URI gives these component codes.
    std::optional<Lv2Plugin> plugin(const Lv2ComponentCodes& codes) const;

    // The bundles left out unread because lilv cannot take their manifest: one that declares a
    // plug-in without a URI crashes it.
    QStringList refusedBundles() const;

    // The plug-in's presets in URI order, numbered from 0; empty for an unknown plug-in.
    QList<Lv2Preset> presets(const QString& pluginUri) const;
    // The port values a preset sets, by port index; empty when the plug-in has no such preset.
    // Throws AudioPluginError "Invalid factory preset." for a preset whose state does not read
    // (presetReadable) or that sets nothing.
    QMap<quint32, float> presetValues(const QString& pluginUri, int presetNumber) const;
    // Whether every file the preset's description names (rdfs:seeAlso) is a local Turtle file that
    // reads to its end. lilv makes a state of the manifest's own statements about a preset whose
    // file is missing, damaged or cut off: a state without the values.
    bool presetReadable(const QString& presetUri) const;

    // The folders a default-made world searches; none restores the default. Tests set it.
    static void setSearchPathOverride(const std::optional<QString>& searchPath);
    static std::optional<QString> searchPathOverride();
    // The folders a default-made world searches: the override when one is set, else LV2_PATH when
    // it is set, else lilv's own default on this system (defaultSearchPath).
    static QString searchPath();
    static const QString defaultSearchPath;

private:
    friend class Lv2Instance;
    LilvWorldImpl* lilvWorld() const;
    const LilvPluginImpl* lilvPlugin(const QString& uri) const;

    struct Private;
    std::unique_ptr<Private> d;
};
