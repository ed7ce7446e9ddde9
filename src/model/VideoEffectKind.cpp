/*
 * Supplies the title of each effect kind and the table of numbers it lets the user adjust. The
 * tables are built together on the first call of controls() and are read-only from then on.
 * VideoEffectSlot takes both its starting values and its range checks from them, so narrowing a
 * range here makes stored slots outside it fail to load.
 */
#include "VideoEffectKind.h"

#include <QMap>

QString title(VideoEffectKind kind)
{
    switch (kind) {
    case VideoEffectKind::colorControls: return QStringLiteral("Color correction");
    case VideoEffectKind::colorWheels: return QStringLiteral("Color adjustments");
    case VideoEffectKind::exposure: return QStringLiteral("Exposure");
    case VideoEffectKind::whiteBalance: return QStringLiteral("White balance");
    case VideoEffectKind::highlightsShadows: return QStringLiteral("Highlights and shadows");
    case VideoEffectKind::vignette: return QStringLiteral("Vignette");
    case VideoEffectKind::sepia: return QStringLiteral("Sepia");
    case VideoEffectKind::blur: return QStringLiteral("Blur");
    case VideoEffectKind::sharpen: return QStringLiteral("Sharpen");
    case VideoEffectKind::lut: return QStringLiteral("Color LUT");
    case VideoEffectKind::greenScreen: return QStringLiteral("Green / blue screen");
    case VideoEffectKind::personCutout: return QStringLiteral("Person cutout");
    case VideoEffectKind::filmGrain: return QStringLiteral("Film grain");
    }
    // Reached only by a value that is no enumerator. With no default branch, compilers can warn
    // when a new kind lacks a title.
    return {};
}

namespace {

using P = VideoEffectParameter;

// Labels are decoded as UTF-8 because some hold characters outside ASCII, such as the dot in
// "Exposure · stops".
VideoEffectControl control(P id, const char* label, double lower, double upper, double defaultValue)
{
    return {id, QString::fromUtf8(label), {lower, upper}, defaultValue};
}

QMap<VideoEffectKind, QList<VideoEffectControl>> makeTables()
{
    using K = VideoEffectKind;
    QMap<K, QList<VideoEffectControl>> tables;
    tables[K::colorControls] = {control(P::amount, "Brightness", -1, 1, 0), control(P::secondary, "Contrast", 0, 3, 1),
                                control(P::tertiary, "Saturation", 0, 3, 1)};
    tables[K::exposure] = {control(P::amount, "Exposure · stops", -5, 5, 0)};
    // VideoEffectSlot::isActive() repeats 6500 and 0 as the neutral values, so a change to these
    // defaults must be made there as well.
    tables[K::whiteBalance] = {control(P::amount, "Temperature · K", 2000, 12000, 6500),
                               control(P::secondary, "Tint", -100, 100, 0)};
    tables[K::highlightsShadows] = {control(P::amount, "Highlights", 0, 1, 1), control(P::secondary, "Shadows", -1, 1, 0)};
    tables[K::vignette] = {control(P::amount, "Intensity", 0, 2, 0.6), control(P::secondary, "Radius", 0.1, 2, 1)};
    tables[K::sepia] = {control(P::amount, "Amount", 0, 1, 0.5)};
    tables[K::blur] = {control(P::amount, "Radius", 0, 100, 6)};
    tables[K::sharpen] = {control(P::amount, "Amount", 0, 2, 0.6)};
    tables[K::lut] = {control(P::amount, "Mix", 0, 1, 1)};
    tables[K::greenScreen] = {control(P::amount, "Tolerance", 0, 1, 0.35), control(P::secondary, "Softness", 0.01, 0.5, 0.12),
                              control(P::tertiary, "Spill reduction", 0, 1, 0.5)};
    tables[K::filmGrain] = {control(P::amount, "Amount", 0, 1, 0.15), control(P::secondary, "Grain size", 1, 6, 1.5)};
    // QMap's operator[] inserts an empty list for a missing key and leaves filled ones alone. Here
    // that adds colorWheels and personCutout; without it controls() would dereference the end
    // iterator for them.
    for (K kind : allCases<K>())
        tables[kind]; // kinds without numbers get an empty table
    return tables;
}

} // namespace

const QList<VideoEffectControl>& controls(VideoEffectKind kind)
{
    // Initialised once, even with several threads calling, and never modified, so the returned
    // reference stays good while the program runs.
    static const QMap<VideoEffectKind, QList<VideoEffectControl>> tables = makeTables();
    return *tables.constFind(kind);
}
