#pragma once

#include "model/VideoMediaReference.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DesktopServices;
class QLabel;
class QPushButton;

// One media file of the open project: its name, how it is stored, its size or that it is missing,
// its full path, "Relink…" and "Reveal". The size is read off the GUI thread from the stored path
// alone, so a slow or disconnected drive never holds the row up.
class CreatorMediaRow final : public QWidget {
    Q_OBJECT
public:
    static QString checking() { return QStringLiteral("Checking file\u2026"); }
    static QString missingText() { return QStringLiteral("File missing \u00b7 reconnect the drive or relink"); }
    // The size as the row shows it.
    static QString sizeText(qint64 bytes);

    // The desktop must outlive the row's requests; none leaves "Reveal" doing nothing.
    CreatorMediaRow(const VideoMediaReference& source, std::function<void()> relink,
                    std::shared_ptr<DesktopServices> desktop, QWidget* parent = nullptr);

    // Shows another reference; a new path checks its file again.
    void setSource(const VideoMediaReference& source);
    const VideoMediaReference& source() const { return m_source; }

    bool missing() const { return m_missing; }
    // Whether the check of the current path has ended.
    bool checked() const { return m_checked; }

    QLabel* nameLabel() const { return m_name; }
    QLabel* storageLabel() const { return m_storage; }
    QLabel* detailsLabel() const { return m_details; }
    QLabel* pathLabel() const { return m_path; }
    QPushButton* relinkButton() const { return m_relink; }
    QPushButton* revealButton() const { return m_reveal; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showSource(const VideoMediaReference& source);
    void check();
    void showMissing(bool missing);
    void showResult(const std::optional<qint64>& size);

    VideoMediaReference m_source;
    std::function<void()> m_relinkAction;
    std::shared_ptr<DesktopServices> m_desktop;
    bool m_missing = false;
    bool m_checked = false;
    int m_generation = 0;
    QLabel* m_name = nullptr;
    QLabel* m_storage = nullptr;
    QLabel* m_details = nullptr;
    QLabel* m_path = nullptr;
    QPushButton* m_relink = nullptr;
    QPushButton* m_reveal = nullptr;
};
