#pragma once

#include <QByteArray>
#include <QString>

// The files through which the application and the worker exchange one job. The application makes
// a folder named folderPrefix + an upper-case UUID in the temporary directory; the worker is started
// with the paths of the request and result files and exits 0 on success, 1 with the failure text on
// standard error otherwise.
namespace AudioPluginExchange {

inline const QString folderPrefix = QStringLiteral("vellumtide-au-");
inline const QString requestFileName = QStringLiteral("request.json"); // compact AudioPluginWorkerRequest
inline const QString resultFileName = QStringLiteral("result.json");   // compact AudioPluginInspection, or renderResult
inline const QString errorFileName = QStringLiteral("error.txt");      // the worker's standard error
inline const QByteArray renderResult = QByteArrayLiteral("{}");
inline constexpr int successStatus = 0;
inline constexpr int failureStatus = 1;

} // namespace AudioPluginExchange
