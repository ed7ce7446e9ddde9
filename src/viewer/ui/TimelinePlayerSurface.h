#pragma once

#include <QImage>
#include <QMetaObject>
#include <QSize>
#include <QWidget>

#include <memory>

class MediaPlayer;
struct MediaCompositedFrame;

// The picture of one preview player: the player's composed frames fitted on black, and the frame
// compositor of its current item told how many device pixels the picture has on screen, so that
// previews decode no larger than shown.
class TimelinePlayerSurface : public QWidget {
    Q_OBJECT
public:
    explicit TimelinePlayerSurface(QWidget* parent = nullptr);
    ~TimelinePlayerSurface() override;

    // Shows `player` (none for nothing); the same player again only reports the size.
    void setPlayer(std::shared_ptr<MediaPlayer> player);
    const std::shared_ptr<MediaPlayer>& player() const { return m_player; }
    // The frame on show, over the player's own buffer.
    const QImage& frame() const { return m_frame; }
    // The cache key of the image last painted; 0 before any.
    qint64 paintedKey() const { return m_paintedKey; }

    // A composed frame as an image sharing its buffer; null unless 8-bit BGRA.
    static QImage frameImage(const MediaCompositedFrame& frame);
    // `image` scaled to fit inside `bounds`, centred.
    static QRectF fittedRect(QSizeF image, const QRectF& bounds);

signals:
    // The device-pixel size just given to the compositor.
    void decodeSizeReported(QSize pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void takeFrame();
    void updateDecodeSize();
    void watchScreen();

    std::shared_ptr<MediaPlayer> m_player;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_screenConnection;
    QWindow* m_watchedWindow = nullptr;
    QImage m_frame;
    qint64 m_paintedKey = 0;
};
