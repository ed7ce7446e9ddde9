/*
 * Lays out a sheet with a fixed header and notes around a scrolling list, and keeps the list in
 * step with the design. The constructor builds the frame and hands the design to setDesign, which
 * either updates the row widgets in place or has rebuild replace them. m_rows and m_rowViews run
 * in parallel: the same index means the same clip in both.
 */
#include "import/ui/ProjectMediaSheet.h"

#include "editor/ui/CreatorMediaRow.h"

#include "ui/AppStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ProjectMediaSheet::ProjectMediaSheet(const VideoDesign& design, Actions actions,
                                     std::shared_ptr<DesktopServices> desktop, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_desktop(std::move(desktop))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* title = AppStyle::styledLabel(ProjectMediaList::title, AppStyle::TextStyle::title2, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    header->addWidget(title);
    header->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    header->addWidget(m_done);
    stack->addLayout(header);
    connect(m_done, &QPushButton::clicked, this, [this] {
        if (m_actions.done)
            m_actions.done();
    });

    auto* note = AppStyle::styledLabel(ProjectMediaList::note, AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(note);
    stack->addWidget(note);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* listHolder = new QWidget(m_scroll);
    m_list = new QVBoxLayout(listHolder);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(12);
    // This stretch stays the last item and keeps the rows at the top; rebuild inserts in front of
    // it.
    m_list->addStretch(1);
    m_scroll->setWidget(listHolder);
    stack->addWidget(m_scroll, 1);

    auto* footnote = AppStyle::styledLabel(ProjectMediaList::footnote, AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(footnote);
    stack->addWidget(footnote);

    // Comes last because rebuild needs m_list and the scroll area's widget.
    setDesign(design);
}

void ProjectMediaSheet::setDesign(const VideoDesign& design)
{
    const QList<ProjectMediaList::Row> listed = ProjectMediaList::rows(design);
    // The rows count as the same when number, order, clip and audio flag all match. A relinked
    // file changes the source alone and keeps its widget; two clips that swap places cause a
    // rebuild.
    bool sameClips = listed.size() == m_rows.size();
    for (qsizetype i = 0; sameClips && i < listed.size(); ++i)
        sameClips = listed[i].clipID == m_rows[i].clipID && listed[i].audio == m_rows[i].audio;
    m_rows = listed;
    if (!sameClips) {
        rebuild();
        return;
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rowViews[i]->setSource(m_rows[i].source);
}

void ProjectMediaSheet::rebuild()
{
    for (CreatorMediaRow* view : std::as_const(m_rowViews)) {
        // Deletion waits for the event loop, so without hiding, the old rows would still show
        // beside the new ones.
        view->hide();
        view->deleteLater(); // its own button may be what changed the project
    }
    m_rowViews.clear();
    for (const ProjectMediaList::Row& row : m_rows) {
        // Copies the id and the flag, because m_rows is replaced by the next setDesign while the
        // widget may live on.
        const auto relink = [this, id = row.clipID, audio = row.audio] {
            const auto& action = audio ? m_actions.relinkAudio : m_actions.relinkVideo;
            if (action)
                action(id);
        };
        auto* view = new CreatorMediaRow(row.source, relink, m_desktop, m_scroll->widget());
        // Old rows awaiting deletion may still be counted, but the stretch is last either way, so
        // count minus one is the place before it.
        m_list->insertWidget(m_list->count() - 1, view);
        m_rowViews.append(view);
    }
}
