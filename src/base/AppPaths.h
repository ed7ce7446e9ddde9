#pragma once

#include <QString>

// Standard folders of the desktop.
namespace AppPaths {
QString applicationSupport(); // per-user application data
QString movies();
QString downloads();
QString temporary();
// The user's own cache folder, for files the application can make again.
QString cache();
// The installed resources: share/vellumtide beside the executable's bin/ folder.
QString resources();
// A helper program of the application, `name` in libexec/vellumtide beside the executable's bin/
// folder when it is there (an installed tree), else the file beside the executable (the build tree).
QString helperProgram(const QString& name);
}
