/*
 * Keeps the editor's sheets and panels in step with the session. Each stateChanged runs
 * EditorSheets::sync, which compares the session's requests and flags with the dialogs now open,
 * then opens what is missing and closes what is no longer wanted. When the user closes a dialog,
 * its finished handler writes the change back to the session, which can lead into sync again. For
 * that reason a dialog's pointer is cleared before the session is told or the dialog is closed
 * from code.
 */
#include "editor/ui/EditorSheets.h"

#include "ui/AppStyle.h"
#include "ui/SheetParts.h"
#include "settings/ui/CreatorSettingsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize projectStyleSize{620, 720};
constexpr QSize rawControlsSize{530, 680};
constexpr int rawStackWidth = 480;
constexpr int rawInset = 24;
constexpr int rawSpacing = 16;

// Stands in when a content function is empty, so the layouts below receive a real widget instead
// of null.
QWidget* emptyArea(QWidget* parent)
{
    return new QWidget(parent);
}

// Closes a presentation from code without its user-close reaction.
void closeQuietly(QPointer<QDialog>& sheet)
{
    // The pointer is cleared first, so a sync reached during the close finds no sheet.
    // Disconnecting keeps the finished handler from writing to the session. Deletion is deferred
    // because the request to close may come from code still running inside the dialog's own
    // content.
    if (QDialog* dialog = sheet.data()) {
        sheet = nullptr;
        dialog->disconnect();
        dialog->close();
        dialog->deleteLater();
    }
}

} // namespace

// Keeps a reference to the contents, not a copy, so they must outlive the view.
REDRawControlsView::REDRawControlsView(VideoTimelineEditorSession& session, const EditorSheetContents& contents,
                                       QWidget* parent)
    : EditorPanelContent(parent)
    , m_session(session)
    , m_contents(contents)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(rawInset, rawInset, rawInset, rawInset);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(&session.designBinding(), &VideoDesignBinding::changed, this, &REDRawControlsView::rebuild);
    rebuild();
}

void REDRawControlsView::rebuild()
{
    const std::optional<VideoClip> clip = m_session.rawControlsClip();
    const std::optional<QUuid> id = clip ? std::optional<QUuid>(clip->id) : std::nullopt;
    // The widgets are kept while the clip stays the same, so a raw editor in use is not destroyed
    // by each design change; only the name is refreshed. The second test demands a stack exactly
    // when there is a clip. On the first call without a clip both sides are empty and nothing is
    // built.
    if (id == m_shownClip && (m_stack != nullptr) == id.has_value()) {
        if (clip)
            m_fileName->setText(clip->source.name());
        return;
    }
    m_shownClip = id;
    // The button and the label are children of the stack and go with it, so their pointers must be
    // cleared too.
    delete m_stack;
    m_stack = nullptr;
    m_done = nullptr;
    m_fileName = nullptr;
    if (!clip)
        return;

    m_stack = new QWidget(this);
    m_stack->setFixedWidth(rawStackWidth);
    auto* stack = new QVBoxLayout(m_stack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(rawSpacing);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("RED RAW Controls"), m_stack);
    AppStyle::setTextStyle(title, AppStyle::TextStyle::title2);
    QFont bold = AppStyle::font(AppStyle::TextStyle::title2);
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), m_stack);
    // Done only clears the session's id; it does not hide anything itself.
    connect(m_done, &QPushButton::clicked, this, [this] { m_session.setRawControlsID(std::nullopt); });
    header->addWidget(m_done, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    m_fileName = new QLabel(m_stack);
    // Without plain text, Qt could read a file name containing tags as rich text.
    m_fileName->setTextFormat(Qt::PlainText);
    m_fileName->setText(clip->source.name());
    AppStyle::setTextStyle(m_fileName, AppStyle::TextStyle::caption);
    AppStyle::setSecondary(m_fileName);
    stack->addWidget(m_fileName);

    // The settings binding is made for this clip's id, which is why another clip needs a new
    // editor.
    QWidget* editor = m_contents.rawSettingsEditor
                          ? m_contents.rawSettingsEditor(m_session.rawSettings(clip->id), m_stack)
                          : emptyArea(m_stack);
    stack->addWidget(editor);
    stack->addStretch(1);
    // The cast holds because the constructor installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_stack);
}

EditorSheets::EditorSheets(VideoTimelineEditorSession& session, QWidget* host, EditorSheetContents contents)
    : QObject(host)
    , m_session(session)
    , m_host(host)
    , m_contents(std::move(contents))
{
    VideoTimelineEditorSession* s = &session;
    m_style = new EditorPanel(
        host, {[s] { return s->projectStyleVisible(); }, [s](const bool& shown) { s->setProjectStyleVisible(shown); }},
        QStringLiteral("Timeline style"), projectStyleSize, [this, s](QWidget* parent) -> QWidget* {
            if (!m_contents.projectStyleEditor)
                return emptyArea(parent);
            // Unlike the hook sheet, which works on a copy, this editor reads and writes the
            // session's design directly.
            EditorBinding<VideoDesign> design{[s] { return s->design(); },
                                              [s](const VideoDesign& next) { s->setDesign(next); }};
            return m_contents.projectStyleEditor(
                design, [s] { return s->editedProfileID(); }, [s] { return s->loadStyleFrame(); },
                [s] { s->setProjectStyleVisible(false); }, parent);
        });
    m_raw = new EditorPanel(
        host, {[s] { return s->rawControlsShown(); }, [s](const bool& shown) { s->setRawControlsShown(shown); }},
        QStringLiteral("RED RAW Controls"), rawControlsSize,
        [this, s](QWidget* parent) { return new REDRawControlsView(*s, m_contents, parent); });
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorSheets::sync);
    // Picks up requests and flags that were already set before the signal was connected.
    sync();
}

