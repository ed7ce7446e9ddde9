#pragma once

#include <QString>

#include <optional>

// Where the RED SDK library is loaded from.
namespace REDSdkFolder {

// VELLUMTIDE_RED_SDK_PATH when it names an existing folder by an absolute path, else the
// "RED" folder of the installed resources (share/vellumtide/RED beside bin/).
QString libraryDirectory();

// The same choice for a given variable value (none when unset) and resources folder.
QString choose(const std::optional<QString>& environmentValue, const QString& resourcesFolder);

}
