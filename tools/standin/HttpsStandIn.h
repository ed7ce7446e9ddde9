#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

// A local HTTPS server on loopback that stands in for the service. Its certificate is made when
// it is constructed, for "localhost" and "127.0.0.1", so the same server answers as two hosts;
// or it is given as PEM. Only peers on loopback are answered. Add routes to server() before
// start(); handlers run on the server's own threads.
class HttpsStandIn {
public:
    HttpsStandIn();
    // The certificate and its private key as PEM. Throws std::runtime_error when they do not read.
    HttpsStandIn(const QByteArray& certificatePem, const QByteArray& keyPem);
    ~HttpsStandIn();
    HttpsStandIn(const HttpsStandIn&) = delete;
    HttpsStandIn& operator=(const HttpsStandIn&) = delete;

    httplib::SSLServer& server() { return *m_server; }

    // Listens on the port of 127.0.0.1, or on an ephemeral one for 0. Throws std::runtime_error
    // when the port cannot be had.
    void start(int port = 0);
    // Stops listening and waits for the handlers to end; the destructor does it too.
    void stop();

    int port() const { return m_port; }
    QUrl origin() const;      // https://localhost:<port>
    QUrl otherOrigin() const; // https://127.0.0.1:<port>
    const QSslCertificate& certificate() const { return m_certificate; }

    // Whether a peer's numeric address is on loopback (127.0.0.0/8, ::1, or 127/8 mapped to IPv6).
    static bool loopbackPeer(const std::string& address);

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
    void setUp();

    QSslCertificate m_certificate;
    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    QStringList m_requests;
    QList<Received> m_received;
};
