#pragma once

#include <QByteArray>
#include <QString>

// What the file system says about the installed bundles of a search path: for each of its
// folders, the entries in it and, for each bundle, the files at the bundle's top with their
// identity, size and modification time. Two equal stamps of one path mean that no bundle was
// added, removed, replaced or edited in between. Reading one stats the files and opens none.
class Lv2BundleStamp {
public:
    Lv2BundleStamp() = default;
    static Lv2BundleStamp read(const QString& searchPath);

    bool operator==(const Lv2BundleStamp&) const = default;

private:
    QByteArray m_facts;
};
