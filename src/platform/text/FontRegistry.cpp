/*
 * Finds font faces by PostScript name, asking the files registered in this process first, then
 * fontconfig, then the alias table. Registration records a file's faces by name and hands the file
 * to Qt when a GUI application exists; lookups check that the file is still there and forget it if
 * not. One non-recursive mutex covers the maps and fontconfig, so forgetFile relies on its
 * caller's lock, while face, font and file take the lock only through exactFace and must not hold
 * it themselves.
 */
#include "FontRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

struct NamedFace {
    QString name;
    FontRegistry::Face face;
};

using FontSetPointer = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

QString patternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Every face of a pattern set that carries a PostScript name, in the set's order.
QList<NamedFace> namedFaces(const FcFontSet& set, const QString& file = {})
{
    QList<NamedFace> faces;
    for (int index = 0; index < set.nfont; ++index) {
        FcPattern* pattern = set.fonts[index];
        const QString name = patternString(pattern, FC_POSTSCRIPT_NAME);
        if (name.isEmpty())
            continue;
        // A given path is kept exactly as the caller wrote it, because forgetFile matches faces to
        // files by comparing this string.
        faces.append({name, {patternString(pattern, FC_FAMILY), patternString(pattern, FC_STYLE),
                             file.isEmpty() ? patternString(pattern, FC_FILE) : file}});
    }
    return faces;
}

// The faces of a font file in file order; only regular files are read, so a pipe never blocks.
QList<NamedFace> fileFaces(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    FontSetPointer set(FcFontSetCreate(), &FcFontSetDestroy);
    int count = 0;
    const QByteArray encoded = QFile::encodeName(path);
    FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(encoded.constData()), static_cast<unsigned>(-1), nullptr,
                       &count, set.get());
    return namedFaces(*set, path);
}

// The installed faces that match a pattern, with their PostScript name, family, style and file.
QList<NamedFace> installedFaces(FcPattern* pattern)
{
    // FcFontList fills in just the properties listed here, so one that namedFaces reads must be
    // among them.
    FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
    FontSetPointer set(FcFontList(nullptr, pattern, objects), &FcFontSetDestroy);
    FcObjectSetDestroy(objects);
    return set ? namedFaces(*set) : QList<NamedFace>();
}

bool hasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

FontRegistry& FontRegistry::shared()
{
    // Never deleted, so code that still runs during process exit finds the registry and its mutex
    // alive.
    static FontRegistry* registry = new FontRegistry;
    return *registry;
}

const QList<std::pair<QString, QString>>& FontRegistry::aliases()
{
    // Design names of variable-font instances map to the static cuts; proprietary faces to free
    // look-alikes.
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("DMSans-9ptRegular_Regular"), QStringLiteral("DMSans-Regular")},
        {QStringLiteral("SpaceGrotesk-Light_Medium"), QStringLiteral("SpaceGrotesk-Medium")},
        {QStringLiteral("SpaceGrotesk-Light_Bold"), QStringLiteral("SpaceGrotesk-Bold")},
        {QStringLiteral("HelveticaNeue-Bold"), QStringLiteral("LiberationSans-Bold")},
        {QStringLiteral("Baskerville-Bold"), QStringLiteral("LibreBaskerville-Bold")},
        {QStringLiteral("Georgia-Bold"), QStringLiteral("Gelasio-Bold")},
    };
    return table;
}

QStringList FontRegistry::postScriptNames(const QString& path) const
{
    QStringList names;
    const QMutexLocker locker(&m_mutex);
    for (const NamedFace& face : fileFaces(path))
        names.append(face.name);
    return names;
}

QStringList FontRegistry::availableNames() const
{
    QSet<QString> names;
    {
        const QMutexLocker locker(&m_mutex);
        FcPattern* all = FcPatternCreate();
        for (const NamedFace& face : installedFaces(all))
            names.insert(face.name);
        FcPatternDestroy(all);
        // Walks a copy of the keys, since forgetFile removes entries from m_files.
        for (const QString& path : QStringList(m_files.keys()))
            if (isGone(path))
                forgetFile(path);
        for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it)
            names.insert(it.key());
    }
    for (const auto& [alias, target] : aliases())
        if (names.contains(target))
            names.insert(alias);
    return QStringList(names.cbegin(), names.cend());
}

