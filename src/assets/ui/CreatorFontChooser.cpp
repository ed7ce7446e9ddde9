/*
 * Shows the selected font in a button-like field and toggles a popover browser that edits the same
 * selection. The field keeps its own copy of the name, the face and the shortened text; `refresh`
 * brings them in line with the selection after a pick, on show and, when a paint finds a different
 * name, before drawing. The browser is built on first opening, then only hidden and shown again,
 * and it is placed anew each time because the field may have moved.
 */
#include "assets/ui/CreatorFontChooser.h"

#include "assets/GraphicFonts.h"
#include "assets/ui/CreatorFontBrowser.h"
#include "platform/text/FontRegistry.h"
#include "settings/ui/CreatorSettingsView.h"
#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyleOptionFocusRect>

namespace {

constexpr int facePixels = 17;
constexpr int padding = 8;
constexpr int lineSpacing = 3;
constexpr int chevronSize = 11;
constexpr int radius = 7;
constexpr int popoverGap = 6;

// A name the registry can't resolve falls back to the application font, at the same pixel size.
QFont faceOf(const QString& name)
{
    QFont font = FontRegistry::shared().font(name).value_or(QApplication::font());
    font.setPixelSize(facePixels);
    return font;
}

} // namespace

CreatorFontChooser::CreatorFontChooser(EditorBinding<QString> selection, std::function<void()> onTextStyles)
    : m_selection(std::move(selection)), m_onTextStyles(std::move(onTextStyles))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (browserVisible())
            closeBrowser();
        else
            openBrowser();
    });
    refresh();
}

bool CreatorFontChooser::browserVisible() const
{
    return m_browser && m_browser->isVisible();
}

void CreatorFontChooser::openBrowser()
{
    if (!m_browser) {
        // Stays empty without a text styles action, which tells the browser to leave out that
        // button.
        std::function<void()> textStyles;
        if (m_onTextStyles) {
            textStyles = [this] {
                // The popover is hidden first, so it isn't left open over whatever the action
                // shows.
                closeBrowser();
                m_onTextStyles();
            };
        }
        // The field is the parent and so deletes the browser. The font source is handed over here,
        // once, which is why a later `setFontSource` has no effect on an existing browser.
        m_browser = new CreatorFontBrowser(
            m_selection,
            [this] {
                closeBrowser();
                CreatorSettingsView::presentSheet(this);
            },
            std::move(textStyles), m_source, this);
        // Turns the child into a window of its own while keeping its parent. Changing window flags
        // hides a widget, so this has to come before `show`.
        m_browser->setWindowFlags(Qt::Popup);
        // A click on the field while the popover is open only closes it.
        m_browser->setAttribute(Qt::WA_NoMouseReplay);
        // The signal's arguments aren't used: `refresh` reads the name back from the selection.
        connect(&m_browser->state(), &CreatorFontBrowserState::chosen, this, [this] {
            closeBrowser();
            refresh();
        });
    }
    placeBrowser();
    m_browser->show();
    m_browser->searchField()->setFocus();
}

// Does nothing before the first opening. Hiding keeps the browser and its state for the next one.
void CreatorFontChooser::closeBrowser()
{
    if (m_browser)
        m_browser->hide();
}

// An unset binding counts as an empty name. The accessible name is set even when the early return
// skips the rest.
void CreatorFontChooser::refresh()
{
    const QString name = m_selection ? m_selection.value() : QString();
    setAccessibleName(QStringLiteral("Choose font: ") + name);
    if (name == m_shown && !m_face.family().isEmpty())
        return;
    m_shown = name;
    m_face = faceOf(name);
    // The shortened text is cached by width alone, so a new name at the same width would otherwise
    // keep showing the old text.
    m_elidedWidth = -1;
    updateGeometry();
    update();
}

