/*
 * Shows a clip's speed and length on a button that opens the session's speed sheet. The row stores
 * no timing: refresh() calls the supplied function each time.
 */
#include "inspector/ui/ClipSpeedRow.h"

#include "inspector/ClipInspectorRows.h"

#include "editor/VideoTimelineEditorSession.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// The function must be callable already, since the constructor ends with a refresh; calling an
// empty one throws.
ClipSpeedRow::ClipSpeedRow(VideoTimelineEditorSession& session, std::function<Timing()> timing, QWidget* parent)
    : InspectorControl(parent), m_session(session), m_timing(std::move(timing))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Sizes the symbol like the text beside it, which needs a font set in pixels, as pixelSize()
    // is otherwise -1.
    const int size = AppStyle::font(AppStyle::TextStyle::callout).pixelSize();
    auto* symbol = new QLabel(this);
    symbol->setPixmap(SymbolIcons::icon(QStringLiteral("speedometer"), size).pixmap(size, size));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* label = new QLabel(QStringLiteral("Speed"), this);
    AppStyle::setTextStyle(label, AppStyle::TextStyle::callout);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_button = new QPushButton(this);
    AppStyle::setTextStyle(m_button, AppStyle::TextStyle::callout);
    m_button->setAccessibleName(QStringLiteral("Clip speed"));
    connect(m_button, &QPushButton::clicked, this, [this] { m_session.openSpeed(); });
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    refresh();
}

void ClipSpeedRow::refresh()
{
    const Timing now = m_timing();
    m_button->setText(ClipInspectorRows::speedText(now.speed, now.duration));
}
