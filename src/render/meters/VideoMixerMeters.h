#pragma once

#include "VideoMeterAnalysis.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

// The mixer's offline levels for one editor, on the GUI thread: `analysis` is the last completed
// analysis and `notice` a status line for the mixer. Each load starts over; overlapping loads are
// not serialised, the last to finish wins, and a load whose caller stopped publishes nothing.
class VideoMixerMeters : public QObject {
    Q_OBJECT
public:
    explicit VideoMixerMeters(QObject* parent = nullptr);

    const std::optional<VideoMeterAnalysis>& analysis() const { return m_analysis; }
    const std::optional<QString>& notice() const { return m_notice; }

    // Analyses the source on a low-priority pool; the outcome shows only in `analysis` and
    // `notice`. A stop requested on `stop` stops the analysis.
    QCoro::Task<> load(std::optional<VideoMeterSource> source, std::stop_token stop = {});

signals:
    void analysisChanged();
    void noticeChanged();

private:
    void setAnalysis(std::optional<VideoMeterAnalysis> analysis);
    void setNotice(std::optional<QString> notice);

    std::optional<VideoMeterAnalysis> m_analysis;
    std::optional<QString> m_notice;
};
