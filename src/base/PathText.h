#pragma once

#include <QString>

// File-name parts of a path, from the text alone (the disk is not touched).
namespace PathText {

// The last component, ignoring trailing slashes: "/a/b.mov/" gives "b.mov".
QString lastComponent(QString path);
// The extension of the last component without its dot, or empty ("clip.R3D" gives "R3D";
// ".hidden" and "name" give "").
QString extension(const QString& path);
// The base name of the last component without its extension.
QString stem(const QString& path);

} // namespace PathText
