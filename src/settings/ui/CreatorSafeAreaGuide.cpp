/*
 * Paints a dashed rectangle and its label on a transparent child laid over the preview. The
 * constructor and the event filter keep its geometry equal to the preview's, while the defaults
 * notifier and setVertical() just ask for a repaint. The switch is read in paintEvent() itself, so
 * the widget stays in place while the guide is off.
 */
#include "settings/ui/CreatorSafeAreaGuide.h"

#include "settings/CreatorSettingsState.h"
#include "base/UserDefaultsNotifier.h"

#include <QEvent>
#include <QPainter>

CreatorSafeAreaGuide::CreatorSafeAreaGuide(bool vertical, QWidget* preview) : QWidget(preview), m_vertical(vertical)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (preview) {
        setGeometry(preview->rect());
        // A child widget is not told when its parent resizes, so the guide watches the preview's
        // events.
        preview->installEventFilter(this);
    }
    connect(&UserDefaultsNotifier::shared(), &UserDefaultsNotifier::changed, this, [this](const QString& key) {
        if (key == CreatorSettingsState::safeAreasKey)
            update();
    });
}

void CreatorSafeAreaGuide::setVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    update();
}

bool CreatorSafeAreaGuide::isVertical(const QSizeF& frame)
{
    // An empty height is refused before the division. A 1080 × 1920 frame gives 0.5625 and is
    // vertical; a square gives 1 and is not.
    return frame.height() > 0 && frame.width() / frame.height() < 1;
}

QRectF CreatorSafeAreaGuide::outline(const QSizeF& size, bool vertical)
{
    const double w = size.width();
    const double h = size.height();
    // For a vertical 1000 × 2000 frame this is x 100 to 820 and y 200 to 1460, leaving 18% free at
    // the right and 27% at the bottom.
    return vertical ? QRectF(0.1 * w, 0.1 * h, 0.72 * w, 0.63 * h) : QRectF(0.1 * w, 0.1 * h, 0.8 * w, 0.8 * h);
}

bool CreatorSafeAreaGuide::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is observed, not consumed, so the preview still handles it.
    return QWidget::eventFilter(watched, event);
}

void CreatorSafeAreaGuide::paintEvent(QPaintEvent*)
{
    if (!CreatorSettingsState::safeAreas())
        return;
    const QRectF area = outline(QSizeF(size()), m_vertical);
    QPainter painter(this);

    QPen dashes(QColor(255, 255, 255, qRound(0.7 * 255)), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    dashes.setMiterLimit(10);
    dashes.setDashPattern({5, 4}); // in line widths, which are 1
    dashes.setDashOffset(0);
    painter.setPen(dashes);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);

    QFont font = this->font();
    font.setPointSizeF(8);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF text(area.topLeft() + QPointF(3, 3), QSizeF(metrics.horizontalAdvance(label), metrics.height()));
    // The text starts 3 inside the outline, so growing its box by 3 brings the backing to the
    // outline's corner.
    painter.fillRect(text.adjusted(-3, -3, 3, 3), QColor(0, 0, 0, qRound(0.6 * 255)));
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, label);
}