// The vertical policy is fixed, so this height is the field's height and can change with the face.
// A face 19 high is raised to 17 + 4 = 21; with a caption of 14 that makes 8 + 14 + 3 + 21 + 8 =
// 54.
QSize CreatorFontChooser::sizeHint() const
{
    const int caption = QFontMetrics(AppStyle::font(AppStyle::TextStyle::caption)).height();
    const int face = std::max(QFontMetrics(m_face).height(), facePixels + 4);
    return {220, padding + caption + lineSpacing + face + padding};
}

QSize CreatorFontChooser::minimumSizeHint() const
{
    return {120, sizeHint().height()};
}

void CreatorFontChooser::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    refresh();
}

void CreatorFontChooser::paintEvent(QPaintEvent*)
{
    // The owner may have changed the selection behind the field.
    if (m_selection && m_selection.value() != m_shown)
        refresh();
    const AppStyle::Colors& colors = AppStyle::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colors.text;
    fill.setAlphaF(isDown() ? 0.10f : underMouse() ? 0.07f : 0.04f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, fill);
    if (hasFocus()) {
        QPen ring(colors.accent);
        ring.setWidthF(1.5);
        painter.setPen(ring);
        painter.drawPath(shape);
    }

    const QRect content = rect().adjusted(padding, padding, -padding, -padding);
    // In a field 220 wide the content ends at pixel 211, the chevron spans 201 to 211 and the text
    // stops short of 197.
    const QRect chevron(content.right() - chevronSize + 1, content.center().y() - chevronSize / 2, chevronSize,
                        chevronSize);
    SymbolIcons::icon(QStringLiteral("chevron.down"), chevronSize, colors.secondaryText).paint(&painter, chevron);

    const int textRight = chevron.left() - 4;
    const QFont caption = AppStyle::font(AppStyle::TextStyle::caption);
    const int captionHeight = QFontMetrics(caption).height();
    painter.setFont(caption);
    painter.setPen(colors.secondaryText);
    painter.drawText(QRect(content.left(), content.top(), textRight - content.left(), captionHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Font"));

    painter.setFont(m_face);
    painter.setPen(colors.text);
    // Takes the height left under the caption; the + 1 is there because `bottom()` is inclusive.
    // At a height of 54 with a caption of 14: 45 - 25 + 1 = 21.
    const QRect name(content.left(), content.top() + captionHeight + lineSpacing, textRight - content.left(),
                     content.bottom() - (content.top() + captionHeight + lineSpacing) + 1);
    if (m_elidedWidth != name.width()) {
        m_elidedWidth = name.width();
        m_elided = QFontMetrics(m_face).elidedText(GraphicFonts::displayName(m_shown), Qt::ElideMiddle, name.width());
    }
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, m_elided);
}

// Works in global coordinates, as the popover is a window. Left to right, a field at x = 1000 puts
// it at 1000 - 6 - 340 = 654. A field at 200 and 220 wide would give -146, so on a screen starting
// at 0 it goes to 420 + 6 = 426 instead.
void CreatorFontChooser::placeBrowser()
{
    const QSize size = CreatorFontBrowser::fixedSize;
    const bool leftToRight = layoutDirection() == Qt::LeftToRight;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const QPoint topRight = mapToGlobal(QPoint(width(), 0));
    // Beside the field on its leading side; on the other side when the screen has no room there.
    QPoint at = leftToRight ? QPoint(topLeft.x() - popoverGap - size.width(), topLeft.y())
                            : QPoint(topRight.x() + popoverGap, topLeft.y());
    const QScreen* screen = this->screen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        if (leftToRight && at.x() < available.left())
            at.setX(topRight.x() + popoverGap);
        if (!leftToRight && at.x() + size.width() > available.right())
            at.setX(topLeft.x() - popoverGap - size.width());
        // Keeps the popover on the screen when neither side has room, even if it then covers the
        // field. The inner `std::max` keeps the upper bound from falling below the lower one,
        // which `std::clamp` requires, when the screen is narrower than the popover; the vertical
        // clamp does the same.
        at.setX(std::clamp(at.x(), available.left(), std::max(available.left(), available.right() - size.width() + 1)));
        at.setY(std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() - size.height() + 1)));
    }
    m_browser->move(at);
}
