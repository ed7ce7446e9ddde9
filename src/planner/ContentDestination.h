#pragma once

#include "base/EnumRaw.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The social platforms a post goes out on. The raw value is the stored form, the id and the key
// of every per-platform map and set of a post.
enum class ContentDestination {
    tikTok,
    instagram,
    youtube,
    facebook,
    snapchat,
};

template <>
struct EnumTable<ContentDestination> {
    static constexpr std::array<EnumEntry<ContentDestination>, 5> entries{{
        {ContentDestination::tikTok, "tikTok"},
        {ContentDestination::instagram, "instagram"},
        {ContentDestination::youtube, "youtube"},
        {ContentDestination::facebook, "facebook"},
        {ContentDestination::snapchat, "snapchat"},
    }};
};

// "TikTok", "Instagram", "YouTube", "Facebook", "Snapchat".
QString label(ContentDestination destination);

// The platform's web publisher page (an absolute https address).
QUrl publisherURL(ContentDestination destination);

// Hosts whose pages (and subdomains) count as the platform's post links, in the order tried.
QStringList acceptedPostHosts(ContentDestination destination);

// Whether a reported post link belongs to the platform: https, no user or password, a host that
// is an accepted host or one of its subdomains, and no port other than 443.
bool acceptsPostURL(ContentDestination destination, const QUrl& url);
