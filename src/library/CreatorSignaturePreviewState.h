#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MediaPlayer;

// The motion preview of one signature style: its still picture until the artist asks for the
// movie, then a new muted player from the movie's start; stopping pauses it, leaving drops it.
// Both files are "CreatorStyles/<id>.png" and ".mp4" of the installed resources. GUI thread.
class CreatorSignaturePreviewState final : public QObject {
    Q_OBJECT
public:
    // A player of the movie file, or none when it cannot be played.
    using PlayerMaker = std::function<std::shared_ptr<MediaPlayer>(const QString& moviePath)>;

    static QString previewText() { return QStringLiteral("Preview motion"); }
    static QString stopText() { return QStringLiteral("Stop preview"); }
    static QString resourceFolder() { return QStringLiteral("CreatorStyles"); }

    // `resources` defaults to the installed resources; `makePlayer` to moviePlayer().
    explicit CreatorSignaturePreviewState(QString styleID, std::optional<QString> resources = std::nullopt,
                                          PlayerMaker makePlayer = {}, QObject* parent = nullptr);
    ~CreatorSignaturePreviewState() override;

    const QString& styleID() const { return m_styleID; }
    // The file of the style with the extension, when it exists.
    std::optional<QString> resource(const QString& extension) const;

    bool playing() const { return m_playing; }
    const std::shared_ptr<MediaPlayer>& player() const { return m_player; }
    QString buttonText() const { return m_playing ? stopText() : previewText(); }
    QString buttonSymbol() const;

    // The button: stops while playing; else starts the movie from its start, if there is one.
    void toggle();
    // The preview left the screen: pause and drop the player.
    void leave();

    // A real player of a movie file, its frames passed through as they are; none when the file is
    // no movie.
    static std::shared_ptr<MediaPlayer> moviePlayer(const QString& path);

signals:
    void changed();

private:
    QString m_styleID;
    QString m_folder;
    PlayerMaker m_makePlayer;
    std::shared_ptr<MediaPlayer> m_player;
    bool m_playing = false;
};
