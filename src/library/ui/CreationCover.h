#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

// The picture of a creation's card: an image fitted inside the widget less its padding, keeping
// its aspect ratio, or, without one, a symbol at 35 pixels in the brand colour, centred.
class CreationCover : public QWidget {
    Q_OBJECT
public:
    static constexpr int symbolSize = 35;

    explicit CreationCover(const QString& symbol, int padding = 0, QWidget* parent = nullptr);

    const std::optional<QImage>& image() const { return m_image; }
    void setImage(const std::optional<QImage>& image);
    const QString& symbol() const { return m_symbol; }
    // The symbol shows: there is no image.
    bool showsSymbol() const { return !m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Scales the image or draws the symbol for the current size, outside of painting.
    void prepare();

    QString m_symbol;
    int m_padding;
    std::optional<QImage> m_image;
    QPixmap m_picture;
};
