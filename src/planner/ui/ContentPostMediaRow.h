#pragma once

#include "planner/ContentAttachment.h"

#include <QWidget>

#include <memory>

class DesktopServices;
class QLabel;
class QPushButton;

// The row of one media file: its thumbnail, a title, a notice when the file is missing, and
// buttons that preview the file and show it in the file manager. The thumbnail is read off the
// GUI thread.
class ContentPostMediaRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int thumbnailSize = 56;
    static QString missingNotice() { return QStringLiteral("Media missing. Attach a replacement before posting."); }

    // The desktop must outlive the row's requests; none leaves the buttons doing nothing.
    ContentPostMediaRow(const ContentAttachment& file, const QString& title, std::shared_ptr<DesktopServices> desktop,
                        QWidget* parent = nullptr);

    QLabel* thumbnail() const { return m_thumbnail; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* missingLabel() const { return m_missing; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* revealButton() const { return m_reveal; }
    // Whether the thumbnail was read (or found unreadable).
    bool thumbnailLoaded() const { return m_loaded; }

private:
    void loadThumbnail(const QUrl& location);

    std::shared_ptr<DesktopServices> m_desktop;
    QLabel* m_thumbnail = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_missing = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_reveal = nullptr;
    bool m_loaded = false;
};
