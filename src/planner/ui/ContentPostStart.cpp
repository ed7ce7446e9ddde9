/*
 * Draws the steps of starting a post from a ContentPostStartState and passes clicks back to it as
 * intents. The widgets keep no step of their own: when the state emits changed, refresh reads it
 * again, rebuilds the rows if their content differs and fits the sheet's height. Closing runs
 * through finish, which sets m_closing for the duration; reject and closeEvent let a close through
 * only while that flag is set. The sheet owns the state, so the pointers held by the row actions
 * stay valid as long as the sheet does.
 */
#include "planner/ui/ContentPostStart.h"

#include "planner/ui/ContentChoiceRow.h"

#include "library/CreationStore.h"

#include "ui/AppStyle.h"
#include "ui/SymbolIcons.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

ContentPostStart::ContentPostStart(ContentStore& store, CreationStore& creations, ContentPostStartState::Setup setup,
                                   QWidget* parent)
    : QDialog(parent)
    , m_state(std::make_unique<ContentPostStartState>(store, creations, std::move(setup)))
{
    setWindowTitle(QStringLiteral("New post"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(ContentPostStartState::sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(20);

    auto* header = new QHBoxLayout;
    m_back = new QPushButton(this);
    m_back->setIcon(SymbolIcons::icon(QStringLiteral("chevron.left"), 16));
    m_back->setAccessibleName(QStringLiteral("Back"));
    m_back->setToolTip(QStringLiteral("Back"));
    m_back->setFlat(true);
    // Goes straight to the state; the sheet follows through the changed signal.
    connect(m_back, &QPushButton::clicked, m_state.get(), &ContentPostStartState::back);
    header->addWidget(m_back);
    m_title = AppStyle::styledLabel({}, AppStyle::TextStyle::title2, this);
    m_title->setWordWrap(false);
    m_title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    header->addWidget(m_title);
    header->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press
    // Cancel.
    m_cancel->setAutoDefault(false);
    // Calls finish because reject does nothing while m_closing is false.
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(QDialog::Rejected); });
    header->addWidget(m_cancel);
    layout->addLayout(header);

    // This container holds the rows of the first two steps, and the scroll area below holds the
    // project rows. refresh shows one of the two.
    m_choices = new QWidget(this);
    m_choiceLayout = new QVBoxLayout(m_choices);
    m_choiceLayout->setContentsMargins(0, 0, 0, 0);
    m_choiceLayout->setSpacing(10);
    layout->addWidget(m_choices);

    m_noProjects = AppStyle::styledLabel({}, AppStyle::TextStyle::body, this);
    AppStyle::setSecondary(m_noProjects);
    layout->addWidget(m_noProjects);
    m_projectScroll = new QScrollArea(this);
    // The list follows the viewport's width, so long details wrap instead of needing a horizontal
    // scroll bar.
    m_projectScroll->setWidgetResizable(true);
    m_projectScroll->setFrameShape(QFrame::NoFrame);
    m_projectScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_projectList = new QWidget(m_projectScroll);
    m_projectLayout = new QVBoxLayout(m_projectList);
    m_projectLayout->setContentsMargins(0, 0, 0, 0);
    m_projectLayout->setSpacing(10);
    m_projectScroll->setWidget(m_projectList);
    layout->addWidget(m_projectScroll);

    m_error = AppStyle::styledLabel({}, AppStyle::TextStyle::callout, this);
    AppStyle::setWarning(m_error);
    layout->addWidget(m_error);

    QLabel* note = AppStyle::styledLabel(ContentPostStartState::note(), AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(note);
    layout->addWidget(note);

    connect(m_state.get(), &ContentPostStartState::changed, this, &ContentPostStart::refresh);
    connect(m_state.get(), &ContentPostStartState::dismissRequested, this, &ContentPostStart::dismiss);
    // The state has emitted nothing yet, so the first step is drawn by hand. That step need not be
    // the first question, as the setup can already fix the kind.
    refresh();
}

ContentPostStart::~ContentPostStart() = default;

void ContentPostStart::dismiss()
{
    // Closing this way gives the result Accepted, while Cancel gives Rejected.
    finish(QDialog::Accepted);
}

void ContentPostStart::reject()
{
    // Escape does not close the sheet; only its own buttons and actions do.
    if (m_closing)
        QDialog::reject();
}

void ContentPostStart::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open.
    if (m_closing)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void ContentPostStart::finish(int result)
{
    // The close that done performs can pass through closeEvent and reject, so the flag must be set
    // before it. It is cleared afterwards so that a sheet shown again is guarded again. The sheet
    // must still exist when done returns: a handler of its finished signal has to use deleteLater
    // and not delete it directly.
    m_closing = true;
    done(result);
    m_closing = false;
}

void ContentPostStart::refresh()
{
    const ContentPostStartState& state = *m_state;
    const ContentPostStartState::Step step = state.step();
    m_title->setText(state.title());
    m_back->setVisible(step != ContentPostStartState::Step::what);
    // Comes before the loop below because new rows start out enabled and need the current setting
    // too.
    rebuildChoices();
    // Applies to the choice rows only; Back and Cancel keep working when a store is read-only.
    const bool enabled = state.choicesEnabled();
    for (ContentChoiceRow* row : m_rows)
        row->setEnabled(enabled);
    const bool listing = step == ContentPostStartState::Step::projects;
    const bool empty = listing && state.projects().isEmpty();
    m_noProjects->setVisible(empty);
    if (empty && state.kind())
        m_noProjects->setText(ContentPostStartState::noProjectsText(*state.kind()));
    m_projectScroll->setVisible(listing);
    m_choices->setVisible(!listing);
    m_error->setVisible(state.error().has_value());
    m_error->setText(state.error().value_or(QString()));
    // Runs last, because hidden widgets take no space and the height depends on what was just
    // shown or hidden.
    fitHeight();
}

void ContentPostStart::fitHeight()
{
    // Wrapped details need the height they take at the sheet's width; the project list grows up
    // to its limit, then scrolls.
    const int inner = ContentPostStartState::sheetWidth - 48;
    // The inner width is the sheet's width less the two 24-pixel margins. Cached sizes are dropped
    // first, as the rows may just have been replaced.
    m_projectLayout->invalidate();
    const auto heightAt = [this](int width) {
        // Rows with wrapped text give a height that depends on the width; without such rows the
        // plain size hint will do.
        return m_projectLayout->hasHeightForWidth() ? m_projectLayout->totalHeightForWidth(width)
                                                    : m_projectList->sizeHint().height();
    };
    // A list that fits shows whole with no scroll bar; a longer one stops at the limit and scrolls.
    const bool fits = heightAt(inner) <= projectListMaximumHeight;
    // With the limit at 320, a list 290 high gets a height of 290 and no bar, while one 500 high
    // gets 320 and a bar.
    m_projectScroll->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    m_projectScroll->setFixedHeight(fits ? heightAt(inner) : projectListMaximumHeight);
    layout()->invalidate();
    // Activating applies the new visibility and the fixed scroll height before the total is
    // measured.
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(ContentPostStartState::sheetWidth)
                                                     : sizeHint().height();
    resize(ContentPostStartState::sheetWidth, height);
}

void ContentPostStart::rebuildChoices()
{
    const ContentPostStartState& state = *m_state;
    const ContentPostStartState::Step step = state.step();
    // Projects are read for the list step alone, so changes in the library leave the key of the
    // other steps as it was.
    const QList<CreationProject> projects =
        step == ContentPostStartState::Step::projects ? state.projects() : QList<CreationProject>();
    // The key holds what the rows are built from. If it is unchanged the rows stay, so a new error
    // or read-only state does not replace the row that has the focus. Anything more a row comes to
    // show or use must be added here, or the row goes stale.
    QString key = QString::number(int(step)) + QLatin1Char('/') + (state.kind() ? rawValue(*state.kind()) : QString());
    for (const CreationProject& project : projects)
        key += QLatin1Char('/') + project.id.toString() + project.title + project.updated.toString(Qt::ISODateWithMs);
    if (key == m_builtFor)
        return;
    m_builtFor = key;

    // A row may be the sender of the click that got here: it leaves once the event loop is back.
    for (QVBoxLayout* rows : {m_choiceLayout, m_projectLayout}) {
        // takeAt hands over the layout item but not its widget, so the two are disposed of
        // separately. Hiding the row at once keeps it from showing beside the new ones until it is
        // deleted.
        while (QLayoutItem* item = rows->takeAt(0)) {
            if (QWidget* row = item->widget()) {
                row->hide();
                row->deleteLater();
            }
            delete item;
        }
    }
    // The old rows are about to be deleted, and refresh walks this list right after the rebuild.
    m_rows.clear();

    ContentPostStartState* intents = m_state.get();
    switch (step) {
    case ContentPostStartState::Step::what:
        addChoice(m_choiceLayout, QStringLiteral("Video"), QStringLiteral("A reel, short, music clip or another video."),
                  QStringLiteral("video"), [intents] { intents->choose(CreationKind::video); });
        addChoice(m_choiceLayout, QStringLiteral("Graphic / Photo"), QStringLiteral("Artwork, a photo or an image post."),
                  QStringLiteral("photo"), [intents] { intents->choose(CreationKind::graphic); });
        break;
    case ContentPostStartState::Step::how: {
        // The kind can be read unchecked: step() answers "how" only when one is set.
        const CreationKind kind = *state.kind();
        // The sheet is passed along as the parent of the file dialog.
        addChoice(m_choiceLayout, ContentPostStartState::attachTitle(kind), ContentPostStartState::attachDetail(kind),
                  QStringLiteral("paperclip"), [this, intents, kind] { intents->attach(kind, this); });
        addChoice(m_choiceLayout, QStringLiteral("Continue editing a project"),
                  QStringLiteral("Open a saved project in the editor. This post stays linked."), QStringLiteral("folder"),
                  [intents] { intents->browseProjects(); });
        addChoice(m_choiceLayout, ContentPostStartState::createTitle(kind),
                  QStringLiteral("Make your content first. Add captions and prepare posting after export."), icon(kind),
                  [intents, kind] { intents->create(kind); });
        break;
    }
    case ContentPostStartState::Step::projects:
        for (const CreationProject& project : projects) {
            // The action keeps its own copy of the project, since the list is local to this call.
            addChoice(m_projectLayout, project.title, ContentPostStartState::projectDetail(project.updated),
                      icon(project.kind), [intents, project] { intents->continueProject(project); });
        }
        break;
    }
}

ContentChoiceRow* ContentPostStart::addChoice(QVBoxLayout* layout, const QString& title, const QString& detail,
                                              const QString& symbol, std::function<void()> action)
{
    auto* row = new ContentChoiceRow(title, detail, symbol, layout->parentWidget());
    // With the sheet as receiver the connection ends when either side is destroyed. The lambda
    // drops the checked argument of the signal.
    connect(row, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    layout->addWidget(row);
    // The text styles come from the style sheet: the row measures its wrapped detail with them.
    row->ensurePolished();
    // A child added to a parent that is already visible stays hidden until shown, and fitHeight
    // would then leave it out.
    row->show();
    m_rows.append(row);
    return row;
}
