/*
 * Splits path text into name, stem and extension; the last two share one rule for which dot
 * counts.
 */
#include "PathText.h"

namespace PathText {

namespace {

qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot does not start an extension, so ".hidden" is all stem. Only the last dot
    // splits: "a.tar.gz" gives "a.tar" and "gz".
    return dot <= 0 ? -1 : dot;
}

} // namespace

QString lastComponent(QString path)
{
    // Stops at one character so that the root stays "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path == QLatin1String("/"))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString extension(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString stem(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

} // namespace PathText
