#include "ArtistSampleService.h"

#include "standin/ArtistServiceStandIn.h"
#include "standin/HttpsStandIn.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaWriter.h"

#include <QDir>
#include <QFile>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

// The tune is computed and written with these same two values; if they differed between the two,
// its pitch and length would change.
constexpr int sampleRate = 48000;
constexpr int channels = 2;

using Site = ArtistServiceStandIn;

// A page of the signed-in website: a bar of its sections above the body.
std::string signedInPage(const std::string& title, const std::string& body)
{
    const std::string bar =
        "<nav style=\"display:flex;gap:16px;padding-bottom:12px;border-bottom:1px solid #ccc;margin-bottom:16px\">"
        "<b>Vellumtide</b><a href=\"/dashboard\">Dashboard</a><a href=\"/dashboard/songs\">My music</a>"
        "<a href=\"/dashboard/albums\">My albums</a><a href=\"/account\">Account</a>"
        "<a href=\"/auth/sign-out\">Sign out</a></nav>";
    // The title is escaped here, but the body goes in as HTML, so callers must escape any plain
    // text they put into it.
    return Site::page(title, bar + "<h1>" + Site::escaped(title) + "</h1>" + body);
}

// A page for signed-in visitors; others go to the sign-in page.
httplib::Server::Handler signedInRoute(std::string title, std::string body)
{
    // The handler owns its strings because it runs long after this call has returned.
    return [title = std::move(title), body = std::move(body)](const httplib::Request& request,
                                                              httplib::Response& response) {
        if (!Site::signedIn(request)) {
            response.set_redirect("/login", 302);
            return;
        }
        response.set_content(signedInPage(title, body), "text/html");
    };
}

std::string songListHtml()
{
    std::string rows;
    // A song without an artist, such as "Paper Boats", is listed under "Your music". Escaping
    // matters here: one artist's name contains "&".
    for (const auto& song : ArtistSampleService::songs())
        rows += "<li><b>" + Site::escaped(song.title) + "</b> · " + Site::escaped(song.artist.value_or("Your music")) +
                " · " + song.extension + "</li>";
    return "<ul>" + rows + "</ul><p><a href=\"/dashboard/songs/new\">Upload a song</a></p>";
}

// A tune of four notes rising through a major chord, each fading out, a little wider in the right
// channel; interleaved stereo.
std::vector<float> tune(double frequency)
{
    // 4 s at 48000 Hz make 192000 frames, so each note gets 48000 frames, one second.
    const qint64 frames = qint64(ArtistSampleService::songSeconds * sampleRate);
    const qint64 noteFrames = frames / 4;
    // Ratios to the first note: a frequency of 220 gives 220, 275, 330 and 440 Hz.
    const double steps[] = {1.0, 5.0 / 4.0, 3.0 / 2.0, 2.0};
    std::vector<float> samples(size_t(frames) * channels);
    for (qint64 i = 0; i < frames; ++i) {
        // The limit keeps frames left over from the division by four in the last note, so the
        // index never passes the end of steps.
        const qint64 note = std::min<qint64>(i / noteFrames, 3);
        // Time restarts at zero with each note, so the sine and the envelope both begin at zero
        // and the note starts without a click.
        const double t = double(i - note * noteFrames) / sampleRate;
        // Rises over 10 ms while decaying: the factor is about 0.29 after half a second and 0.08
        // at the end of the note.
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-2.5 * t);
        for (int c = 0; c < channels; ++c) {
            // The right channel is 0.3 % higher, 220.66 Hz against 220, so the two channels drift
            // in and out of phase.
            const double pitch = frequency * steps[note] * (c == 0 ? 1.0 : 1.003);
            // Left and right alternate: frame 10 fills samples 20 and 21. The factor 0.3 keeps the
            // peaks well below full scale.
            samples[size_t(i) * channels + size_t(c)] = float(0.3 * envelope * std::sin(2 * std::numbers::pi * pitch * t));
        }
    }
    return samples;
}