EditorSheets::~EditorSheets()
{
    // Closing quietly leaves the session's state as it is. The panels are deleted here, while
    // m_contents still exists, because their content refers to it; if the host has destroyed them
    // already, the pointers are null and the deletes do nothing.
    closeQuietly(m_hook);
    closeQuietly(m_settings);
    closeQuietly(m_guide);
    delete m_style.data();
    delete m_raw.data();
}

QDialog* EditorSheets::makeSheet(QWidget* content)
{
    return sheet(content, m_host);
}

QDialog* EditorSheets::sheet(QWidget* content, QWidget* host)
{
    auto* dialog = new QDialog(host);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dialog takes ownership of the content, which callers here create without a parent.
    content->setParent(dialog);
    layout->addWidget(content);
    SheetParts::nameAfterHeading(*dialog);
    return dialog;
}

void EditorSheets::sync()
{
    VideoTimelineEditorSession& session = m_session;

    // Hook sheet: rebuilt for every new request.
    const std::optional<CreatorHookRequest>& request = session.hookRequest();
    const std::optional<QUuid> requestID = request ? std::optional<QUuid>(request->id) : std::nullopt;
    // A different id closes the old sheet, and the next step builds a new one in the same pass:
    // with A open and B requested, A goes and B appears. A cleared request also differs from A, so
    // it only closes. The same id leaves the sheet alone.
    if (m_hook && requestID != m_hookRequestID)
        closeQuietly(m_hook);
    if (request && !m_hook) {
        m_hookRequestID = requestID;
        // These values are taken once at opening; a later move of the playhead or change of the
        // design does not reach the open sheet.
        EditorSheetContents::HookSheet input{*request,
                                             session.design(),
                                             session.editedProfileID(),
                                             session.controller().position(),
                                             session.outputDirectory(),
                                             session.projectName(),
                                             [&session](const CreatorHookResult& result) {
                                                 // If applying throws, the request is not cleared and
                                                 // the sheet stays open to show the error.
                                                 session.applyHook(result);
                                                 session.setHookRequest(std::nullopt);
                                             }};
        QWidget* content = m_contents.hookSheet ? m_contents.hookSheet(input, nullptr) : emptyArea(nullptr);
        m_hook = makeSheet(content);
        connect(m_hook, &QDialog::finished, this, [this] {
            if (QDialog* sheet = m_hook.data()) {
                // Cleared before the request is, so a nested sync sees neither a sheet nor a
                // request and does nothing.
                m_hook = nullptr;
                sheet->deleteLater();
            }
            m_session.setHookRequest(std::nullopt);
        });
        SheetParts::nameAfterHeading(*m_hook);
        // open() returns at once, so the rest of this pass still runs while the sheet is up.
        m_hook->open();
    }
    if (!request)
        m_hookRequestID.reset();

    // Settings sheet.
    if (!session.editorSettingsVisible())
        closeQuietly(m_settings);
    else if (!m_settings) {
        // The view's own close action only clears the flag; the branch above then closes the sheet
        // on the next sync.
        m_settings = makeSheet(new CreatorSettingsView([&session] { session.setEditorSettingsVisible(false); }));
        connect(m_settings, &QDialog::finished, this, [this] {
            if (QDialog* sheet = m_settings.data()) {
                m_settings = nullptr;
                sheet->deleteLater();
            }
            m_session.setEditorSettingsVisible(false);
        });
        SheetParts::nameAfterHeading(*m_settings);
        m_settings->open();
    }

    // Phone import guide: its dismiss step runs once the sheet has gone, however it was closed.
    if (!session.airDropVisible() && m_guide) {
        // Rejecting, rather than closing quietly, lets the finished handler run, so the dismiss
        // step also follows a close from code. The pointer is cleared first to keep a nested sync
        // from rejecting twice.
        QDialog* sheet = m_guide.data();
        m_guide = nullptr;
        sheet->reject();
    } else if (session.airDropVisible() && !m_guide) {
        QWidget* content = m_contents.importGuide
                               ? m_contents.importGuide([&session] { session.chooseFromImportGuide(); },
                                                        [&session] { session.closeImportGuide(); }, nullptr)
                               : emptyArea(nullptr);
        QDialog* sheet = makeSheet(content);
        m_guide = sheet;
        // The sheet is captured because m_guide is already null when the close came from sync. The
        // flag is cleared before the dismiss step runs.
        connect(sheet, &QDialog::finished, this, [this, sheet] {
            if (m_guide == sheet)
                m_guide = nullptr;
            sheet->deleteLater();
            m_session.setAirDropVisible(false);
            m_session.importGuideDismissed();
        });
        SheetParts::nameAfterHeading(*sheet);
        sheet->open();
    }

    // The timeline style and raw controls panels.
    if (m_style)
        m_style->update();
    if (m_raw)
        m_raw->update();
}
