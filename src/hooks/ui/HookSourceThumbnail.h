#pragma once

#include "model/VideoClip.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

// A still of the hook's source clip at one timeline time, on a dark rounded well; the "film"
// symbol while there is none. A new clip or time clears the still and loads again; a load that
// was overtaken is dropped.
class HookSourceThumbnail final : public QWidget {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<QImage>(QUrl, double, std::optional<REDRawSettings>, std::stop_token)>;

    explicit HookSourceThumbnail(QWidget* parent = nullptr);
    ~HookSourceThumbnail() override;

    // Shows the clip at `time`; the same clip id and time keep the current still.
    void setSource(const VideoClip& clip, double time);
    const std::optional<QImage>& image() const { return m_image; }
    // Loads started so far.
    int generation() const { return m_generation; }

    // Seam: the still loader.
    Loader loader;

    QSize sizeHint() const override { return {100, 66}; }

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> load(QPointer<HookSourceThumbnail> self, int generation, VideoClip clip, double time,
                              std::stop_token stop);

    std::optional<QString> m_key;
    std::optional<QImage> m_image;
    int m_generation = 0;
    std::optional<std::stop_source> m_stop;
};
