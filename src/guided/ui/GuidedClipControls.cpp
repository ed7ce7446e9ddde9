/*
 * Shows the clips as a column of rows with a detail panel for the selected one, and sends edits to
 * the session. refresh() is the single path back: it compares the ids of the rows and the key of
 * the panel with the design, rebuilds what no longer fits and then updates the values in place.
 * Rows and panel hold indices in their handlers and bindings, so they must be rebuilt when a clip
 * changes place. refreshSplit() is a smaller update that leaves all the rest alone.
 */
#include "guided/ui/GuidedClipControls.h"

#include "guided/GuidedEditorSession.h"
#include "guided/ui/GuidedNumber.h"
#include "guided/ui/GuidedRows.h"
#include "guided/ui/GuidedSlider.h"
#include "guided/ui/GuidedStepLayout.h"

#include "ui/AppStyle.h"
#include "ui/DisclosureGroup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

// The session is held by reference and must outlive the widget. The factory for the RED editor is
// moved in and may be empty, which rebuildPanel() allows for.
GuidedClipControls::GuidedClipControls(GuidedEditorSession& session, GuidedRawSettingsEditorFactory rawEditor,
                                       QWidget* parent)
    : QWidget(parent), m_session(session), m_rawEditor(std::move(rawEditor))
{
    auto* column = GuidedStepLayout::column(this);
    m_add = GuidedStepLayout::addHeading(column, QStringLiteral("2 · Footage & cuts"), QStringLiteral("Add footage…"),
                                         this);
    connect(m_add, &QPushButton::clicked, this, [this] { m_session.importClips(); });
    m_summary = AppStyle::styledLabel(QString(), AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(m_summary);
    column->addWidget(m_summary);
    // Rows and panel get layouts of their own, so rows added in a later rebuild still land above
    // the panel.
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setSpacing(10);
    column->addLayout(m_rowColumn);
    m_panelColumn = new QVBoxLayout;
    column->addLayout(m_panelColumn);
    refresh();
}

// Throws away all rows and makes new ones from the design. Text, selection and the state of the
// arrows are left to refresh(), which fills them in right after.
void GuidedClipControls::rebuildRows()
{
    for (const Row& row : std::as_const(m_rows)) {
        row.row->hide();
        // deleteLater() keeps the row alive until control returns to the event loop, so a rebuild
        // that happens during a click on one of its buttons doesn't destroy the sender. hide()
        // takes it off the screen at once.
        row.row->deleteLater();
    }
    m_rows.clear();
    m_rowIDs.clear();
    const QList<VideoClip>& clips = m_session.design().clips;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const QUuid id = clips[i].id;
        Row row;
        row.row = new GuidedItemRow(7, 0.03, this);
        connect(row.row->selectButton(), &QAbstractButton::clicked, this,
                [this, id] { m_session.setSelectedClipID(id); });
        row.up = row.row->addSymbolButton(QStringLiteral("arrow.up"), QStringLiteral("Move up"));
        // Moving works by index, selecting and removing by id. The captured index stays right
        // because any change in the order of ids makes refresh() rebuild all rows: after A, B
        // becomes B, A, both rows are new.
        connect(row.up, &QToolButton::clicked, this, [this, i] { m_session.moveClip(i, -1); });
        row.down = row.row->addSymbolButton(QStringLiteral("arrow.down"), QStringLiteral("Move down"));
        connect(row.down, &QToolButton::clicked, this, [this, i] { m_session.moveClip(i, 1); });
        row.remove = row.row->addSymbolButton(QStringLiteral("minus.circle"), QStringLiteral("Remove"));
        connect(row.remove, &QToolButton::clicked, this, [this, id] { m_session.removeClip(id); });
        m_rowColumn->addWidget(row.row);
        m_rows.append(row);
        // Kept parallel to m_rows, as refresh() judges from this list whether the rows still fit.
        m_rowIDs.append(id);
    }
}

