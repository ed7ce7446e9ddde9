#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The worker's command line: exactly two paths, the request file and the result file.
struct WorkerArguments {
    QString requestPath;
    QString resultPath;

    bool operator==(const WorkerArguments&) const = default;

    // `arguments` excludes the program name. Nothing unless there are exactly two non-empty paths.
    static std::optional<WorkerArguments> parse(const QStringList& arguments);
};
