#pragma once

#include "base/DesktopServices.h"
#include "session/ArtistBrowser.h"
#include "session/ArtistWebPrompts.h"
#include "session/ArtistWebsiteDataStore.h"
#include "support/ArtistServiceStandIn.h"
#include "support/HttpsStandIn.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWebEnginePage>
#include <QWidget>

#include <gtest/gtest.h>

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <memory>

// The service's pages on a local HTTPS stand-in: "localhost" is the service, "127.0.0.1" the
// challenge host. Browsers made from setup() use a web profile in a temporary folder.
class ArtistStandIn {
    // Before the server, which reads them until it stops.
    std::mutex m_mutex;
    std::map<std::string, std::string> m_pages;
    std::condition_variable m_release; // ends the held requests
    bool m_released = false;
    int m_holding = 0;

public:
    static constexpr int waitMs = 20000; // a stuck page fails instead of hanging

    ArtistStandIn()
    {
        auto& server = https.server();
        server.Get("/login", [](const httplib::Request& request, httplib::Response& response) {
            if (request.has_param("cookie"))
                response.set_header("Set-Cookie", "vt_session=signed-in; Path=/; Secure; HttpOnly");
            response.set_content(page("Sign in", "<p>Sign in to Vellumtide.</p><form method=post action=\"/auth/session\">"
                                                 "<button id=go>Sign in</button></form>"),
                                 "text/html");
        });
        // The sign-in form: the website writes its cookies, then shows the dashboard.
        server.Post("/auth/session", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "vt_session=signed-in; Path=/; Secure; HttpOnly");
            response.set_header("Set-Cookie", "vt_account=1; Path=/account; Secure");
            response.set_header("Set-Cookie", "vt_theme=dark; Path=/; Secure");
            response.set_redirect("/dashboard", 303);
        });
        server.Get("/dashboard/export.bin", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Disposition", "attachment; filename=\"export.bin\"");
            response.set_content(std::string(4096, 'x'), "application/octet-stream");
        });
        // A page that does not answer until the stand-in ends.
        server.Get("/dashboard/held", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(m_mutex);
            ++m_holding;
            m_release.wait(lock, [this] { return m_released; });
            --m_holding;
            response.set_content(page("Held", "<p>Late</p>"), "text/html");
        });
        // Pages that serve() named, else a plain page named after its path.
        server.Get(R"(/(dashboard|account|auth)(/.*)?)", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(m_mutex);
            const auto served = m_pages.find(request.path);
            response.set_content(served != m_pages.end() ? served->second : page(request.path, "<p>" + request.path + "</p>"),
                                 "text/html");
        });
        server.Get("/challenge", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(page("Challenge", "<p>Verify</p>"), "text/html");
        });
        server.Get("/challenge/confirm", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(page("Challenge", "<script>parent.postMessage('answer:' + confirm('From a frame'), '*');"
                                                   "</script>"),
                                 "text/html");
        });
        api.emplace(https);
        https.start();

        service = standInService(https);
        service.paymentHosts = {QStringLiteral("checkout.pay.test"), QStringLiteral("billing.pay.test"),
                                QStringLiteral("invoice.pay.test"), QStringLiteral("connect.pay.test")};
        service.challengeHost = https.otherOrigin().host();
        store = std::make_shared<ArtistWebsiteDataStore>(folder.filePath(QStringLiteral("WebData")));
    }

    ~ArtistStandIn()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_release.notify_all();
        api->holdStorage(false);
        https.stop();
    }

    // A page whose body is the given HTML.
    static std::string page(const std::string& title, const std::string& body)
    {
        return ArtistServiceStandIn::page(title, body);
    }

    // Whether a request for "/dashboard/held" is waiting for its answer.
    bool holding()
    {
        const std::lock_guard lock(m_mutex);
        return m_holding > 0;
    }

    // Serves the HTML at a path below "/dashboard", "/account" or "/auth".
    void serve(const std::string& path, const std::string& html)
    {
        const std::lock_guard lock(m_mutex);
        m_pages[path] = html;
    }

    ArtistBrowser::Setup setup(std::shared_ptr<ArtistWebPrompts> usedPrompts = {}) const
    {
        return {.desktop = desktop,
                .prompts = usedPrompts ? usedPrompts : prompts,
                .dataStore = store,
                .service = service};
    }

    // The challenge host's certificate is the stand-in's own, which only a main-frame load can
    // accept: a browser that takes 127.0.0.1 for the service accepts it once for the shared profile,
    // as a public certificate would be accepted for every frame.
    bool acceptChallengeCertificate()
    {
        auto other = setup();
        other.service.origin = https.otherOrigin();
        ArtistBrowser browser(other);
        QSignalSpy loads(&browser.page(), &QWebEnginePage::loadFinished);
        const bool accepted = nextLoad(loads) == true;
        https.clearRequests();
        return accepted;
    }

    QUrl url(const QString& path) const { return service.origin.resolved(QUrl(path)); }

    // Waits, within the limit, until the condition holds.
    static bool waitUntil(const std::function<bool()>& condition)
    {
        const QDeadlineTimer deadline(waitMs);
        while (!condition()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    // Waits for the page's next finished load and answers whether it succeeded.
    static std::optional<bool> nextLoad(QSignalSpy& finished)
    {
        if (finished.isEmpty() && !finished.wait(waitMs))
            return std::nullopt;
        return finished.takeFirst().at(0).toBool();
    }

    // Waits until the widget shows more than one colour.
    static bool painted(QWidget& view)
    {
        return waitUntil([&] {
            const QImage image = view.grab().toImage();
            const QRgb first = image.pixel(0, 0);
            for (int y = 0; y < image.height(); y += 2) {
                for (int x = 0; x < image.width(); x += 2) {
                    if (image.pixel(x, y) != first)
                        return true;
                }
            }
            return false;
        });
    }

    // Clicks the view of the page where the element's centre is, as the artist would.
    static void click(QWidget& view, QWebEnginePage& page, const char* id)
    {
        const QVariantList centre =
            evaluate(page, QStringLiteral("(() => { const r = document.getElementById('%1')"
                                          ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
                               .arg(QLatin1String(id)))
                .toList();
        ASSERT_EQ(centre.size(), 2) << id;
        QWidget* target = view.focusProxy() ? view.focusProxy() : &view;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(centre[0].toInt(), centre[1].toInt()));
    }

    // Runs the script in the page's main frame and answers its result.
    static QVariant evaluate(QWebEnginePage& page, const QString& script)
    {
        auto result = std::make_shared<std::optional<QVariant>>();
        page.runJavaScript(script, [result](const QVariant& value) { *result = value; });
        waitUntil([&] { return result->has_value(); });
        return result->value_or(QVariant());
    }

    QTemporaryDir folder;
    HttpsStandIn https;
    std::optional<ArtistServiceStandIn> api; // the service's JSON routes and storage host
    ArtistServiceConfiguration service;
    std::shared_ptr<ArtistWebsiteDataStore> store;
    std::shared_ptr<FakeDesktopServices> desktop = std::make_shared<FakeDesktopServices>();
    std::shared_ptr<FakeArtistWebPrompts> prompts = std::make_shared<FakeArtistWebPrompts>();
};
