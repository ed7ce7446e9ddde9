#pragma once

#include "planner/ContentKind.h"
#include "planner/ContentPost.h"

#include "ui/AppStyle.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <optional>

class QWidget;

// A word-wrapped plain-text label of at most a number of lines; the last one ends in an ellipsis
// when the text needs more. text() is the shown text, fullText() the whole.
class LineLimitedLabel final : public QLabel {
    Q_OBJECT
public:
    LineLimitedLabel(const QString& text, int lines, QWidget* parent = nullptr);

    const QString& fullText() const { return m_text; }
    void setFullText(const QString& text);
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit(int width);

    QString m_text;
    int m_lines;
};

// The small pieces the planner's calendar, day card and post list share: plain-text labels in the
// design's text styles, the kind symbols and the lines that describe a post.
namespace PlannerLabels {

// A plain-text label in the text style; secondary draws it in the secondary colour.
QLabel* label(const QString& text, AppStyle::TextStyle style, bool secondary, QWidget* parent = nullptr);
// A label holding the symbol at the size in the colour.
QLabel* symbol(const QString& name, int size, const QColor& colour, QWidget* parent = nullptr);

// A font of the pixel size and weight, struck out when asked.
QFont font(int pixelSize, QFont::Weight weight, bool struckOut = false);
// The caption-2 style: smaller than the caption.
QFont caption2(QFont::Weight weight = QFont::Normal);

// The primary text colour at an opacity.
QColor primary(qreal opacity);

// "video", "photo" or "square.and.pencil".
QString kindSymbol(ContentKind kind);

// The labels of the post's platforms in its order joined by " · ", or "No destinations selected".
QString destinationsLine(const ContentPost& post);
// "1/3 marked posted"; nothing for a post without platforms.
std::optional<QString> markedPostedLine(const ContentPost& post);

} // namespace PlannerLabels