void FontRegistry::registerFile(const QString& path)
{
    const QMutexLocker locker(&m_mutex);
    if (m_files.contains(path)) {
        if (!isGone(path))
            return;
        forgetFile(path);
    }
    const QList<NamedFace> faces = fileFaces(path);
    // Nothing is recorded for a file without named faces, so a later call for the same path reads
    // it again.
    if (faces.isEmpty())
        return;
    // The id is also -1 when Qt refuses the font; the names are recorded all the same.
    m_files.insert(path, hasGuiApplication() ? QFontDatabase::addApplicationFont(path) : -1);
    for (const NamedFace& face : faces) {
        QList<Face>& candidates = m_registered[face.name];
        // A file that holds a name twice answers with its first face.
        if (std::none_of(candidates.cbegin(), candidates.cend(), [&](const Face& known) { return known.file == path; }))
            candidates.append(face.face);
    }
}

bool FontRegistry::isGone(const QString& path)
{
    struct stat buffer {};
    if (::stat(QFile::encodeName(path).constData(), &buffer) == 0)
        return false;
    // ENOTDIR covers a parent folder that has been replaced by a file.
    return errno == ENOENT || errno == ENOTDIR;
}

void FontRegistry::forgetFile(const QString& path) const
{
    // The path must be in m_files: take() returns 0 for an unknown key, and 0 can be a real font
    // id.
    const int id = m_files.take(path);
    if (id >= 0 && hasGuiApplication())
        QFontDatabase::removeApplicationFont(id);
    for (auto it = m_registered.begin(); it != m_registered.end();) {
        it->removeIf([&](const Face& face) { return face.file == path; });
        // A name left without faces is erased, so exactFace can call first() on any entry it
        // finds.
        it = it->isEmpty() ? m_registered.erase(it) : std::next(it);
    }
}

std::optional<FontRegistry::Face> FontRegistry::exactFace(const QString& name) const
{
    const QMutexLocker locker(&m_mutex);
    // Each pass returns, breaks or forgets one gone file, so the loop ends. With files A and B
    // both holding the name and A deleted, the second pass answers from B.
    while (true) {
        const auto registered = m_registered.constFind(name);
        if (registered == m_registered.cend())
            break;
        const Face first = registered->first();
        if (!isGone(first.file))
            return first;
        forgetFile(first.file);
    }
    // Consulted after the registrations, so a name cached as missing still resolves once a file
    // holding it is registered.
    if (const auto known = m_installed.constFind(name); known != m_installed.cend())
        return *known;

    std::optional<Face> found;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray encoded = name.toUtf8();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(encoded.constData()));
    for (const NamedFace& face : installedFaces(pattern))
        if (face.name == name) { // fontconfig compares without case
            found = face.face;
            break;
        }
    FcPatternDestroy(pattern);
    // Misses are cached too, as an empty optional, which spares repeated fontconfig queries; the
    // answer then stands for the registry's life.
    m_installed.insert(name, found);
    return found;
}

std::optional<FontRegistry::Face> FontRegistry::face(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    if (auto found = exactFace(name))
        return found;
    // Follows one step only: the target goes to exactFace and is not looked up as an alias again.
    // Without a Georgia-Bold face, that name answers with Gelasio-Bold, if present.
    for (const auto& [alias, target] : aliases())
        if (alias == name)
            return exactFace(target);
    return std::nullopt;
}

std::optional<QFont> FontRegistry::font(const QString& name) const
{
    if (!hasGuiApplication())
        return std::nullopt;
    const std::optional<Face> found = face(name);
    if (!found)
        return std::nullopt;
    // The family alone would leave Qt to choose the cut; the style name asks for the one found.
    QFont font(found->family);
    font.setStyleName(found->style);
    return font;
}

std::optional<QString> FontRegistry::file(const QString& name) const
{
    if (const std::optional<Face> found = face(name))
        return found->file;
    return std::nullopt;
}
