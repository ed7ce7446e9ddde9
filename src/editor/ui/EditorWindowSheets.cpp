/*
 * Keeps the editor window's sheets in step with the session's visibility flags. The constructor
 * registers one record for each sheet, with functions that read the flag, build the window and
 * clear the flag. sync() runs on every stateChanged: a set flag without a window makes and opens
 * one, a cleared flag with a window takes it down, and a dialog that finishes by itself clears its
 * own flag. The overlays panel has no record; it gets a binding to its flag and an update at the
 * end of each pass.
 */
#include "editor/ui/EditorWindowSheets.h"

#include "editor/VideoTimelineEditorSession.h"
#include "editor/ui/CreatorExportReview.h"
#include "editor/ui/EditorActionSheets.h"
#include "editor/ui/EditorContainers.h"
#include "editor/ui/EditorSheets.h"

#include "ui/SheetParts.h"

#include <QDialog>
#include <QVBoxLayout>


EditorWindowSheets::EditorWindowSheets(VideoTimelineEditorSession& session, QWidget* host, Contents contents)
    : QObject(host), m_session(session), m_host(host), m_contents(std::move(contents))
{
    // The functions below keep this pointer and the class keeps a reference, so the session must
    // outlive this object.
    VideoTimelineEditorSession* s = &session;
    add(QStringLiteral("destinations"), [s] { return s->destinationsVisible(); },
        [this, s] {
            auto* sheet = new DestinationSheet(m_host);
            sheet->stack()->addWidget(contentOf(m_contents.destinations));
            sheet->setLocked(s->locked());
            // The sheet is the context, so the lock is followed just as long as the sheet exists,
            // and the captured pointer cannot dangle.
            connect(s, &VideoTimelineEditorSession::stateChanged, sheet, [sheet, s] { sheet->setLocked(s->locked()); });
            return sheet;
        },
        [s] { s->setDestinationsVisible(false); });
    add(QStringLiteral("importSettings"), [s] { return s->importSettingsVisible(); },
        [this] { return EditorSheets::sheet(contentOf(m_contents.importSettings), m_host); },
        [s] { s->setImportSettingsVisible(false); });
    m_overlays = new EditorPanel(
        host, {[s] { return s->assetLibraryVisible(); }, [s](const bool& shown) { s->setAssetLibraryVisible(shown); }},
        QStringLiteral("My overlays"), QSize(660, 560),
        [this](QWidget* parent) -> QWidget* {
            QWidget* made = m_contents.assetLibrary ? m_contents.assetLibrary(parent) : nullptr;
            return made ? made : new QWidget(parent);
        });
    add(QStringLiteral("exportReview"), [s] { return s->exportReviewVisible(); },
        [this, s] {
            const VideoTimelineEditorSession::Inputs& inputs = s->inputs();
            // Wraps a session member function that takes a design, so that the export runs with
            // the design the review hands back and not with whatever the session holds by then.
            const auto outcome = [s](void (VideoTimelineEditorSession::*run)(const VideoDesign&)) {
                return CreatorExportReview::DesignAction([s, run](const VideoDesign& reviewed) { (s->*run)(reviewed); });
            };
            // The three post actions are passed only if the session's inputs hold the matching
            // callback or title; otherwise nullptr goes in their place. The plain export is passed
            // in every case. These tests run once, when the review is made.
            auto* review = new CreatorExportReview(
                s->design(), s->outputDirectory(),
                EditorBinding<bool>{[s] { return s->saveNewExportVersion(); },
                                   [s](const bool& on) { s->setSaveNewExportVersion(on); }},
                [s] { s->cancelExportReview(); },
                inputs.onCreatePost ? outcome(&VideoTimelineEditorSession::exportAndCreatePost) : nullptr,
                inputs.linkedPostTitle ? outcome(&VideoTimelineEditorSession::exportToLinkedPost) : nullptr,
                inputs.onChooseExistingPost ? outcome(&VideoTimelineEditorSession::exportToPlannedPost) : nullptr,
                inputs.linkedPostTitle, outcome(&VideoTimelineEditorSession::exportOnly), m_host);
            connect(s, &VideoTimelineEditorSession::reviewWindowCloseRequested, review, [s] {
                s->setExportReviewVisible(false);
            });
            return review;
        },
        [s] { s->setExportReviewVisible(false); });
    add(QStringLiteral("media"), [s] { return s->mediaVisible(); },
        [this] { return EditorActionSheets::make(EditorActionSheets::Kind::media, contentOf(m_contents.media), m_host); },
        [s] { s->setMediaVisible(false); });
    add(QStringLiteral("captions"), [s] { return s->captionsVisible(); },
        [this] { return EditorSheets::sheet(contentOf(m_contents.captions), m_host); }, [s] { s->setCaptionsVisible(false); });
    add(QStringLiteral("speed"), [s] { return s->speedVisible(); },
        [this, s] {
            ClipSpeedContent::Actions actions;
            // The percentage is a value, read once as the sheet is made; the other entries are
            // functions that ask the session at each call.
            actions.percent = s->speedPercent();
            actions.setPercent = [s](double percent) { s->setSpeedPercent(percent); };
            actions.applyEnabled = [s] { return s->speedApplyEnabled(); };
            actions.apply = [s] { s->applySpeedSheet(); };
            actions.ripple = [s] { return s->speedRipple(); };
            actions.setRipple = [s](bool on) { s->setSpeedRipple(on); };
            actions.newDuration = [s] { return s->speedDurationText(); };
            auto* content = new ClipSpeedContent(std::move(actions));
            QDialog* sheet = EditorActionSheets::make(EditorActionSheets::Kind::speed, content, m_host);
            // A close request from the content becomes a reject, which emits finished. It
            // therefore takes the same way through the handler in sync() as a dialog the user
            // dismisses.
            connect(content, &ClipSpeedContent::closeRequested, sheet, &QDialog::reject);
            return sheet;
        },
        [s] { s->setSpeedVisible(false); });
    add(QStringLiteral("voice"), [s] { return s->voiceVisible(); },
        [this] {
            return EditorActionSheets::make(EditorActionSheets::Kind::voiceover, contentOf(m_contents.voiceover), m_host);
        },
        [s] { s->setVoiceVisible(false); });
    // Connected after the last add(): the list no longer changes from here on, so an index into it
    // stays valid for the finished handlers. The direct call shows sheets whose flags were set
    // before this object existed.
    connect(&session, &VideoTimelineEditorSession::stateChanged, this, &EditorWindowSheets::sync);
    sync();
}