// Throws when the file cannot be opened, so a missing file does not become an empty song.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The sample audio " + path.toStdString() + " cannot be read.");
    return file.readAll();
}

} // namespace

QUuid ArtistSampleService::sampleAccount()
{
    return QUuid(QStringLiteral("5A3C1F0E-7B2D-4E68-9A41-3C0D2B6E8F17"));
}

// Builds the same list on each call. The entries cover both audio formats, a missing artist and
// titles or names with "&", "/" and ":". A song added here is also paged, listed and synthesized,
// but needs an id of its own, because the id names its file.
QList<ArtistSampleService::Song> ArtistSampleService::songs()
{
    return {
        {QUuid(QStringLiteral("0B6F2E1A-3C4D-4E5F-8A9B-1C2D3E4F5A61")), "Midnight Drive", "Sample Artist", "m4a", 220.0},
        {QUuid(QStringLiteral("1C7A3F2B-4D5E-4F60-9B8C-2D3E4F5A6B72")), "Golden Hour", "Sample Artist", "wav", 261.63},
        {QUuid(QStringLiteral("2D8B4A3C-5E6F-4071-8C9D-3E4F5A6B7C83")), "Paper Boats", std::nullopt, "m4a", 293.66},
        {QUuid(QStringLiteral("3E9C5B4D-6F70-4182-9DAE-4F5A6B7C8D94")), "Slow Tide (demo)", "Sample Artist & Friends", "wav",
         196.0},
        {QUuid(QStringLiteral("4FAD6C5E-7081-4293-8EBF-5A6B7C8D9EA5")), "Night/Drive: Live.", "Sample Artist", "m4a", 246.94},
    };
}

// Five songs at two a page: page 0 holds songs 0 and 1, page 1 holds 2 and 3, both with hasMore
// true; page 2 holds song 4, and hasMore is false because 6 < 5 fails. A page past the end gives
// an empty list.
std::string ArtistSampleService::songsPage(int page)
{
    const QList<Song> all = songs();
    nlohmann::json list = nlohmann::json::array();
    const qsizetype first = qsizetype(page) * pageSize;
    for (qsizetype i = first; i >= 0 && i < all.size() && i < first + pageSize; ++i) {
        const Song& song = all[i];
        // A missing artist is sent as null, so the key is present for each song.
        list.push_back({{"id", song.id.toString(QUuid::WithoutBraces).toStdString()},
                        {"title", song.title},
                        {"artist_name", song.artist ? nlohmann::json(*song.artist) : nlohmann::json(nullptr)}});
    }
    return nlohmann::json{{"songs", list}, {"hasMore", first + pageSize < all.size()}}.dump();
}

void ArtistSampleService::writeSong(const Song& song, const QString& path)
{
    const std::vector<float> samples = tune(song.frequency);
    // A frame is one sample for each channel: 384000 samples are 192000 frames.
    const qint64 frames = qint64(samples.size()) / channels;
    // The media layer's failures are runtime errors with a sentence.
    if (song.extension == "wav") {
        AudioFileWriter writer(path, AudioFileType::wav, sampleRate, channels);
        writer.writeInterleaved(samples.data(), frames);
        writer.close();
    } else {
        // Any extension other than "wav" is written as AAC. Both branches complete the file before
        // returning, because the constructor reads it back straight away.
        MediaWriter writer(path);
        const int track = writer.addAudioTrack({channels, sampleRate, MediaAudioCodec::aac});
        writer.start();
        writer.appendAudio(track, samples.data(), frames);
        writer.finish();
    }
}

