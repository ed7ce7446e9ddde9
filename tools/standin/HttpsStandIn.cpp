/*
 * Runs an HTTPS server on the loopback address and records the requests it receives. Each
 * constructor obtains a certificate and key, builds the server from them and shares setUp for the
 * common settings; routes are added before start, which binds the port and runs the listening loop
 * on a thread of its own. stop ends that loop and joins the thread. The server's threads append to
 * the request lists while callers read or clear them, so one mutex guards both lists.
 */
#include "HttpsStandIn.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <random>
#include <thread>
#include <stdexcept>
#include <string>

namespace {

// Owns both OpenSSL objects and frees them when it goes out of scope, also when a later step
// throws.
struct PemCertificate {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, &X509_free};
};

// OpenSSL reports failure through return values; this turns them into an exception naming the
// step.
void check(bool ok, const char* step)
{
    if (!ok)
        throw std::runtime_error(std::string("The HTTPS stand-in could not be set up: ") + step);
}

// A self-signed P-256 certificate for the loopback names, valid for a day.
PemCertificate makeCertificate()
{
    PemCertificate made;
    made.key.reset(EVP_EC_gen("P-256"));
    check(made.key != nullptr, "key");
    made.certificate.reset(X509_new());
    X509* certificate = made.certificate.get();
    // Versions count from zero, so 2 means X.509 v3, which the extensions below require.
    check(certificate && X509_set_version(certificate, 2) == 1, "version");
    // A random serial sets this certificate apart from earlier ones with the same issuer name. The
    // shift drops one bit, so the number stays non-negative even where long has 32 bits.
    check(ASN1_INTEGER_set(X509_get_serialNumber(certificate), long(std::random_device{}() >> 1)) == 1, "serial");
    // Starting an hour in the past tolerates a clock that runs slightly behind.
    check(X509_gmtime_adj(X509_getm_notBefore(certificate), -3600) && X509_gmtime_adj(X509_getm_notAfter(certificate), 86400),
          "validity");
    check(X509_set_pubkey(certificate, made.key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(certificate);
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                                     -1, 0) == 1,
          "name");
    // Issuer and subject are the same name, as a self-signed certificate needs.
    check(X509_set_issuer_name(certificate, name) == 1, "issuer");
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // The alternative names cover the hosts of both origin() and otherOrigin(); clients match the
    // host against these, so a host missing here would fail the TLS check.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:FALSE"},
                                     std::pair{NID_ext_key_usage, "serverAuth"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        check(extension && X509_add_ext(certificate, extension, -1) == 1, "extension");
        // X509_add_ext stores a copy, so this one still has to be freed here.
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all the fields set above.
    check(X509_sign(certificate, made.key.get(), EVP_sha256()) > 0, "signature");
    return made;
}

// Reads PEM text into an OpenSSL object with the given reader, or throws.
template<typename Object, typename Reader>
Object* readPem(const QByteArray& text, Reader read, const char* step)
{
    // The BIO reads the text in place without copying it, so the text must outlive it. The object
    // returned below belongs to the caller.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(text.constData(), int(text.size())), &BIO_free);
    check(bio != nullptr, step);
    Object* object = read(bio.get(), nullptr, nullptr, nullptr);
    if (!object)
        ERR_clear_error(); // the failed read leaves nothing for later TLS calls to misread
    check(object != nullptr, step);
    return object;
}

QByteArray pem(X509* certificate)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    check(bio && PEM_write_bio_X509(bio.get(), certificate) == 1, "PEM");
    char* data = nullptr;
    // The pointer leads into the BIO's own memory; the QByteArray copies the bytes before the BIO
    // is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, qsizetype(size));
}

} // namespace

HttpsStandIn::HttpsStandIn()
{
    const PemCertificate made = makeCertificate();
    // QSslCertificate reads encoded data, not OpenSSL objects, so the certificate goes through
    // PEM.
    m_certificate = QSslCertificate(pem(made.certificate.get()), QSsl::Pem);
    // The server takes its own references to the certificate and key.
    m_server = std::make_unique<httplib::SSLServer>(made.certificate.get(), made.key.get());
    setUp();
}

