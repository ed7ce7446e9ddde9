#include "REDTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <dlfcn.h>
#include <stdexcept>

namespace REDTest {

QString standinFolder()
{
    return QStringLiteral(VT_RED_STANDIN_DIR);
}

QString writeClip(const QString& folder, const QString& name, const ClipSpec& spec)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the clip file");
    // Declared after the file, so it is destroyed first and flushes its text before the file
    // closes.
    QTextStream out(&file);
    out << "vt-red-standin-clip 1\n";
    // The named fields are inserted over the extra keys, so they win when both set the same one.
    QMap<QString, double> values = spec.more;
    values.insert(QStringLiteral("width"), spec.width);
    values.insert(QStringLiteral("height"), spec.height);
    values.insert(QStringLiteral("frames"), double(spec.frames));
    values.insert(QStringLiteral("fps"), spec.fps);
    values.insert(QStringLiteral("audioChannels"), spec.audioChannels);
    values.insert(QStringLiteral("audioSamples"), double(spec.audioSamples));
    values.insert(QStringLiteral("sampleRate"), spec.sampleRate);
    values.insert(QStringLiteral("gpu"), spec.gpu ? 1 : 0);
    // 17 significant digits bring a double back unchanged.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        out << it.key() << '=' << QString::number(it.value(), 'g', 17) << '\n';
    return path;
}

const VtRedStandinControl& standin()
{
    // Runs once. If it throws, the next call tries again.
    static const VtRedStandinControl* control = [] {
        const QByteArray path = QFile::encodeName(standinFolder() + QStringLiteral("/" VT_RED_SDK_LIBRARY_NAME));
        // Opening a library that is already loaded gives the same instance, which is how the state
        // is shared. The handle is never closed.
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        auto entry = handle ? reinterpret_cast<VtRedStandinGetControlFunction>(dlsym(handle, VT_RED_STANDIN_CONTROL_SYMBOL))
                            : nullptr;
        if (!entry)
            throw std::runtime_error("the stand-in SDK library is missing");
        return entry();
    }();
    return *control;
}

}
