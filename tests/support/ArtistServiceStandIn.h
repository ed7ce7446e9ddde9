#pragma once

#include "session/ArtistServiceConfiguration.h"
#include "support/HttpsStandIn.h"

#include <QUuid>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// The service configuration that points at the stand-in and trusts its certificate.
inline ArtistServiceConfiguration standInService(const HttpsStandIn& https)
{
    ArtistServiceConfiguration service;
    service.origin = https.origin();
    service.httpsPort = https.port();
    service.trustedCertificates = {https.certificate()};
    return service;
}

// The service's JSON routes on an HttpsStandIn, installed before it starts: "/api/desktop/me"
// names the account for a request carrying the signed-in cookie, "/api/desktop/library?page=N"
// answers the pages set, the download route redirects to the storage host (the stand-in's other
// origin), whose "/storage/..." answers the audio. Handlers run on the server's threads.
class ArtistServiceStandIn {
public:
    static constexpr const char* signedInCookie = "vt_session=signed-in";

    explicit ArtistServiceStandIn(HttpsStandIn& https)
        : m_https(https)
    {
        auto& server = https.server();
        server.Get("/api/desktop/me", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_mutex);
            if (m_identityStatus) {
                response.status = *m_identityStatus;
                response.set_content(m_identityBody, "application/json");
            } else if (request.get_header_value("Cookie").find(signedInCookie) != std::string::npos && m_account) {
                response.set_content("{\"id\": \"" + m_account->toString(QUuid::WithoutBraces).toStdString() + "\"}",
                                     "application/json");
            } else {
                response.status = 401;
                response.set_content("{\"error\": \"unauthorized\"}", "application/json");
            }
        });
        server.Get("/api/desktop/library", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_mutex);
            const auto page = m_pages.find(request.get_param_value("page"));
            if (page == m_pages.end()) {
                response.status = 404;
                return;
            }
            response.status = page->second.first;
            if (response.status == 302)
                response.set_header("Location", page->second.second);
            else
                response.set_content(page->second.second, "application/json");
        });
        server.Get(R"(/api/desktop/library/([^/]+)/download)",
                   [this](const httplib::Request&, httplib::Response& response) {
                       const std::lock_guard lock(m_mutex);
                       response.status = m_downloadStatus;
                       const std::string location = m_location.value_or(storageURL("/storage/Song.mp3"));
                       if (!location.empty())
                           response.set_header("Location", location);
                   });
        server.Get(R"(/storage/.*)", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            ++m_storageWaiting;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !m_holdStorage; });
            --m_storageWaiting;
            response.status = m_storageStatus;
            response.set_content(m_audio, "audio/mpeg");
        });
    }

    // The account the service names for a signed-in request; none answers 401 for everyone.
    void setAccount(const std::optional<QUuid>& account)
    {
        const std::lock_guard lock(m_mutex);
        m_account = account;
    }
    // Every identity request answers this status and body instead.
    void answerIdentity(int status, const std::string& body = {})
    {
        const std::lock_guard lock(m_mutex);
        m_identityStatus = status;
        m_identityBody = body;
    }
    // The answer to one page: 200 and its JSON, or a status (302: body is the Location).
    void setPage(int page, int status, const std::string& body)
    {
        const std::lock_guard lock(m_mutex);
        m_pages[std::to_string(page)] = {status, body};
    }
    // The download route's status and Location (empty: none; default a storage URL).
    void setDownload(int status, const std::optional<std::string>& location = std::nullopt)
    {
        const std::lock_guard lock(m_mutex);
        m_downloadStatus = status;
        m_location = location;
    }
    void setStorage(int status, const std::string& audio)
    {
        const std::lock_guard lock(m_mutex);
        m_storageStatus = status;
        m_audio = audio;
    }
    // While held, storage requests wait (at most 20 s) until released.
    void holdStorage(bool held)
    {
        const std::lock_guard lock(m_mutex);
        m_holdStorage = held;
        m_changed.notify_all();
    }
    int storageWaiting() const
    {
        const std::lock_guard lock(m_mutex);
        return m_storageWaiting;
    }

    // A URL of the storage host: another host of the same stand-in.
    std::string storageURL(const std::string& path) const
    {
        return m_https.otherOrigin().toString().toStdString() + path;
    }
    std::string serviceURL(const std::string& path) const { return m_https.origin().toString().toStdString() + path; }

private:
    HttpsStandIn& m_https;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QUuid> m_account;
    std::optional<int> m_identityStatus;
    std::string m_identityBody;
    std::map<std::string, std::pair<int, std::string>> m_pages;
    int m_downloadStatus = 302;
    std::optional<std::string> m_location;
    int m_storageStatus = 200;
    std::string m_audio = std::string(64 * 1024, 'a');
    bool m_holdStorage = false;
    int m_storageWaiting = 0;
};
