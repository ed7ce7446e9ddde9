#include "motion/ui/CreatorMotionPathOverlay.h"

#include "app/ui/AppStyle.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

// The dashed path line. It lies under the overlay as its sibling, so that the overlay's mask (the
// handles) does not clip it, and takes no pointer.
class PathLine : public QWidget {
public:
    explicit PathLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void setPath(const QPainterPath& path)
    {
        m_path = path;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_path.elementCount() < 2)
            return;
        QColor colour = AppStyle::colors().cyan;
        colour.setAlphaF(0.85f);
        constexpr double width = 1.5;
        QPen pen(colour, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        pen.setDashPattern({5 / width, 3 / width}); // in line widths
        pen.setDashOffset(0);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(pen);
        painter.drawPath(m_path);
    }

private:
    QPainterPath m_path;
};

QPainterPath pathThroughShownKeys(const CreatorMotionPathOverlayModel& model)
{
    QPainterPath path;
    const QList<int>& shown = model.indices();
    if (shown.isEmpty())
        return path;
    path.moveTo(model.point(shown.first()));
    for (qsizetype i = 1; i < shown.size(); ++i)
        path.lineTo(model.point(shown[i]));
    return path;
}

} // namespace

CreatorMotionPathOverlay::CreatorMotionPathOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&m_model, &CreatorMotionPathOverlayModel::appearanceChanged, this, &CreatorMotionPathOverlay::refresh);
    connect(&m_model, &CreatorMotionPathOverlayModel::changed, this, &CreatorMotionPathOverlay::changed);
    connect(&m_model, &CreatorMotionPathOverlayModel::select, this, &CreatorMotionPathOverlay::select);
    followWithLine();
    refresh();
}

CreatorMotionPathOverlay::~CreatorMotionPathOverlay()
{
    delete m_line.data();
}

void CreatorMotionPathOverlay::setKeys(const QList<TitleMotionKeyframe>& keys)
{
    m_model.setKeys(keys);
}

void CreatorMotionPathOverlay::setOrigin(QPointF origin)
{
    m_model.setOrigin(origin);
}

void CreatorMotionPathOverlay::setActiveFraction(double fraction)
{
    m_model.setActiveFraction(fraction);
}

QString CreatorMotionPathOverlay::helpText(int index)
{
    return QStringLiteral("Motion point %1 · click to inspect, drag to move").arg(index + 1);
}

QString CreatorMotionPathOverlay::accessibleText(int index)
{
    return QStringLiteral("Motion point %1").arg(index + 1);
}

void CreatorMotionPathOverlay::refresh()
{
    QRegion handles;
    for (int i : m_model.indices())
        handles += m_model.handleRect(i).toAlignedRect();
    // An empty region would mean no mask at all: with no handles nothing takes the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents, handles.isEmpty());
    if (!handles.isEmpty())
        setMask(handles);
    update();
    if (m_line)
        static_cast<PathLine*>(m_line.data())->setPath(pathThroughShownKeys(m_model));
}

// Keeps the line layer in the overlay's parent, with its geometry and visibility, just below it.
void CreatorMotionPathOverlay::followWithLine()
{
    QWidget* parent = parentWidget();
    if (!parent) {
        delete m_line.data();
        return;
    }
    if (!m_line) {
        auto* line = new PathLine(parent);
        line->setPath(pathThroughShownKeys(m_model));
        m_line = line;
    } else if (m_line->parentWidget() != parent)
        m_line->setParent(parent);
    m_line->setGeometry(geometry());
    m_line->stackUnder(this);
    m_line->setVisible(isVisibleTo(parent));
}

bool CreatorMotionPathOverlay::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::ZOrderChange:
    case QEvent::Move:
    case QEvent::Show:
        followWithLine();
        break;
    case QEvent::Hide:
        m_model.cancel();
        followWithLine();
        break;
    case QEvent::Resize:
        m_model.setSize(size());
        followWithLine();
        break;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<int> index = m_model.handleAt(help->pos())) {
            QToolTip::showText(help->globalPos(), helpText(*index), this,
                               m_model.handleRect(*index).toAlignedRect());
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void CreatorMotionPathOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ring(Qt::black);
    ring.setAlphaF(0.8f);
    painter.setPen(QPen(ring, CreatorMotionPathOverlayModel::ringWidth));
    const QColor cyan = AppStyle::colors().cyan;
    // Ascending, so later handles lie over earlier ones.
    for (int i : m_model.indices()) {
        const double d = m_model.handleDiameter(i);
        painter.setBrush(m_model.isActive(i) ? QColor(Qt::white) : cyan);
        painter.drawEllipse(m_model.point(i), d / 2, d / 2);
    }
}

void CreatorMotionPathOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A left press while one is held means the last release never came.
    m_model.cancel();
    if (!m_model.press(event->position()))
        event->ignore();
}

void CreatorMotionPathOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_model.pressed()) {
        event->ignore();
        return;
    }
    m_model.move(event->position());
}

void CreatorMotionPathOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_model.pressed()) {
        event->ignore();
        return;
    }
    m_model.release(event->position());
}
