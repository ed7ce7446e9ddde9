/*
 * Lists the posts linked to a creation and lets the user open them through the CreationEditorHost.
 * Each changed signal from the host discards the rows and builds them again from linkedPostRows,
 * then fits the dialog's height to the result.
 */
#include "library/ui/CreationLinkedPosts.h"

#include "library/ui/CreationViews.h"

#include "library/CreationEditorHost.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CreationLinkedPosts::CreationLinkedPosts(CreationEditorHost& host, QWidget* parent)
    : QDialog(parent)
    , m_host(host)
{
    setWindowTitle(QStringLiteral("Linked posts"));
    // Only the width is fixed; the height is left free for adjustSize in refresh.
    setFixedWidth(panelWidth);
    m_done = CreationViews::panelHeader(this, QStringLiteral("Linked posts"));
    connect(m_done, &QPushButton::clicked, &host, [&host] { host.setShowLinks(false); });
    // Depends on panelHeader having installed a vertical layout; the cast does not check it.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());

    m_rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(16);
    layout->addWidget(m_rows);

    m_empty = CreationViews::label(QStringLiteral("Use Export & Create Post to make a new post with this video attached, "
                                                  "or attach an export to an existing draft."),
                                   AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(m_empty);
    layout->addWidget(m_empty);
    QLabel* note = CreationViews::label(
        QStringLiteral("A creation can serve more than one post. Attaching an export never marks a post as published."),
        AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(note);
    layout->addWidget(note);

    connect(&host, &CreationEditorHost::changed, this, &CreationLinkedPosts::refresh);
    refresh();
}

// Collects the row widgets in display order, skipping layout items that hold no widget. Fetch the
// list again after a host change, since refresh replaces the rows.
QList<QWidget*> CreationLinkedPosts::rows() const
{
    QList<QWidget*> rows;
    for (int index = 0; index < m_rowsLayout->count(); ++index)
        if (QWidget* row = m_rowsLayout->itemAt(index)->widget())
            rows.append(row);
    return rows;
}

void CreationLinkedPosts::refresh()
{
    CreationViews::clearRows(m_rowsLayout);
    CreationEditorHost* host = &m_host;
    const auto linked = host->linkedPostRows();
    for (const auto& [id, post] : linked) {
        auto* row = new QWidget(m_rows);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // A link whose post is gone still gets a row, with a notice and no button, so two links
        // with one removed post give two rows.
        if (!post) {
            QLabel* removed = CreationViews::label(
                QStringLiteral("A previously linked post was removed. This creation is still available."),
                AppStyle::TextStyle::body, row);
            AppStyle::setSecondary(removed);
            line->addWidget(removed, 1);
        } else {
            line->addWidget(CreationViews::label(post->title, AppStyle::TextStyle::body, row), 1);
            QLabel* day = CreationViews::label(post->plannedDay, AppStyle::TextStyle::body, row);
            day->setWordWrap(false);
            AppStyle::setSecondary(day);
            line->addWidget(day);
            auto* open = new QPushButton(QStringLiteral("Open post"), row);
            // The init capture copies the id under a new name, because a structured binding can't
            // be captured directly before C++20. The copy also outlives the local list.
            connect(open, &QPushButton::clicked, host, [host, postID = id] { host->openLinked(postID); });
            line->addWidget(open);
        }
        m_rowsLayout->addWidget(row);
    }
    // Exactly one of the two is visible: the rows if there is at least one link, otherwise the
    // hint.
    m_rows->setVisible(!linked.isEmpty());
    m_empty->setVisible(linked.isEmpty());
    // Has to come last, as the size hint depends on the rows just added and on which widgets are
    // visible.
    adjustSize();
}
