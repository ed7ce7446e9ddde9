#pragma once

#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2Plugin.h"

#include "base/StoredJson.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Plug-in descriptions are read in the worker program, never in the application: lilv asserts or
// crashes on some malformed descriptions, and such a reading must cost one worker process. The
// request goes through the worker's exchange (request.json with the operation "describe", the
// answer in result.json); while it reads, the worker appends the folder of each bundle it enters
// to "progress" beside the result, so that a reading that ends the worker names its bundle.
namespace Lv2DescriptionJob {

inline const QString operation = QStringLiteral("describe");
inline const QString progressFileName = QStringLiteral("progress");
// Seconds a worker may spend on one bundle (its manifest, or one of its plug-ins) before it is
// killed and the bundle counts as unreadable.
inline constexpr double timeLimit = 30;

struct Request {
    QString searchPath;
    QStringList skippedBundles; // bundle folders left out, as absolute clean paths
    // Only the effect with these codes, read with the manifests alone (Lv2World::Reading).
    std::optional<Lv2ComponentCodes> codes;

    bool operator==(const Request&) const = default;

    static Request fromJson(const JsonReader& reader);
    Json toJson() const;
};

// The worker's side: the effects the request asks for, in lilv's order, and the bundles the
// reading refused (Lv2World::refusedBundles), as compact JSON
// ({"effects": [...], "refusedBundles": [...]}). Each bundle entered is appended to the file at `progressPath` first, its
// path ended by a NUL byte, and reaches the file before anything of the bundle is read; an empty
// entry follows the last bundle.
QByteArray answer(const Request& request, const QString& progressPath);

struct Outcome {
    std::optional<QList<Lv2Plugin>> effects; // none unless the worker answered
    QStringList refusedBundles;              // with the effects
    // The bundle the worker was reading when it failed in any way (crashed, was killed, ran out of
    // time or memory); empty when it failed before or after reading bundles.
    QString bundlePath;
    QString failure; // a sentence when there are no effects
};

// The application's side: runs the request in the worker and waits for it, at most timeLimit
// on any one bundle. Never throws.
Outcome read(const Request& request);

// The program that reads: the override when one is set, else AudioPluginWorkerProgram::path().
// Tests set it, so that stand-ins for the plug-in jobs do not answer for it.
void setProgramOverride(const std::optional<QString>& path);
std::optional<QString> programOverride();

} // namespace Lv2DescriptionJob
