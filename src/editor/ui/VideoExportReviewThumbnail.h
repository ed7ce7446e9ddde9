#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

// The still at the left of an export row: a frame of the file at `url` from the shared thumbnail
// cache, or the film symbol while there is none.
class VideoExportReviewThumbnail : public QWidget {
    Q_OBJECT
public:
    explicit VideoExportReviewThumbnail(std::optional<QUrl> url = std::nullopt, QWidget* parent = nullptr);

    const std::optional<QUrl>& url() const { return m_url; }
    ~VideoExportReviewThumbnail() override;

    // Loads the still of a new URL; a load still running for the old one is dropped.
    void setUrl(const std::optional<QUrl>& url);
    const std::optional<QImage>& image() const { return m_image; }

    QSize sizeHint() const override { return {72, 64}; }

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();

    std::optional<QUrl> m_url;
    std::optional<QImage> m_image;
    // Set when the running load is superseded or the view ends.
    std::shared_ptr<std::atomic_bool> m_dropped;
};
