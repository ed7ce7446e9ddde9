#pragma once

#include "platform/plugins/Lv2Plugin.h"
#include "platform/plugins/Lv2World.h"

#include <QtGlobal>

#include <memory>
#include <optional>

// One loaded LV2 plug-in, run offline in blocks on one thread. The host offers the URID map and
// unmap, options (sample rate and block lengths), bounded block lengths, a log that writes to
// standard error and the worker extension: work that the plug-in schedules is done on the same
// thread after the call that scheduled it (instantiation, a preset's restore, activation or a
// block), and its answers reach the plug-in before the next block; end_run follows every block.
// A work that fails or answers out of bounds throws AudioPluginError from the call that settles it. Control ports read their values from the instance and audio and CV ports that
// are not connected get scratch memory. Atom sequence ports get memory of their own (at least 8 KiB,
// more when the port asks with rsz:minimumSize), reset before every block: an input holds an empty
// sequence, an output offers its whole room, and whatever a plug-in writes there is discarded
// unread. Other kinds of port (the older event ports among them) are left unconnected when optional
// and refused otherwise.
class Lv2Instance {
public:
    // Loads the plug-in's code. Throws AudioPluginError when the plug-in needs a host feature or
    // a kind of port that this host lacks; returns nullptr when the plug-in refuses to start.
    static std::unique_ptr<Lv2Instance> create(std::shared_ptr<const Lv2World> world, const Lv2Plugin& plugin,
                                               double sampleRate, quint32 maximumBlockLength);
    ~Lv2Instance(); // deactivates when active, then frees the plug-in

    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    const Lv2Plugin& plugin() const;
    const Lv2World& world() const;
    double sampleRate() const;
    quint32 maximumBlockLength() const;

    // The current value of a control port, input or output; nothing for any other port. Input
    // ports start at their default, else at 0 brought into their range.
    std::optional<float> controlValue(quint32 index) const;
    // Sets an input control port; false for any other port.
    bool setControlValue(quint32 index, float value);
    // Sets the input control ports that preset `number` of Lv2World::presets holds and restores
    // the preset's other properties through the plug-in's state interface; false when the plug-in
    // has no such preset. Throws AudioPluginError "Invalid factory preset." when the plug-in lists
    // the preset but its state cannot be read (Lv2World::presetReadable) or sets nothing.
    bool applyPreset(int number);

    // Connects the two audio inputs and the two audio outputs, in port order. Each buffer holds at
    // least maximumBlockLength() frames and stays valid while the instance runs.
    void connectStereo(const float* leftIn, const float* rightIn, float* leftOut, float* rightOut);

    void activate();   // nothing when already active
    void deactivate(); // nothing when not active
    bool isActive() const;
    // Runs `frames` frames, 1 to maximumBlockLength(), through the connected buffers, then the
    // work the block scheduled and end_run.
    void run(quint32 frames);

    // The latency the plug-in reports, in frames; 0 when it has no latency port. Plug-ins write
    // the port only while running, so one block of silence is run first (activating for it when
    // needed): callers reset the plug-in (deactivate, activate) before processing real audio.
    double latencyFrames();

private:
    struct Private;
    explicit Lv2Instance(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
