/*
 * Shows a strip with one tab per platform of a preview group and highlights the version being
 * viewed. The tabs are made once, in the constructor; the host's signals then run `refresh`, which
 * restyles them by index, so `m_tabs` and the group's destinations must keep the same order. A
 * click asks `PlatformLinks` to select the platform, and the highlight follows from the host's
 * state rather than from the click itself.
 */
#include "viewer/ui/PlatformTabs.h"

#include "viewer/PlatformLinks.h"
#include "viewer/ViewerFormatGroups.h"
#include "viewer/ViewerHost.h"
#include "viewer/ui/PreviewDragHandle.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"

#include "base/EnumRaw.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace {

QColor primary(qreal opacity)
{
    // Looked up on each call: a tab's highlight takes the text colour at every paint, the strip's
    // backdrop only once, at construction.
    QColor colour = AppStyle::colors().text;
    colour.setAlphaF(float(opacity));
    return colour;
}

QFont sized(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppStyle::font(AppStyle::TextStyle::body);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// One platform tab: the name and, for an unlinked platform, "Independent"; the chosen tab sits
// on a rounded highlight.
class PlatformTab final : public QAbstractButton {
public:
    PlatformTab(const QString& name, QWidget* parent) : QAbstractButton(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(4);
        m_name = new QLabel(name, this);
        m_name->setTextFormat(Qt::PlainText);
        m_name->setFont(sized(10, QFont::Medium));
        m_independent = new QLabel(QStringLiteral("Independent"), this);
        m_independent->setFont(sized(9));
        AppStyle::setSecondary(m_independent);
        for (QLabel* label : {m_name, m_independent}) {
            // Makes the button, not the label covering it, the widget under the pointer, so
            // presses and hovering reach the tab.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(label);
        }
        // Not painted by the button: the labels show the name, and `paintEvent` draws just the
        // highlight and the focus ring.
        setText(name);
        // Reached from the keyboard; a click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }

    void present(bool chosen, bool independent)
    {
        m_chosen = chosen;
        // Also published as a dynamic property, which can be read without knowing this class,
        // local as it is to this file.
        setProperty("chosen", chosen);
        m_independent->setVisible(independent);
        // Measured after the visibility change, because a layout leaves hidden widgets out of its
        // size: a tab without "Independent" shrinks to its name.
        setFixedSize(layout()->sizeHint());
        update();
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_chosen && !hasFocus())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (m_chosen) {
            painter.setBrush(primary(0.09));
            painter.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        if (hasFocus()) {
            painter.setPen(QPen(AppStyle::colors().accent, 2));
            painter.setBrush(Qt::NoBrush);
            // Inset by one pixel because the stroke is two wide and centred on its path: it covers
            // pixels 0 to 2 instead of being cut off at the edge.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        }
    }

private:
    QLabel* m_name;
    QLabel* m_independent;
    bool m_chosen = false;
};

} // namespace

PlatformTabs::PlatformTabs(ViewerHost& host, VideoPreviewGroup group, QWidget* parent)
    : QScrollArea(parent), m_host(host), m_group(std::move(group))
{
    setFixedHeight(32);
    setFrameShape(QFrame::NoFrame);
    // The tabs are the stops of the Tab chain, not the strip around them.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    editorHint(this, QStringLiteral("The highlighted name is the version you are viewing. Independent means new edits "
                                    "only affect that platform. Use the Link checkbox below to share future edits; "
                                    "existing differences are preserved."));

    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, primary(0.045));
    content->setPalette(palette);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(4);
    // Read only while the strip is built; a later change of `singleViewer` neither adds nor
    // removes the handle here.
    if (!m_host.state().singleViewer) {
        m_handle = new PreviewDragHandle(m_host, m_group, content);
        row->addWidget(m_handle);
    }
    auto* viewing = new QLabel(QStringLiteral("Viewing"), content);
    viewing->setFont(sized(9));
    AppStyle::setSecondary(viewing);
    row->addWidget(viewing);
    for (const VideoDestination destination : m_group.destinations) {
        auto* tab = new PlatformTab(displayName(destination), content);
        creatorHelp(tab, QStringLiteral("View this platform's version without changing its edit links"));
        tab->setAccessibleName(QStringLiteral("View ") + rawValue(destination) + QStringLiteral(" version"));
        connect(tab, &QAbstractButton::clicked, this,
                [this, destination] { PlatformLinks::selectPlatform(m_host, destination, m_group); });
        row->addWidget(tab);
        m_tabs.append(tab);
    }
    row->addStretch(1);
    // The content was made without a parent; from here on the scroll area owns it and deletes it.
    setWidget(content);

    connect(&m_host, &ViewerHost::designChanged, this, &PlatformTabs::refresh);
    connect(&m_host, &ViewerHost::stateChanged, this, &PlatformTabs::refresh);
    connect(&m_host, &ViewerHost::motionSessionBusyChanged, this, &PlatformTabs::refresh);
    refresh();
}

void PlatformTabs::refresh()
{
    const VideoDesign design = m_host.design();
    const std::optional<VideoDestination> shown =
        ViewerFormatGroups::destinationInGroup(design, m_host.state(), m_group);
    // Two levels of disabling: a locked host or a preview being manipulated turns off the tabs one
    // by one, a busy motion session the whole strip.
    const bool enabled = !m_host.locked() && !m_host.previewManipulating();
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const VideoDestination destination = m_group.destinations[i];
        // The cast holds because the constructor puts nothing but `PlatformTab` objects into
        // `m_tabs`.
        auto* tab = static_cast<PlatformTab*>(m_tabs[i]);
        // When no destination of the group is shown, the optional is empty and equals none of
        // them, so no tab is highlighted.
        tab->present(shown == destination, design.unlinkedDestinations.contains(destination));
        tab->setEnabled(enabled);
    }
    // Reaches every child, the drag handle included. Enabling the strip again does not revive a
    // tab that was disabled on its own above.
    setEnabled(!m_host.motionSessionBusy());
}
