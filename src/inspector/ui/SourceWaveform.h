#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

// The waveform of one source channel: a vertical line per peak around the middle, drawn against
// the section's shared scale, in green while the channel plays and dimmed otherwise. The path is
// built when the peaks, the scale or the size change, never while painting.
class SourceWaveform final : public QWidget {
    Q_OBJECT
public:
    explicit SourceWaveform(QWidget* parent = nullptr);

    const QList<float>& peaks() const { return m_peaks; }
    float scale() const { return m_scale; }
    bool channelEnabled() const { return m_channelEnabled; }
    void setPeaks(const QList<float>& peaks);
    void setScale(float scale);
    void setChannelEnabled(bool enabled);

    const QPainterPath& path() const { return m_path; }
    QColor strokeColor() const;
    // Peak i at x = w × (i + 0.5) / n, half as high as h × peak / scale, at least 0.5.
    static QPainterPath pathFor(const QList<float>& peaks, float scale, const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    QList<float> m_peaks;
    float m_scale = 1;
    bool m_channelEnabled = true;
    QPainterPath m_path;
};
