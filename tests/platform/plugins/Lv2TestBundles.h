#pragma once

// Writes LV2 bundles that are descriptions only, for listing tests: each plug-in's library is an
// empty file, which listing never opens.

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct Lv2TestPlugin {
    QString uri;
    QString name;
    QString maintainer = QStringLiteral("Test Maker");
    int minorVersion = 0;
    int microVersion = 0;
    int audioInputs = 2;
    int audioOutputs = 2;
    int cvInputs = 0;
    bool library = true;
};

// The path of the project's built test bundles joined with the system folder when it exists.
inline QString lv2PathWithSystem(const QString& folder)
{
    return QDir(QStringLiteral("/usr/lib/lv2")).exists() ? folder + QStringLiteral(":/usr/lib/lv2") : folder;
}

inline bool swhPluginsInstalled()
{
    return QDir(QStringLiteral("/usr/lib/lv2/lcr_delay-swh.lv2")).exists();
}

// One bundle "<bundle>.lv2" in folder holding the plug-ins; returns false when a file cannot be written.
inline bool writeLv2TestBundle(const QString& folder, const QString& bundle, const QList<Lv2TestPlugin>& plugins)
{
    const QString path = folder + QLatin1Char('/') + bundle + QStringLiteral(".lv2");
    if (!QDir().mkpath(path))
        return false;
    QString manifest = QStringLiteral("@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                                      "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                                      "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n\n");
    int number = 0;
    for (const Lv2TestPlugin& plugin : plugins) {
        const QString library = QStringLiteral("plugin%1.so").arg(number++);
        if (plugin.library) {
            QFile file(path + QLatin1Char('/') + library);
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
        QStringList ports;
        int index = 0;
        auto add = [&](const char* direction, const char* kind, int count) {
            for (int i = 0; i < count; ++i, ++index) {
                ports.append(QStringLiteral("[ a lv2:%1 , lv2:%2 ; lv2:index %3 ; lv2:symbol \"p%3\" ; lv2:name \"Port %3\" ]")
                                 .arg(QLatin1String(direction), QLatin1String(kind))
                                 .arg(index));
            }
        };
        add("InputPort", "AudioPort", plugin.audioInputs);
        add("OutputPort", "AudioPort", plugin.audioOutputs);
        add("InputPort", "CVPort", plugin.cvInputs);
        manifest += QStringLiteral("<%1> a lv2:Plugin ;\n    lv2:binary <%2> ;\n").arg(plugin.uri, library);
        if (!plugin.name.isNull())
            manifest += QStringLiteral("    doap:name \"%1\" ;\n").arg(plugin.name);
        if (!plugin.maintainer.isEmpty())
            manifest += QStringLiteral("    doap:maintainer [ foaf:name \"%1\" ] ;\n").arg(plugin.maintainer);
        manifest += QStringLiteral("    lv2:minorVersion %1 ;\n    lv2:microVersion %2 ;\n")
                        .arg(plugin.minorVersion)
                        .arg(plugin.microVersion);
        manifest += QStringLiteral("    lv2:port %1 .\n\n").arg(ports.isEmpty() ? QStringLiteral("[]") : ports.join(QStringLiteral(" , ")));
    }
    QFile file(path + QStringLiteral("/manifest.ttl"));
    return file.open(QIODevice::WriteOnly) && file.write(manifest.toUtf8()) >= 0;
}

// A copy of a folder and everything below it; returns false when something cannot be copied.
inline bool copyLv2Folder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QString& file : source.entryList(QDir::Files | QDir::Hidden))
        if (!QFile::copy(source.filePath(file), to + QLatin1Char('/') + file))
            return false;
    for (const QString& folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!copyLv2Folder(source.filePath(folder), to + QLatin1Char('/') + folder))
            return false;
    return true;
}

// Replaces texts in a bundle's manifest.ttl, each (from, to) in turn; returns false when the file
// cannot be read or written or a text to replace is not in it.
inline bool editLv2Manifest(const QString& bundle, const QList<std::pair<QByteArray, QByteArray>>& edits)
{
    QFile file(bundle + QStringLiteral("/manifest.ttl"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    for (const auto& [from, to] : edits) {
        if (!text.contains(from))
            return false;
        text.replace(from, to);
    }
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A copy of the project's built gain bundle in folder with one more preset, "urn:vellumtide:test:gain#a-damaged"
// (numbered 0), whose description the manifest sends to `file` in the bundle, written with `bytes`
// unless they are none. Returns false when a file cannot be copied or written.
inline bool copyGainWithPresetFile(const QString& builtFolder, const QString& folder, const QString& file,
                                   const std::optional<QByteArray>& bytes)
{
    const QString bundle = folder + QStringLiteral("/vt-gain.lv2");
    if (!copyLv2Folder(builtFolder + QStringLiteral("/vt-gain.lv2"), bundle))
        return false;
    if (bytes) {
        QFile description(bundle + QLatin1Char('/') + file);
        if (!description.open(QIODevice::WriteOnly) || description.write(*bytes) != bytes->size())
            return false;
    }
    QFile manifest(bundle + QStringLiteral("/manifest.ttl"));
    return manifest.open(QIODevice::Append) &&
           manifest.write("\n<urn:vellumtide:test:gain#a-damaged> a pset:Preset ;\n"
                          "    lv2:appliesTo <urn:vellumtide:test:gain> ;\n    rdfs:seeAlso <" +
                          file.toUtf8() + "> .\n") > 0;
}

// A copy of the project's built gain bundle in folder with one more preset, numbered 0: a blank
// node, which the plug-in lists but whose state cannot be read back. Returns false when a file
// cannot be copied or written.
inline bool copyGainWithUnreadablePreset(const QString& builtFolder, const QString& folder)
{
    const QString bundle = folder + QStringLiteral("/vt-gain.lv2");
    const QDir built(builtFolder + QStringLiteral("/vt-gain.lv2"));
    if (!QDir().mkpath(bundle))
        return false;
    for (const QString& file : built.entryList(QDir::Files))
        if (!QFile::copy(built.filePath(file), bundle + QLatin1Char('/') + file))
            return false;
    QFile manifest(bundle + QStringLiteral("/manifest.ttl"));
    return manifest.open(QIODevice::Append) &&
           manifest.write("\n[] a pset:Preset ;\n    lv2:appliesTo <urn:vellumtide:test:gain> ;\n"
                          "    rdfs:label \"Lost\" .\n") > 0;
}