// Replaces the detail panel with one for m_panelKey, or with none if the key is empty. Framing
// controls are made if the key names an output, RAW controls if it marks the clip as RED; the
// pointers of a part left out stay null.
void GuidedClipControls::rebuildPanel()
{
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    m_panel = nullptr;
    m_in = m_out = nullptr;
    m_split = m_relink = nullptr;
    m_framingTitle = m_rawNote = nullptr;
    m_fill = nullptr;
    m_horizontal = m_vertical = nullptr;
    m_rawGroup = nullptr;
    m_rawEditorWidget = nullptr;
    if (!m_panelKey)
        return;
    const auto& [id, index, profileID, red] = *m_panelKey;
    m_panel = new GuidedPanel(this);
    QVBoxLayout* column = m_panel->column();

    auto* points = new QHBoxLayout;
    m_in = new GuidedNumber(QStringLiteral("In (s)"), m_session.itemField(&VideoDesign::clips, index, &VideoClip::inPoint),
                            m_panel);
    m_out = new GuidedNumber(QStringLiteral("Out (s)"),
                             m_session.itemField(&VideoDesign::clips, index, &VideoClip::outPoint), m_panel);
    points->addWidget(m_in);
    points->addWidget(m_out);
    column->addLayout(points);

    auto* actions = new QHBoxLayout;
    m_split = new QPushButton(QStringLiteral("Split at playhead"), m_panel);
    // The name index refers to a part of m_panelKey, not to a variable of its own. The init
    // capture takes a copy, so the handler doesn't depend on the key later on.
    connect(m_split, &QPushButton::clicked, this, [this, index = index] { m_session.split(index); });
    m_relink = new QPushButton(QStringLiteral("Relink…"), m_panel);
    connect(m_relink, &QPushButton::clicked, this, [this, index = index] { m_session.relinkClip(index); });
    actions->addWidget(m_split);
    actions->addWidget(m_relink);
    actions->addStretch(1);
    column->addLayout(actions);

    if (!profileID.isEmpty()) {
        m_framingTitle = AppStyle::styledLabel(QString(), AppStyle::TextStyle::subheadline, m_panel);
        m_framingTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
        column->addWidget(m_framingTitle);
        m_fill = new QCheckBox(QStringLiteral("Fill frame (crop edges)"), m_panel);
        // Framing is bound to both clip and output, so a change of output needs new bindings,
        // which the output id in the key brings about.
        const EditorBinding<bool> fill = m_session.framing(index, profileID, &VideoFraming::fill);
        connect(m_fill, &QCheckBox::clicked, this, [fill](bool on) { fill.setValue(on); });
        column->addWidget(m_fill);
        m_horizontal = new GuidedSlider(QStringLiteral("Horizontal"), m_session.framing(index, profileID, &VideoFraming::x),
                                        0, 1, m_panel);
        m_vertical = new GuidedSlider(QStringLiteral("Vertical"), m_session.framing(index, profileID, &VideoFraming::y),
                                      0, 1, m_panel);
        column->addWidget(m_horizontal);
        column->addWidget(m_vertical);
    }
    if (red) {
        m_rawGroup = new DisclosureGroup(QStringLiteral("RED RAW settings"), m_panel);
        // The factory may be empty or return null. The group is then still shown, with nothing
        // added to it.
        if (m_rawEditor) {
            m_rawEditorWidget = m_rawEditor(m_session.rawSettings(index), m_rawGroup);
            if (m_rawEditorWidget)
                m_rawGroup->content()->addWidget(m_rawEditorWidget);
        }
        column->addWidget(m_rawGroup);
        m_rawNote = AppStyle::styledLabel(
            QStringLiteral("RAW changes rebuild the preview. Exports decode the original again at full quality."),
            AppStyle::TextStyle::caption, m_panel);
        AppStyle::setSecondary(m_rawNote);
        column->addWidget(m_rawNote);
    }
    m_panelColumn->addWidget(m_panel);
}

void GuidedClipControls::refresh()
{
    const VideoDesign& design = m_session.design();
    m_summary->setText(m_session.clipSummary());
    QList<QUuid> ids;
    for (const VideoClip& clip : design.clips)
        ids.append(clip.id);
    // Trimming or relinking a clip under the same id keeps its row, and the loop below updates the
    // texts. Adding, removing or reordering clips changes the list and brings a rebuild.
    if (ids != m_rowIDs)
        rebuildRows();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const VideoClip& clip = design.clips[i];
        const Row& row = m_rows[i];
        row.row->selectButton()->setLines(GuidedEditorSession::fileName(clip.source),
                                          GuidedEditorSession::clipDetail(clip));
        row.row->setSelected(m_session.selectedClipID() == clip.id);
        // The ends can't move further. With three rows, row 0 has no way up, and row 2 no way down
        // since 2 + 1 < 3 is false; a single row has both arrows off.
        row.up->setEnabled(i > 0);
        row.down->setEnabled(i + 1 < m_rows.size());
    }

    std::optional<std::tuple<QUuid, qsizetype, QString, bool>> key;
    if (const std::optional<qsizetype> index = m_session.clipIndex()) {
        const VideoClip& clip = design.clips[*index];
        const std::optional<VideoOutputProfile> profile = m_session.profile();
        // Without a current output the id stays empty, which rebuildPanel() takes as no framing
        // part.
        key = std::make_tuple(clip.id, *index, profile ? profile->id() : QString(),
                              GuidedEditorSession::isRED(clip.source));
    }
    if (key != m_panelKey) {
        m_panelKey = key;
        rebuildPanel();
    }
    if (!m_panel)
        return;
    m_in->refresh();
    m_out->refresh();
    // m_fill stands for the whole framing part, which is built as one. It exists only if the key
    // just compared holds an output id, so the session had a profile in this same pass and it can
    // be dereferenced below.
    if (m_fill) {
        const std::optional<VideoOutputProfile> profile = m_session.profile();
        m_framingTitle->setText(QStringLiteral("Framing · ") + rawValue(profile->settings.aspect));
        const QSignalBlocker blocker(m_fill);
        m_fill->setChecked(m_session.framingOf(std::get<1>(*m_panelKey), std::get<2>(*m_panelKey)).fill);
        m_horizontal->refresh();
        m_vertical->refresh();
    }
    refreshSplit();
}

// Can be called at any time: without a selected clip there is no button and nothing happens.
// refresh() ends with it so that a newly built button gets its state too.
void GuidedClipControls::refreshSplit()
{
    if (m_split)
        m_split->setEnabled(m_session.canSplit());
}
