#pragma once

#include "base/StoredJson.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// An imported 3D colour lookup table. Every table passes the same checks whether it was parsed
// from a .cube file or read from a project, and is fixed once made.
//
// cubeData holds dimension³ entries of four little-endian 32-bit floats (red, green, blue, alpha),
// red changing fastest, then green, then blue; every alpha is exactly 1.
class VideoCubeLUT {
public:
    static constexpr qint64 maximumFileBytes = 20'971'520; // 20 MiB
    static constexpr int maximumDimension = 64;

    const QString& name() const { return m_name; }
    int dimension() const { return m_dimension; }
    const QByteArray& cubeData() const { return m_cubeData; }

    bool operator==(const VideoCubeLUT&) const = default;

    // Reads a local .cube file; throws VideoEffectError.
    static VideoCubeLUT importFile(const QUrl& url);
    // Parses .cube text; the name is used when the file has no title. Throws VideoEffectError.
    static VideoCubeLUT parse(const QByteArray& bytes, const QString& name = QStringLiteral("Imported LUT"));

    static VideoCubeLUT fromJson(const JsonReader& reader);
    Json toJson() const;

private:
    // Throws VideoEffectError unless name, dimension, length and values are valid.
    VideoCubeLUT(QString name, int dimension, QByteArray cubeData);

    QString m_name;
    int m_dimension = 0;
    QByteArray m_cubeData;
};
