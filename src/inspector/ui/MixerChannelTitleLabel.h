#pragma once

#include <QWidget>

class QLabel;

// The label of a channel strip's inspect button: the green "waveform" symbol, the track name on one
// line and a flexible space, 22 px high. It takes no mouse input, so the whole button rectangle
// answers a click.
class MixerChannelTitleLabel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedHeight = 22;
    static constexpr int spacing = 5;
    static constexpr int symbolSize = 12;

    explicit MixerChannelTitleLabel(const QString& name, QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const { return m_full; }

    QLabel* symbol() const { return m_symbol; }
    QLabel* nameLabel() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();

    QString m_full;
    QLabel* m_symbol;
    QLabel* m_name;
};
