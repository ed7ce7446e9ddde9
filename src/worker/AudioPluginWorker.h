#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

// The worker program's whole flow: one request file in, one result file out.
namespace AudioPluginWorker {

// Runs the job named by the command line (program name excluded): the request file's path and
// the result file's path. An "inspect" job writes the plug-in's inspection as compact JSON, a
// "render" job renders its input file and writes "{}"; both write the result atomically and read
// the installed descriptions without the request's skipped bundles.
// Throws on any failure: AudioPluginError for a bad command line or operation and from the
// renderer, other UserFacingError values for files and JSON.
void run(const QStringList& arguments);

// The text the program prints for a failure: the error's sentence, or what() for a foreign error.
QString failureText(const std::exception& error);

} // namespace AudioPluginWorker
