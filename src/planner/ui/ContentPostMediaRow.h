#pragma once

#include "planner/ContentAttachment.h"

#include <QImage>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

class DesktopServices;
class DisclosureGroup;
class LineLimitedLabel;
class QLabel;
class QPushButton;
class QToolButton;

// The row of one media file: a thumbnail tile that previews the file, the title, a notice when the
// file cannot be found, buttons that preview the file and show it in the file manager, and the file's
// details. The thumbnail comes from the process-wide cache and is reloaded whenever the reference's
// id, bookmark or unavailability reason changes.
class ContentPostMediaRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize tileSize{112, 76};
    static QString missingNotice() { return QStringLiteral("Media missing. Attach a replacement before posting."); }
    static QString thumbnailUnavailable()
    {
        return QStringLiteral("Thumbnail unavailable — open Preview to check the file.");
    }
    // What restarts the thumbnail: the upper-case id, the bookmark in Base64 and the reason.
    static QString loadKey(const ContentAttachment& file);
    // The tile's symbol while there is no thumbnail.
    static QString symbolName(const ContentAttachment& file, bool available);

    // The desktop must outlive the row's requests; none leaves the buttons doing nothing.
    ContentPostMediaRow(const ContentAttachment& file, const QString& title, std::shared_ptr<DesktopServices> desktop,
                        QWidget* parent = nullptr);
    ~ContentPostMediaRow() override;

    // Shows another reference or title, resolving the file again; the thumbnail reloads only when
    // the load key changed.
    void setFile(const ContentAttachment& file, const QString& title);

    const ContentAttachment& file() const { return m_file; }
    bool available() const { return m_location.has_value(); }
    const std::optional<QImage>& thumbnail() const { return m_thumbnail; }
    // Whether the current thumbnail attempt has ended, whatever its outcome.
    bool thumbnailFinished() const { return m_finished; }

    QToolButton* tile() const { return m_tile; }
    LineLimitedLabel* titleLabel() const { return m_title; }
    QLabel* missingLabel() const { return m_missing; }
    QLabel* unavailableLabel() const { return m_unavailable; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* revealButton() const { return m_reveal; }
    DisclosureGroup* details() const { return m_details; }

signals:
    void thumbnailChanged();

private:
    void refresh();
    void load();
    void paintTile();

    ContentAttachment m_file;
    std::shared_ptr<DesktopServices> m_desktop;
    std::optional<QUrl> m_location;
    std::optional<QImage> m_thumbnail;
    bool m_finished = false;
    QString m_key;
    std::shared_ptr<std::atomic_bool> m_cancelled;

    QToolButton* m_tile = nullptr;
    LineLimitedLabel* m_title = nullptr;
    QLabel* m_missing = nullptr;
    QWidget* m_buttons = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_reveal = nullptr;
    QLabel* m_unavailable = nullptr;
    DisclosureGroup* m_details = nullptr;
    QLabel* m_name = nullptr;
};
