#pragma once

#include "standin/HttpsStandIn.h"

#include <QUuid>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// The service's JSON routes on an HttpsStandIn, installed before it starts: "/api/desktop/me"
// names the account for a request carrying the signed-in cookie, "/api/desktop/library?page=N"
// answers the pages set, the download route redirects to the storage host (the stand-in's other
// origin), whose "/storage/..." answers the audio: a file stored for its path, else one answer for
// every path. Handlers run on the server's threads.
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
            } else if (signedIn(request) && m_account) {
                response.set_content("{\"id\": \"" + m_account->toString(QUuid::WithoutBraces).toStdString() + "\"}",
                                     "application/json");
            } else {
                response.status = 401;
                response.set_content("{\"error\": \"unauthorized\"}", "application/json");
            }
        });
        server.Get("/api/desktop/library", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_mutex);
            if (refused(request, response))
                return;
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
                   [this](const httplib::Request& request, httplib::Response& response) {
                       const std::lock_guard lock(m_mutex);
                       if (refused(request, response))
                           return;
                       response.status = m_downloadStatus;
                       const auto song = m_songPaths.find(request.matches[1].str());
                       const std::string location =
                           song != m_songPaths.end() ? storageURL(song->second)
                                                     : m_location.value_or(storageURL("/storage/Song.mp3"));
                       if (!location.empty())
                           response.set_header("Location", location);
                   });
        server.Get(R"(/storage/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            ++m_storageWaiting;
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !m_holdStorage; });
            --m_storageWaiting;
            response.status = m_storageStatus;
            const auto stored = m_stored.find(request.path);
            if (stored != m_stored.end())
                response.set_content(stored->second.second, stored->second.first);
            else
                response.set_content(m_audio, "audio/mpeg");
        });
    }

    // A page of the website whose body is the given HTML.
    static std::string page(const std::string& title, const std::string& body)
    {
        return "<!doctype html><html><head><meta charset=utf-8><link rel=icon href=\"data:,\"><title>" +
               escaped(title) + "</title><style>body{font:16px sans-serif;margin:24px}</style></head><body>" + body +
               "</body></html>";
    }
    // Text as HTML text or attribute value.
    static std::string escaped(const std::string& text)
    {
        std::string made;
        for (const char c : text) {
            switch (c) {
            case '&': made += "&amp;"; break;
            case '<': made += "&lt;"; break;
            case '>': made += "&gt;"; break;
            case '"': made += "&quot;"; break;
            case '\'': made += "&#39;"; break;
            default: made += c;
            }
        }
        return made;
    }

    // Whether a request carries the signed-in cookie.
    static bool signedIn(const httplib::Request& request)
    {
        return request.get_header_value("Cookie").find(signedInCookie) != std::string::npos;
    }

    // From now on the song list and downloads answer 401 to a request without the signed-in cookie.
    void requireSignIn()
    {
        const std::lock_guard lock(m_mutex);
        m_requireSignIn = true;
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
    // The download route of one song (its id as the client writes it, upper-case) redirects to
    // this path of the storage host.
    void setSongStorage(const QUuid& song, const std::string& path)
    {
        const std::lock_guard lock(m_mutex);
        m_songPaths[song.toString(QUuid::WithoutBraces).toUpper().toStdString()] = path;
    }
    // The storage host answers this path with the file.
    void store(const std::string& path, const std::string& contentType, const std::string& bytes)
    {
        const std::lock_guard lock(m_mutex);
        m_stored[path] = {contentType, bytes};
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
    bool refused(const httplib::Request& request, httplib::Response& response) const
    {
        if (!m_requireSignIn || signedIn(request))
            return false;
        response.status = 401;
        return true;
    }

    HttpsStandIn& m_https;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QUuid> m_account;
    std::optional<int> m_identityStatus;
    std::string m_identityBody;
    std::map<std::string, std::pair<int, std::string>> m_pages;
    int m_downloadStatus = 302;
    std::optional<std::string> m_location;
    std::map<std::string, std::string> m_songPaths;
    std::map<std::string, std::pair<std::string, std::string>> m_stored; // content type and bytes
    int m_storageStatus = 200;
    std::string m_audio = std::string(64 * 1024, 'a');
    bool m_holdStorage = false;
    bool m_requireSignIn = false;
    int m_storageWaiting = 0;
};