EditorWindowSheets::~EditorWindowSheets()
{
    // The panel and the sheets are given the host and not this object, so they have to be deleted
    // here. If the host went first, the QPointers are already null and nothing is deleted twice.
    delete m_overlays.data();
    for (Presentation& presentation : m_presentations) {
        if (QWidget* window = presentation.window.data()) {
            // The pointer is cleared and the handlers cut before the delete, so that a dialog
            // closing during its destruction cannot reach a record and change the session's flag.
            presentation.window = nullptr;
            window->disconnect(this);
            delete window;
        }
    }
}

QWidget* EditorWindowSheets::contentOf(const Content& content) const
{
    // The content is made without a parent, and the sheet that receives it has to take it in. An
    // empty function or a null result gives a plain widget, so the sheet builders need no null
    // test.
    QWidget* made = content ? content(nullptr) : nullptr;
    return made ? made : new QWidget;
}

void EditorWindowSheets::add(QString name, std::function<bool()> wanted, std::function<QWidget*()> make,
                             std::function<void()> clear)
{
    m_presentations.append({std::move(name), std::move(wanted), std::move(make), std::move(clear), nullptr});
}

QWidget* EditorWindowSheets::shown(const QString& name) const
{
    // This name is answered by the panel, since no record carries it. For the other names, an
    // unknown one and a known one without a window both give null.
    if (name == QStringLiteral("assetLibrary"))
        return m_overlays && m_overlays->isShown() ? m_overlays->window() : nullptr;
    for (const Presentation& presentation : m_presentations)
        if (presentation.name == name)
            return presentation.window;
    return nullptr;
}

CreatorExportReview* EditorWindowSheets::exportReview() const
{
    return qobject_cast<CreatorExportReview*>(shown(QStringLiteral("exportReview")));
}

void EditorWindowSheets::sync()
{
    // Building or opening a window can change the session and raise stateChanged again; the nested
    // call is ignored, so no sheet is made twice. Without a host there is nothing to show the
    // sheets over.
    if (m_syncing || !m_host)
        return;
    m_syncing = true;
    for (qsizetype index = 0; index < m_presentations.size(); ++index) {
        Presentation& presentation = m_presentations[index];
        const bool wanted = presentation.wanted();
        if (!wanted && presentation.window) {
            // Closed from the state: no flag to clear.
            QWidget* window = presentation.window.data();
            // Forgotten first, so shown() reports null at once. With the finished handlers gone as
            // well, hiding the window cannot be taken for a user's dismissal.
            presentation.window = nullptr;
            window->disconnect(this);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                QObject::disconnect(dialog, &QDialog::finished, nullptr, nullptr);
            window->hide();
            // Deleted later, because the state change may have started in one of this window's own
            // controls, whose signal handler is still running.
            window->deleteLater();
        } else if (wanted && !presentation.window) {
            QWidget* window = presentation.make();
            // Stored before the window opens, so anything that runs during opening already finds
            // it through shown().
            presentation.window = window;
            if (auto* dialog = qobject_cast<QDialog*>(window)) {
                // The handler keeps the index and looks the record up again when it runs. The
                // comparison with `dialog` drops a late signal from a dialog that the record no
                // longer holds.
                connect(dialog, &QDialog::finished, this, [this, index, dialog] {
                    Presentation& closed = m_presentations[index];
                    if (closed.window != dialog)
                        return;
                    closed.window = nullptr;
                    dialog->deleteLater();
                    // Comes last: clearing the flag can raise stateChanged, and the nested sync()
                    // then finds neither flag nor window and leaves the record alone. With the
                    // window still recorded, it would take the closing branch for a dialog that is
                    // already finished.
                    closed.clear();
                });
                SheetParts::nameAfterHeading(*dialog);
                dialog->open();
            } else {
                // A window that is not a QDialog has no finished signal, so this function adds
                // nothing that clears its flag.
                window->show();
            }
        }
    }
    if (m_overlays)
        m_overlays->update();
    m_syncing = false;
}
