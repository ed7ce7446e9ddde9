#pragma once

#include "library/CreationProject.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <optional>

// The cover frame of one video creation, made again for every revision. Each run takes a
// generation at its start and writes the frame only while that generation is still the latest,
// so a superseded run never replaces the cover; the previous frame stays until a run finishes.
// Used on the GUI thread.
class ProjectVideoCoverLoader final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The latest frame; none shows the symbol.
    const std::optional<QImage>& image() const { return m_image; }
    quint64 generation() const { return m_generation; }
    // A run of the latest generation has not finished yet.
    bool running() const { return m_running; }
    // The revision of the last load; none before the first and for unsaved creations.
    const std::optional<QUuid>& revision() const { return m_revision; }
    bool loaded() const { return m_loaded; }

    // Starts a run for the creation as it is now, dropping the result of any earlier run. A
    // creation without clips clears the frame at once.
    void load(const CreationProject& project);

signals:
    void imageChanged();
    // A run of the latest generation finished (with or without a frame).
    void finished();

private:
    static QCoro::Task<> run(QPointer<ProjectVideoCoverLoader> loader, quint64 generation, VideoClip clip);
    void finish(quint64 generation, const std::optional<QImage>& image);
    void setImage(const std::optional<QImage>& image);

    std::optional<QImage> m_image;
    std::optional<QUuid> m_revision;
    quint64 m_generation = 0;
    bool m_running = false;
    bool m_loaded = false;
};
