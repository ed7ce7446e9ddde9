#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

class VideoEditorControllerInterface;

// Laid over one output's player surface: shows the controller's framing preview image of that
// output, stretched to the surface, while it has one; hidden otherwise so the player shows through.
// Takes no mouse input.
class FramingImageSurface : public QWidget {
    Q_OBJECT
public:
    FramingImageSurface(VideoEditorControllerInterface* controller, QString profileID, QWidget* parent = nullptr);
    ~FramingImageSurface() override;

    // Listens to the controller under this surface's id and shows its current image.
    void refresh();
    // Shows `image`, or nothing when it is null; the image on show again changes nothing.
    void display(const QImage& image);
    const QImage& shown() const { return m_shown; }
    // How many images were put on show.
    qint64 shownCount() const { return m_shownCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<VideoEditorControllerInterface> m_controller;
    QString m_profileID;
    QUuid m_id = QUuid::createUuid();
    QImage m_shown;
    qint64 m_shownCount = 0;
};