// The routes and data must be in place before the server starts. The audio is made here too, so
// construction takes as long as writing all the songs.
ArtistSampleService::ArtistSampleService(HttpsStandIn& https, ArtistServiceStandIn& api, const QString& folder,
                                         const QUuid& account)
{
    api.setAccount(account);
    // From here on the song list and downloads need the cookie that the sign-in form sets.
    api.requireSignIn();
    const QDir audio(folder);
    const QList<Song> all = songs();
    // Sets pages 0, 1 and 2 for five songs; a request for page 3 then gets 404. The second
    // condition keeps page 0 answering, with an empty list, if there are no songs.
    for (int page = 0; page * pageSize < all.size() || page == 0; ++page)
        api.setPage(page, 200, songsPage(page));
    for (const Song& song : all) {
        // The file is named by id, so the slash in "Night/Drive: Live." never reaches a path.
        const QString name = song.id.toString(QUuid::WithoutBraces) + QLatin1Char('.') + QString::fromStdString(song.extension);
        writeSong(song, audio.filePath(name));
        const std::string path = "/storage/" + name.toStdString();
        const QByteArray bytes = readAll(audio.filePath(name));
        // The same path string is used for the stored file and the song's redirect; storage looks
        // it up exactly, so the two must not differ.
        api.store(path, song.extension == "wav" ? "audio/wav" : "audio/mp4", bytes.toStdString());
        api.setSongStorage(song.id, path);
    }

    auto& server = https.server();
    // Open to everyone: as a signed-in route it would redirect to itself.
    server.Get("/login", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            Site::page("Sign in · Vellumtide",
                       "<h1>Sign in to Vellumtide</h1>"
                       "<p>This is a stand-in of the Vellumtide service on this computer, with a sample account. "
                       "No password is needed.</p>"
                       "<form method=post action=\"/auth/session\">"
                       "<p><label>Email<br><input name=email type=email size=32 readonly value=\"" +
                           Site::escaped(email) +
                           "\"></label></p>"
                           "<p><button id=sign-in type=submit style=\"font-size:16px;padding:6px 18px\">Sign in</button></p>"
                           "</form><p><a href=\"/auth/forgot-password\">Forgot your password?</a></p>"),
            "text/html");
    });
    // The sign-in form: the website writes its session cookie, then shows the dashboard.
    server.Post("/auth/session", [](const httplib::Request&, httplib::Response& response) {
        // The cookie's value is what signedIn looks for, and it is the whole session: the server
        // keeps no record of who signed in.
        response.set_header("Set-Cookie", std::string(ArtistServiceStandIn::signedInCookie) +
                                              "; Path=/; Secure; HttpOnly; SameSite=Lax");
        // 303 makes the browser fetch the dashboard with GET instead of repeating the POST.
        response.set_redirect("/dashboard", 303);
    });
    server.Get("/auth/sign-out", [](const httplib::Request&, httplib::Response& response) {
        // The same name and path as at sign-in are needed to replace that cookie; Max-Age=0 makes
        // the browser drop it.
        response.set_header("Set-Cookie", "vt_session=; Path=/; Secure; HttpOnly; Max-Age=0");
        response.set_redirect("/login", 303);
    });
    server.Get("/auth/forgot-password", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(Site::page("Reset your password", "<h1>Reset your password</h1><p>The sample account has "
                                                               "no password. <a href=\"/login\">Sign in</a></p>"),
                             "text/html");
    });
    const std::string accountText = "<p>Signed in as " + Site::escaped(email) + ".</p><p>Account id " +
                                    account.toString(QUuid::WithoutBraces).toUpper().toStdString() + "</p>";
    server.Get("/dashboard", signedInRoute("Dashboard", accountText + songListHtml()));
    server.Get("/dashboard/songs", signedInRoute("My music", songListHtml()));
    server.Get("/dashboard/songs/new",
               signedInRoute("Upload a song", "<p>The stand-in keeps its sample songs; uploads are not stored.</p>"));
    server.Get("/dashboard/albums", signedInRoute("My albums", "<p>No albums yet.</p>"
                                                               "<p><a href=\"/dashboard/albums/new\">New album</a></p>"));
    server.Get("/dashboard/albums/new",
               signedInRoute("New album", "<p>The stand-in keeps no albums; nothing is stored.</p>"));
    server.Get("/account", signedInRoute("Account", accountText));
    server.Get("/support/contact", signedInRoute("Contact support", "<p>Requests to the stand-in go nowhere.</p>"));
}
