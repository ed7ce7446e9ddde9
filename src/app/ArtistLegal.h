#pragma once

#include "app/DesktopLegalDocument.h"

#include "base/Clock.h"
#include "base/UserDefaults.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// The desktop terms shipped with the program and each account's acceptance of them on this
// computer. An acceptance counts while its version and digest equal those of the shipped file.
namespace ArtistLegal {

// One terms file as read.
struct Terms {
    std::optional<QUrl> resource;                // absent when there is no such file
    std::optional<QByteArray> data;              // absent when the file cannot be read
    std::optional<DesktopLegalDocument> document; // absent when the bytes do not decode
    QString digest;                              // lower-case SHA-256 hex of data; empty without data

    bool operator==(const Terms&) const = default;
};

// Reads, decodes and digests the terms file at the path.
Terms load(const QString& path);

// "Legal/desktop-legal.json" among the installed resources.
QString resourcePath();

// The shipped terms, loaded once on first use from any thread and kept for the process.
const Terms& shipped();
const std::optional<QUrl>& resource();
const std::optional<QByteArray>& data();
const std::optional<DesktopLegalDocument>& document();
const QString& digest();

// The user-defaults key of an account's acceptance record: "desktop.legal." and the upper-case UUID.
QString recordKey(const QUuid& user);

// Whether the account accepted exactly these terms here. An absent user never has.
bool accepted(const Terms& terms, const std::optional<QUuid>& user, const UserDefaults& defaults);
bool accepted(const std::optional<QUuid>& user, const UserDefaults& defaults = UserDefaults::standard());

// Records the account's acceptance of these terms, stamped by the clock; does nothing when the
// terms could not be loaded.
void accept(const Terms& terms, const QUuid& user, UserDefaults& defaults, const Clock& clock = Clock::system());
void accept(const QUuid& user, UserDefaults& defaults = UserDefaults::standard());

// The service website's pages the terms view links to, on the website's origin.
inline constexpr const char* desktopTermsPath = "/legal/desktop";
inline constexpr const char* websiteTermsPath = "/legal/terms";
inline constexpr const char* privacyPolicyPath = "/legal/privacy";
QUrl websitePage(const QUrl& website, const char* path);

} // namespace ArtistLegal
