#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// The timeline's stored view settings, shared by every timeline of the process. Follows every change
// of the user defaults (also those made in the settings window) and then emits `changed`.
class TimelineViewSettings final : public QObject {
    Q_OBJECT
public:
    static inline const QString thumbnailsKey = QStringLiteral("creator.timelineThumbnails");
    static inline const QString trackHeightKey = QStringLiteral("creator.trackHeight");
    static inline const QString trackHeaderWidthKey = QStringLiteral("creator.trackHeaderWidth");
    static inline const QString trackHeightRatiosKey = QStringLiteral("creator.trackHeightRatios");

    static TimelineViewSettings& shared();

    bool showThumbnails() const { return m_showThumbnails; }
    double trackHeight() const { return m_trackHeight; }           // as stored
    double trackHeaderWidth() const { return m_trackHeaderWidth; } // as stored
    void setShowThumbnails(bool show);
    void setTrackHeight(double height);
    void setTrackHeaderWidth(double width);

    // The stored height ratios by track key; empty when missing or not a JSON object of numbers.
    static QHash<QString, double> readHeightRatios();
    // Stores the ratios as a JSON object. Non-finite ratios cannot be written: the stored value stays.
    static void writeHeightRatios(const QHash<QString, double>& ratios);

signals:
    void changed();

private:
    TimelineViewSettings();
    // Re-reads the three settings; true when one of them changed.
    bool reload();

    bool m_showThumbnails = true;
    double m_trackHeight = 76;
    double m_trackHeaderWidth = 230;
};
