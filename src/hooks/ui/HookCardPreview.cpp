/*
 * Draws a small looping animation whose look depends on nothing but the hook kind, the widget's
 * size and a phase taken from a clock. A timer runs while the widget is shown and merely asks for
 * repaints; paintEvent reads the phase anew and hands it to the static figure functions. Since no
 * frame counter is kept, late or skipped ticks cost smoothness but never shift the animation, and
 * previews on the same clock move in step.
 */
#include "hooks/ui/HookCardPreview.h"

#include "ui/SymbolIcons.h"

#include "base/Clock.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

#include <cmath>
#include <numbers>

namespace {

constexpr int personSize = 46;
constexpr qreal cornerRadius = 6;

QFont blackFont(int size)
{
    QFont font;
    font.setPixelSize(size);
    font.setWeight(QFont::Black);
    return font;
}

} // namespace

HookCardPreview::HookCardPreview(CreatorHook hook, QWidget* parent)
    : HookCardPreview(hook, Clock::system(), parent)
{
}

// The clock is kept by reference and must outlive the widget. The timer is set up here but starts
// with the first show event.
HookCardPreview::HookCardPreview(CreatorHook hook, const Clock& clock, QWidget* parent)
    : QWidget(parent), m_hook(hook), m_clock(clock),
      m_person(SymbolIcons::icon(QStringLiteral("person.fill"), personSize, Qt::white)), m_wordFont(blackFont(17)),
      m_standOutFont(blackFont(10))
{
    setAccessibleName(rawValue(hook) + QStringLiteral(" example"));
    // Integer division gives 66 ms, a little faster than 15 frames a second.
    m_timer.setInterval(1000 / 15);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

double HookCardPreview::phase() const
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    const double seconds = double(reference.msecsTo(m_clock.now())) / 1000.0;
    const double phase = std::fmod(seconds, 2.0);
    // fmod keeps the sign of its dividend, so a clock before the reference date gives a negative
    // remainder: -0.5 becomes 1.5, which keeps the result within 0 to 2.
    return phase < 0 ? phase + 2.0 : phase;
}

QString HookCardPreview::bigWord(double phase)
{
    return phase < 1 ? QStringLiteral("YOUR") : QStringLiteral("MOMENT");
}

double HookCardPreview::bigWordScale(double phase)
{
    // The fraction restarts at 0 and at 1, so both words open with a short pulse: phase 1.1 gives
    // 0.1 and scale 1.12, phase 1.4 gives 1.0.
    return phase - std::floor(phase) < 0.15 ? 1.12 : 1.0;
}

double HookCardPreview::personOffset(double phase)
{
    // One full sine period spans the two seconds, so the move joins up where the phase wraps: 0 at
    // phase 0, 8 pixels right at 0.5, back to 0 at 1 and 8 left at 1.5.
    return 8.0 * std::sin(std::numbers::pi * phase);
}

void HookCardPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void HookCardPreview::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

void HookCardPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath clip;
    clip.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.setClipPath(clip);

    QLinearGradient gradient(bounds.topLeft(), bounds.bottomRight());
    gradient.setColorAt(0, QColor(75, 0, 130));
    gradient.setColorAt(0.5, QColor(128, 0, 128));
    gradient.setColorAt(1, QColor(255, 165, 0));
    painter.fillRect(bounds, gradient);

    const double now = phase();
    const QPointF centre = bounds.center();
    painter.setPen(Qt::white);
    switch (m_hook) {
    case CreatorHook::replaceBackground: {
        const QRectF box(centre.x() - personSize / 2.0 + personOffset(now), centre.y() - personSize / 2.0, personSize,
                         personSize);
        m_person.paint(&painter, box.toRect());
        break;
    }
    case CreatorHook::bigWords: {
        painter.setFont(m_wordFont);
        const double scale = bigWordScale(now);
        // Moving the origin to the centre before scaling makes the word grow about its middle. The
        // text rectangle below is centred on that origin and twice the widget's width, which
        // leaves room for the longer word.
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.drawText(QRectF(-bounds.width(), -bounds.height() / 2, 2 * bounds.width(), bounds.height()),
                         Qt::AlignCenter, bigWord(now));
        break;
    }
    case CreatorHook::freeze: {
        const QRectF box(centre.x() - personSize / 2.0, centre.y() - personSize / 2.0, personSize, personSize);
        m_person.paint(&painter, box.toRect());
        painter.setFont(m_standOutFont);
        // A rectangle as tall as the widget, moved up so that the text centres 25 pixels above the
        // middle: at height 72 that is y = 36 - 25 = 11.
        painter.drawText(QRectF(0, centre.y() - 25 - bounds.height() / 2, bounds.width(), bounds.height()),
                         Qt::AlignCenter, QStringLiteral("STAND OUT"));
        break;
    }
    }
}
