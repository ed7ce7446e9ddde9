/*
 * Builds the planner's plain-text labels, fonts and symbols, and turns a post into short
 * descriptive lines. The line-limited label holds two texts: the whole one in m_text and the shown
 * one in QLabel. Resizing it or giving it a new text runs fit(), which lays the whole text out
 * afresh and passes on a version cut to m_lines. The functions in the namespace keep no state;
 * colours and text styles are read from AppStyle at the time of the call, so a result does not
 * follow a later change.
 */
#include "planner/ui/PlannerLabels.h"

#include "ui/SymbolIcons.h"

#include <QLabel>
#include <QResizeEvent>
#include <QTextLayout>

LineLimitedLabel::LineLimitedLabel(const QString& text, int lines, QWidget* parent)
    : QLabel(parent)
    , m_text(text)
    , m_lines(lines)
{
    // Plain text keeps markup in a title literal, and it is also what fit() measures.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setText(text);
}

// The whole text is put in first and then cut for the present width, because a new text may bring
// no resize event that would run fit().
void LineLimitedLabel::setFullText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setText(text);
    if (width() > 0)
        fit(width());
}

// Caps the height at m_lines lines: with two lines and a line spacing of 16, a text that would
// need 48 pixels reports 32.
int LineLimitedLabel::heightForWidth(int width) const
{
    return std::min(QLabel::heightForWidth(width), fontMetrics().lineSpacing() * m_lines);
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit(event->size().width());
}

// Always works from m_text, not from the shown text, so that a label made wider gets back words it
// had lost.
void LineLimitedLabel::fit(int width)
{
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    int lines = 0;
    bool more = false;
    // Stops at the first line beyond the limit. With a limit of two and lines starting at 0, 20
    // and 41, the third sets `more` while lastStart stays at 20, the start of the last line that
    // may be shown.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines == m_lines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        ++lines;
    }
    layout.endLayout();
    QString shown = m_text;
    if (more) {
        // Everything from the last allowed line on is elided as one line; simplified() turns line
        // breaks in it into spaces, which would otherwise start further lines.
        const QString rest = m_text.mid(lastStart).simplified();
        shown = m_text.left(lastStart) + fontMetrics().elidedText(rest, Qt::ElideRight, width);
    }
    // An unchanged text is not set again, which spares a needless update during a resize.
    if (shown != text())
        setText(shown);
}

namespace PlannerLabels {

QLabel* label(const QString& text, AppStyle::TextStyle style, bool secondary, QWidget* parent)
{
    auto* result = new QLabel(parent);
    result->setTextFormat(Qt::PlainText);
    result->setText(text);
    // Set as a font, not as a style sheet property, so that callers can change it further.
    result->setFont(AppStyle::font(style));
    if (secondary)
        AppStyle::setSecondary(result);
    return result;
}

QLabel* symbol(const QString& name, int size, const QColor& colour, QWidget* parent)
{
    auto* result = new QLabel(parent);
    result->setPixmap(SymbolIcons::icon(name, size, colour).pixmap(size, size));
    result->setFixedSize(size, size);
    result->setAlignment(Qt::AlignCenter);
    return result;
}

QFont font(int pixelSize, QFont::Weight weight, bool struckOut)
{
    QFont result;
    result.setPixelSize(pixelSize);
    result.setWeight(weight);
    result.setStrikeOut(struckOut);
    return result;
}

QFont caption2(QFont::Weight weight)
{
    // One pixel below the caption size, so a caption of 12 pixels would give 11.
    return font(AppStyle::font(AppStyle::TextStyle::caption).pixelSize() - 1, weight);
}

QColor primary(qreal opacity)
{
    QColor colour = AppStyle::colors().text;
    colour.setAlphaF(float(opacity));
    return colour;
}

QString kindSymbol(ContentKind kind)
{
    switch (kind) {
    case ContentKind::video:
        return QStringLiteral("video");
    case ContentKind::images:
        return QStringLiteral("photo");
    // An idea leaves the switch and takes the symbol returned below it.
    case ContentKind::idea:
        break;
    }
    return QStringLiteral("square.and.pencil");
}

QString destinationsLine(const ContentPost& post)
{
    if (post.destinations.isEmpty())
        return QStringLiteral("No destinations selected");
    QStringList labels;
    // The `::` is needed: inside this namespace a bare label() finds the function that makes a
    // QLabel.
    for (const ContentDestination destination : post.destinations)
        labels.append(::label(destination));
    return labels.join(QStringLiteral(" · "));
}

std::optional<QString> markedPostedLine(const ContentPost& post)
{
    if (post.destinations.isEmpty())
        return std::nullopt;
    qsizetype marked = 0;
    // Counts over the post's destinations, so a posting record for a platform that is no longer
    // among them does not raise the number.
    for (const ContentDestination destination : post.destinations)
        marked += post.posted.contains(rawValue(destination)) ? 1 : 0;
    return QStringLiteral("%1/%2 marked posted").arg(marked).arg(post.destinations.size());
}

} // namespace PlannerLabels
