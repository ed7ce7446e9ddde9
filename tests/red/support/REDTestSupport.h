#pragma once

#include "standin/RedSdkStandinControl.h"

#include <QMap>
#include <QString>

namespace REDTest {

// The folder that holds the stand-in SDK library.
QString standinFolder();

// A synthetic clip for the stand-in SDK.
struct ClipSpec {
    int width = 64;
    int height = 32;
    qint64 frames = 48;
    double fps = 24;
    int audioChannels = 2;
    qint64 audioSamples = 48000;
    int sampleRate = 48000;
    bool gpu = false;
    QMap<QString, double> more; // further keys of the clip file (statuses)
};

// Writes the clip file `name` into `folder` and returns its path.
QString writeClip(const QString& folder, const QString& name, const ClipSpec& spec);

// The stand-in's test controls (the library the bridge loads, shared with it).
const VtRedStandinControl& standin();

}
