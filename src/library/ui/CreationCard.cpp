/*
 * Shows one creation as a clickable card that lays out its children by hand instead of using a
 * layout. showProject() copies the project into the texts and picks the kind of cover, then
 * place() positions everything for the current width. heightForWidth() and place() both break the
 * title with wrapped(), so the height promised to the parent layout fits the lines drawn. Opening
 * and deleting are only signalled, with the project held at that moment.
 */
#include "library/ui/CreationCard.h"

#include "library/ui/CreationCover.h"
#include "library/ui/CreationViews.h"
#include "library/ui/ProjectVideoCover.h"

#include "library/CreationWorkspaceState.h"

#include "ui/AppStyle.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>

namespace {

constexpr int titleLines = 2;
constexpr int deleteSymbolSize = 13;

// The text broken into at most `lines` lines of `width`, the last one elided when text is left.
QStringList wrapped(const QString& text, const QFont& font, int width, int lines)
{
    // Still one line, though an empty one or an unbroken one, so callers that multiply by the
    // number of lines keep room for a title.
    if (text.isEmpty() || width <= 0)
        return {text};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QTextLine> made;
    layout.beginLayout();
    // createLine() returns an invalid line once the text is used up. Each line needs its width
    // before the next one is made, as that decides where the next one starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        made.append(line);
        // One line more than allowed is enough to know that text is left over; the rest of a long
        // title need not be laid out.
        if (made.size() > lines)
            break;
    }
    layout.endLayout();
    QStringList result;
    for (qsizetype i = 0; i < std::min<qsizetype>(made.size(), lines); ++i)
        result.append(text.mid(made[i].textStart(), made[i].textLength()).trimmed());
    if (made.size() > lines) {
        // The last visible line is built again from its start to the end of the whole text, so
        // that eliding has something to cut. With two lines allowed and a third made, line two
        // becomes everything from its first character on, shortened with an ellipsis to the width.
        const QString rest = text.mid(made[lines - 1].textStart()).trimmed();
        result.last() = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
    }
    return result;
}

// The rounded area the cover sits on, filled with the brand colour at 10 %.
class CoverArea final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = brand();
        fill.setAlphaF(0.1f);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), CreationCard::coverRadius, CreationCard::coverRadius);
        painter.fillPath(path, fill);
    }
    // Children follow the area's size, but only when the area itself is resized; a cover added
    // later has to be given its geometry by whoever adds it.
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
};

// The red trash symbol in a circle of the control background; the circle is its hit area.
class DeleteButton final : public QToolButton {
public:
    explicit DeleteButton(QWidget* parent)
        : QToolButton(parent)
    {
        setFixedSize(CreationCard::deleteSize, CreationCard::deleteSize);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // Both states are drawn once here, so painting only picks a pixmap.
        m_enabled = CreationViews::symbol(QStringLiteral("trash"), deleteSymbolSize, AppStyle::colors().destructive, this);
        m_disabled = CreationViews::symbol(QStringLiteral("trash"), deleteSymbolSize, AppStyle::colors().disabledText, this);
    }

protected:
    // Compares squared distances from the centre. At size 30 the radius is 15, so the corner (0,
    // 0) is off by (-15, -15), and 450 > 225 makes it a miss. The button ignores a press that
    // misses, which then goes on to the card beneath.
    bool hitButton(const QPoint& position) const override
    {
        const QPointF centre = QRectF(rect()).center();
        const QPointF offset = QPointF(position) - centre;
        const double radius = width() / 2.0;
        return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(hasFocus() ? QPen(AppStyle::colors().accent, 1.5) : Qt::NoPen);
        painter.setBrush(AppStyle::colors().controlBackground);
        // Inset by one pixel so that the 1.5 wide focus ring is not cut off at the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        const QPixmap& symbol = isEnabled() ? m_enabled : m_disabled;
        const QSizeF size = symbol.deviceIndependentSize();
        painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), symbol);
    }

private:
    QPixmap m_enabled;
    QPixmap m_disabled;
};

} // namespace

CreationCard::CreationCard(const CreationProject& project, QWidget* parent)
    : QAbstractButton(parent)
    , m_project(project)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    m_coverArea = new CoverArea(this);
    // Presses on the cover have to reach the card, as the card is the button.
    m_coverArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title = CreationViews::label({}, AppStyle::TextStyle::headline, this);
    // The line breaks come from wrapped(), so the label must not wrap again by its own rules.
    m_title->setWordWrap(false);
    m_summary = CreationViews::label({}, AppStyle::TextStyle::caption, this);
    m_summary->setWordWrap(false);
    AppStyle::setSecondary(m_summary);
    m_edited = CreationViews::label({}, AppStyle::TextStyle::footnote, this);
    m_edited->setWordWrap(false);
    AppStyle::setSecondary(m_edited);

    m_delete = new DeleteButton(this);
    m_delete->setToolTip(QStringLiteral("Delete creation…"));
    // m_project is read when the click comes, so after setProject() the signal carries the newer
    // project.
    connect(m_delete, &QToolButton::clicked, this, [this] { emit deletionRequested(m_project); });

    m_menu = new QMenu(this);
    m_deleteAction = m_menu->addAction(QStringLiteral("Delete creation…"));
    connect(m_deleteAction, &QAction::triggered, this, [this] { emit deletionRequested(m_project); });

    connect(this, &QAbstractButton::clicked, this, [this] { emit openRequested(m_project.id); });
    showProject();
}

