#include "ui/SheetDimming.h"

#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

class Cover final : public QWidget {
public:
    explicit Cover(QWidget* window) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        window->installEventFilter(this);
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 128));
    }
};

} // namespace

SheetDimming* SheetDimming::attach(QDialog* sheet)
{
    return new SheetDimming(sheet);
}

SheetDimming::SheetDimming(QDialog* sheet) : QObject(sheet), m_sheet(sheet)
{
    sheet->installEventFilter(this);
}

SheetDimming::~SheetDimming()
{
    delete m_cover.data(); // a sheet that goes while it shows leaves the window undimmed
}

bool SheetDimming::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sheet) {
        if (event->type() == QEvent::Show && !m_cover && m_sheet->parentWidget())
            m_cover = new Cover(m_sheet->parentWidget()->window());
        else if (event->type() == QEvent::Hide)
            delete m_cover.data();
    }
    return QObject::eventFilter(watched, event);
}