// Uses a given certificate and key instead of making them. Text that cannot be read as PEM throws,
// naming the file at fault.
HttpsStandIn::HttpsStandIn(const QByteArray& certificatePem, const QByteArray& keyPem)
{
    PemCertificate given;
    given.certificate.reset(readPem<X509>(certificatePem, PEM_read_bio_X509, "certificate file"));
    given.key.reset(readPem<EVP_PKEY>(keyPem, PEM_read_bio_PrivateKey, "key file"));
    m_certificate = QSslCertificate(pem(given.certificate.get()), QSsl::Pem);
    m_server = std::make_unique<httplib::SSLServer>(given.certificate.get(), given.key.get());
    setUp();
}

void HttpsStandIn::setUp()
{
    // The server's constructor does not throw for a certificate or key it cannot use; that shows
    // only here.
    check(m_server->is_valid(), "server context");
    // The library's default would share the port with any later server of the same user
    // (SO_REUSEPORT); a taken port must fail instead.
    m_server->set_socket_options([](socket_t socket) {
        // Lets a new server take the port while closed connections of an earlier one still linger.
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // Browsers keep connections open; a short keep-alive lets the server stop soon.
    m_server->set_keep_alive_timeout(1);
    // It listens on 127.0.0.1 alone; a peer from elsewhere is refused all the same.
    m_server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // Unhandled passes the request on to the routes; Handled ends it with the 403.
        if (loopbackPeer(request.remote_addr))
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 403;
        return httplib::Server::HandlerResponse::Handled;
    });
    m_server->set_logger([this](const httplib::Request& request, const httplib::Response&) {
        const std::lock_guard lock(m_mutex);
        // Both lists grow under one lock, so entry n of each is the same request. The last field
        // tells a missing Cookie header from an empty one.
        m_requests.append(QString::fromStdString(request.method + ' ' + request.target));
        m_received.append({m_requests.last(), QString::fromStdString(request.get_header_value("Host")),
                           QString::fromStdString(request.get_header_value("Cookie")), request.has_header("Cookie")});
    });
}

bool HttpsStandIn::loopbackPeer(const std::string& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined first.
HttpsStandIn::~HttpsStandIn()
{
    stop();
}

void HttpsStandIn::stop()
{
    m_server->stop();
    // Not joinable when never started or already stopped, so the destructor can call this again
    // after an explicit stop.
    if (m_thread.joinable())
        m_thread.join();
}

// Port 0 takes any free port. Binding happens on the calling thread, so a taken port throws to the
// caller, and the port number is known before the loop starts.
void HttpsStandIn::start(int port)
{
    if (port == 0) {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        check(m_port > 0, "listening");
    } else if (m_server->bind_to_port("127.0.0.1", port)) {
        m_port = port;
    } else {
        throw std::runtime_error("Port " + std::to_string(port) + " of 127.0.0.1 is not free.");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // A stop before the loop runs would be missed and the thread would listen for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits in steps of 1 ms for the loop to run; if it does not within 20 s, the check below
    // throws.
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    check(m_server->is_running(), "running");
}

QUrl HttpsStandIn::origin() const
{
    return QUrl(QStringLiteral("https://localhost:%1").arg(m_port));
}

// The same server and port under another host name, so a browser treats it as a separate origin
// and does not send it the cookies set for localhost.
QUrl HttpsStandIn::otherOrigin() const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(m_port));
}

// Returns a copy made under the lock, so the caller can go through it while new requests arrive.
QStringList HttpsStandIn::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<HttpsStandIn::Received> HttpsStandIn::received() const
{
    const std::lock_guard lock(m_mutex);
    return m_received;
}

// Clears both lists under one lock, so their entries stay paired.
void HttpsStandIn::clearRequests()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
    m_received.clear();
}