void CreationCard::setProject(const CreationProject& project)
{
    m_project = project;
    showProject();
}

void CreationCard::setDeletable(bool deletable)
{
    m_delete->setEnabled(deletable);
    m_deleteAction->setEnabled(deletable);
}

void CreationCard::showProject()
{
    const CreationProject& project = m_project;
    setAccessibleName(project.title);
    m_title->setToolTip(project.title);
    m_summary->setText(CreationWorkspaceState::summary(project));
    m_edited->setText(CreationWorkspaceState::edited(project.updated));
    m_delete->setAccessibleName(QStringLiteral("Delete ") + project.title);

    if (project.kind == CreationKind::video) {
        // An existing video cover is kept and only handed the new project; a cover of the other
        // type is deleted before its replacement is made.
        if (auto* video = qobject_cast<ProjectVideoCover*>(m_cover)) {
            video->setProject(project);
        } else {
            delete m_cover;
            m_cover = new ProjectVideoCover(project, m_coverArea);
        }
    } else {
        // A plain cover is reused, and setImage() below replaces what it showed, including with
        // nothing when no image could be read.
        if (!m_cover || qobject_cast<ProjectVideoCover*>(m_cover)) {
            delete m_cover;
            m_cover = new CreationCover(::icon(project.kind), 8, m_coverArea);
        }
        // Read from disk each time the card shows the creation; no file, or no image, shows the symbol.
        std::optional<QImage> image;
        if (const auto file = CreationWorkspaceState::graphicCoverFile(project)) {
            QImageReader reader(*file);
            // Applies the orientation stored in the file, so that a rotated photo shows upright.
            reader.setAutoTransform(true);
            const QImage read = reader.read();
            if (!read.isNull())
                image = read;
        }
        m_cover->setImage(image);
    }
    // The area's resizeEvent may not run again, so a new cover gets its size here. It also needs
    // show(), as a child added to a visible parent starts hidden.
    m_cover->setGeometry(m_coverArea->rect());
    m_cover->show();
    place();
    // A new title can change the number of lines and with it heightForWidth(), so the parent
    // layout has to ask again.
    updateGeometry();
    update();
}

// Adds up the same rows as place(), and the two must change together. At width 280 the text is 252
// wide, and the fixed parts are 14 + 140 + 12 + 12 + 12 + 14 = 204, to which come one or two title
// lines, the summary line and the edited line. The labels are polished first so that their final
// fonts are measured, even before the card has been shown.
int CreationCard::heightForWidth(int width) const
{
    m_title->ensurePolished();
    m_summary->ensurePolished();
    m_edited->ensurePolished();
    const int textWidth = width - 2 * padding;
    const int lines = int(wrapped(m_project.title, m_title->font(), textWidth, titleLines).size());
    return padding + coverHeight + spacing + lines * m_title->fontMetrics().lineSpacing() + spacing
        + m_summary->fontMetrics().lineSpacing() + spacing + m_edited->fontMetrics().lineSpacing() + padding;
}

QSize CreationCard::sizeHint() const
{
    return {280, heightForWidth(280)};
}

void CreationCard::resizeEvent(QResizeEvent*)
{
    place();
}

void CreationCard::place()
{
    m_title->ensurePolished();
    const int textWidth = width() - 2 * padding;
    m_coverArea->setGeometry(padding, padding, textWidth, coverHeight);
    const QStringList lines = wrapped(m_project.title, m_title->font(), textWidth, titleLines);
    m_title->setText(lines.join(QLatin1Char('\n')));
    int y = padding + coverHeight + spacing;
    const int titleHeight = int(lines.size()) * m_title->fontMetrics().lineSpacing();
    m_title->setGeometry(padding, y, textWidth, titleHeight);
    y += titleHeight + spacing;
    const int summaryHeight = m_summary->fontMetrics().lineSpacing();
    m_summary->setGeometry(padding, y, textWidth, summaryHeight);
    y += summaryHeight + spacing;
    m_edited->setGeometry(padding, y, textWidth, m_edited->fontMetrics().lineSpacing());
    // Sits in the cover's top right corner: on a card 280 wide x is 280 - 22 - 30 = 228 and y is
    // 22, which is 8 pixels inside the cover. It is raised because a cover area above it would
    // hide it.
    m_delete->move(width() - deleteInset - deleteSize, deleteInset);
    m_delete->raise();
}

void CreationCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the one pixel outline on whole pixels instead of blurring it over
    // two.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(path, AppStyle::colors().controlBackground);
    QColor outline = isDown() || hasFocus() ? AppStyle::colors().accent : AppStyle::colors().separator;
    painter.setPen(QPen(outline, hasFocus() ? 1.5 : 1));
    painter.drawPath(path);
}

void CreationCard::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->exec(event->globalPos());
}
