/*
 * Holds the table of fuzz targets and prepares the process they run in. Targets add themselves
 * during static initialisation. When they run, they take an emptied folder below one scratch
 * folder per process and write their input there. Failures of the machine abort with a message.
 */
#include "FuzzTarget.h"

#include "base/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace FuzzTarget {

std::map<std::string, Function>& all()
{
    // Built on the first call, so a registration from another file's static initialiser finds it
    // ready whatever the order.
    static std::map<std::string, Function> targets;
    return targets;
}

bool add(const char* name, Function function)
{
    // A name already present keeps its first function.
    all().emplace(name, function);
    return true;
}

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // QGuiApplication keeps referring to argc and argv for its whole life, so they must be static.
    static int argc = 1;
    static char name[] = "vt_fuzz";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: libFuzzer's programs exit without returning.
    new QGuiApplication(argc, argv);
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

QString scratchFolder()
{
    static QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("vt-fuzz-XXXXXX")));
    if (!folder.isValid()) {
        std::fprintf(stderr, "vt_fuzz: no scratch folder in %s\n", qPrintable(QDir::tempPath()));
        std::abort();
    }
    return folder.path();
}

QString freshFolder(const QString& name)
{
    QDir folder(QDir(scratchFolder()).filePath(name));
    // Clears what the previous input left, so each run depends on its own bytes alone.
    folder.removeRecursively();
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "vt_fuzz: cannot make %s\n", qPrintable(folder.path()));
        std::abort();
    }
    return folder.path();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        std::fprintf(stderr, "vt_fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

} // namespace FuzzTarget
