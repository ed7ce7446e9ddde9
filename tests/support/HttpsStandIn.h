#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class SSLServer;
}

// A local HTTPS server on loopback that stands in for the service in tests. Its certificate is
// made when it is constructed, for "localhost" and "127.0.0.1", so the same server answers as two
// hosts. Add routes to server() before start(); handlers run on the server's own threads.
class HttpsStandIn {
public:
    HttpsStandIn();
    ~HttpsStandIn();
    HttpsStandIn(const HttpsStandIn&) = delete;
    HttpsStandIn& operator=(const HttpsStandIn&) = delete;

    httplib::SSLServer& server() { return *m_server; }

    // Listens on an ephemeral port of 127.0.0.1.
    void start();
    // Stops listening and waits for the handlers to end; the destructor does it too.
    void stop();

    int port() const { return m_port; }
    QUrl origin() const;      // https://localhost:<port>
    QUrl otherOrigin() const; // https://127.0.0.1:<port>
    const QSslCertificate& certificate() const { return m_certificate; }

    // "GET /login" for each request answered so far, in order.
    QStringList requests() const;
    // The same requests with the host they were sent to and their Cookie header (empty when none).
    struct Received {
        QString request;
        QString host;
        QString cookie;
        bool hasCookie = false;
    };
    QList<Received> received() const;
    void clearRequests();

private:
    QSslCertificate m_certificate;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    QStringList m_requests;
    QList<Received> m_received;
};
