#pragma once

#include <QByteArray>
#include <QString>

// What the file system says about the installed bundles of a search path: for each of its
// folders, every entry below it, bundles' sub-folders included, with its identity, kind, size and
// modification and change times. Two equal stamps of one path mean that no bundle was added,
// removed, replaced or edited in between (an edit in place changes a file's times even where its
// size stays). Reading one stats the files and opens none but the folders.
class Lv2BundleStamp {
public:
    Lv2BundleStamp() = default;
    static Lv2BundleStamp read(const QString& searchPath);
    // The same facts of one folder (a bundle, say), whatever its name holds.
    static Lv2BundleStamp readFolder(const QString& folder);

    // Lowercase SHA-256 hex of the facts, for keeping a stamp beside what was read under it.
    QString digest() const;

    bool operator==(const Lv2BundleStamp&) const = default;

private:
    QByteArray m_facts;
};
