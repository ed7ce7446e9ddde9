/*
 * Keeps the per-platform label, publisher page and link hosts in one switch, from which the public
 * functions each pick a part. acceptsPostURL then tests a link step by step against those hosts
 * and refuses at the first mismatch.
 */
#include "ContentDestination.h"

namespace {

// Settings of the build: each platform's publisher page and the hosts of its post links.
struct DestinationSettings {
    const char* label;
    const char* publisher;
    QStringList hosts;
};

DestinationSettings settings(ContentDestination destination)
{
    // Instagram posts through the same business composer page as Facebook.
    static const char* const businessComposer = "https://business.facebook.com/latest/composer";
    // There is no default case, so compilers that check enum switches can point out a platform
    // added without settings.
    switch (destination) {
    case ContentDestination::tikTok:
        return {"TikTok", "https://www.tiktok.com/tiktokstudio/upload", {QStringLiteral("tiktok.com")}};
    case ContentDestination::instagram:
        return {"Instagram", businessComposer, {QStringLiteral("instagram.com")}};
    case ContentDestination::youtube:
        return {"YouTube", "https://studio.youtube.com/", {QStringLiteral("youtube.com"), QStringLiteral("youtu.be")}};
    case ContentDestination::facebook:
        return {"Facebook", businessComposer, {QStringLiteral("facebook.com"), QStringLiteral("fb.watch")}};
    case ContentDestination::snapchat:
        return {"Snapchat", "https://profile.snapchat.com/", {QStringLiteral("snapchat.com")}};
    }
    // Reached only by a value outside the enumerators; with no hosts, acceptsPostURL then refuses
    // every link.
    return {"", "", {}};
}

} // namespace

QString label(ContentDestination destination)
{
    return QString::fromUtf8(settings(destination).label);
}

QUrl publisherURL(ContentDestination destination)
{
    return QUrl(QString::fromUtf8(settings(destination).publisher), QUrl::StrictMode);
}

QStringList acceptedPostHosts(ContentDestination destination)
{
    return settings(destination).hosts;
}

bool acceptsPostURL(ContentDestination destination, const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty() || url.scheme().toLower() != QLatin1String("https"))
        return false;
    if (!url.userName(QUrl::FullyEncoded).isEmpty() || !url.password(QUrl::FullyEncoded).isEmpty())
        return false;
    // The encoded form turns an international host name into its ASCII spelling, so the comparison
    // below is between plain lower-case ASCII names.
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty())
        return false;
    // QUrl reports -1 when the link names no port.
    if (url.port() != -1 && url.port() != 443)
        return false;
    for (const QString& accepted : acceptedPostHosts(destination)) {
        // The added dot makes the match end on a label boundary: m.youtube.com passes for
        // youtube.com, while notyoutube.com does not.
        if (host == accepted || host.endsWith(QLatin1Char('.') + accepted))
            return true;
    }
    return false;
}
