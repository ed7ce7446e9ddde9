/*
 * Puts a half-transparent cover over a sheet's parent window for as long as the sheet is visible.
 * A SheetDimming watches one sheet and makes or deletes the cover on its Show and Hide events. An
 * application-wide filter can attach one to each window-modal dialog as it appears.
 */
#include "ui/SheetDimming.h"

#include <QCoreApplication>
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
        // The cover is in no layout, so it must follow the window's size by watching it.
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

// Attaches the dimming to each sheet as it first shows.
class EverySheet final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter sees the events of every object, so the cheap type check comes
        // first. Modality is read at this moment and must be set before the dialog shows.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && dialog->windowModality() == Qt::WindowModal && dialog->parentWidget()
                && !dialog->findChild<SheetDimming*>(QString(), Qt::FindDirectChildrenOnly))
                SheetDimming::attach(dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

SheetDimming* SheetDimming::attach(QDialog* sheet)
{
    if (auto* existing = sheet->findChild<SheetDimming*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* dimming = new SheetDimming(sheet);
    // If the same Show event also reaches the new filter, dim() finds the cover in place and adds
    // no second one.
    if (sheet->isVisible())
        dimming->dim(); // attached while its first show is being delivered
    return dimming;
}

void SheetDimming::dimEverySheet()
{
    static QPointer<QObject> filter; // one per application; goes with it
    QCoreApplication* application = QCoreApplication::instance();
    // The filter is a child of the application. Once that application is destroyed the pointer
    // reads null, and a later one gets its own filter.
    if (!application || (filter && filter->parent() == application))
        return;
    filter = new EverySheet(application);
    application->installEventFilter(filter);
}

SheetDimming::SheetDimming(QDialog* sheet) : QObject(sheet), m_sheet(sheet)
{
    sheet->installEventFilter(this);
}

SheetDimming::~SheetDimming()
{
    delete m_cover.data(); // a sheet that goes while it shows leaves the window undimmed
}

void SheetDimming::dim()
{
    // The parent may be a widget deep inside the window; window() finds the top-level one to
    // cover.
    if (!m_cover && m_sheet->parentWidget())
        m_cover = new Cover(m_sheet->parentWidget()->window());
}

bool SheetDimming::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sheet) {
        if (event->type() == QEvent::Show)
            dim();
        else if (event->type() == QEvent::Hide)
            delete m_cover.data();
    }
    return QObject::eventFilter(watched, event);
}
