#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// Where the worker program is, and the folder of one exchange with it: shared by the plug-in jobs
// and the reading of plug-in descriptions, which both run in the worker.
namespace AudioPluginWorkerProgram {

inline const QString name = QStringLiteral("VellumtideAudioPluginWorker");

// The override when one is set, else the application's helper program (AppPaths::helperProgram). Throws
// AudioPluginError when there is none or it is not executable; a chosen location that fails is
// not replaced by another one.
QString path();
// The absolute path of the program at `path`; throws that same error when it is not an executable file.
QString executable(const QString& path);
// None by default; the application never sets one. Meant to be set before any job starts.
void setOverride(const std::optional<QString>& path);
std::optional<QString> override();

// Creates the exchange folder "vellumtide-au-<ID>" in `parent`, new, readable by its owner only.
// Throws UserFacingError when it cannot be made or already exists.
QString createExchangeFolder(const QString& parent, const QUuid& id);

} // namespace AudioPluginWorkerProgram
