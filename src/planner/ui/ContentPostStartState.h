#pragma once

#include "library/CreationActions.h"
#include "library/CreationKind.h"
#include "library/CreationProject.h"

#include "planner/ContentPost.h"

#include "base/FileDialogs.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

class ContentStore;
class CreationStore;
class QWidget;

// What the sheet that starts a post from its media holds: the draft, the kind chosen, whether the
// saved projects are listed and the last failure. In new-post mode a kind also sets the draft's
// platforms; in media mode the post keeps them. Widget-free; used on the GUI thread; the stores
// must outlive it.
class ContentPostStartState final : public QObject {
    Q_OBJECT
public:
    enum class Step { what, how, projects };

    // Receives the draft once media is attached; throws a UserFacingError to keep the sheet open.
    using Ready = std::function<void(const ContentPost&)>;

    struct Setup {
        ContentPost draft{};
        bool preservePostDetails = false; // media mode
        Ready ready{};
        std::function<void()> leaveEditor{};
        CreationActions actions{};
        std::shared_ptr<FileDialogs> fileDialogs{};
    };

    static QString newVideoTitle() { return QStringLiteral("New video post"); }
    static QString newGraphicTitle() { return QStringLiteral("New graphic post"); }
    static QString notSavedMessage() { return QStringLiteral("Could not save the post draft."); }
    static QString note() { return QStringLiteral("Save a draft whenever you're ready. Nothing is published automatically."); }
    static constexpr int sheetWidth = 560;
    // The jump into Create follows the sheet's closing by this much.
    static constexpr int handOverMilliseconds = 300;

    ContentPostStartState(ContentStore& store, CreationStore& creations, Setup setup, QObject* parent = nullptr);
    ~ContentPostStartState() override;

    ContentStore& store() const { return m_store; }
    CreationStore& creations() const { return m_creations; }
    const ContentPost& draft() const { return m_draft; }
    const std::optional<CreationKind>& kind() const { return m_kind; }
    bool browsingProjects() const { return m_browsingProjects; }
    const std::optional<QString>& error() const { return m_error; }
    bool preservePostDetails() const { return m_preservePostDetails; }

    Step step() const;
    // "What are you posting?", "How would you like to start?" or "Continue a project".
    QString title() const;
    static QString title(Step step);
    // Choice rows are disabled while either store is read-only.
    bool choicesEnabled() const;

    // The platforms a new post of the kind gets.
    static QList<ContentDestination> platforms(CreationKind kind);
    // The kind a post's kind starts the sheet on in media mode.
    static std::optional<CreationKind> creationKind(ContentKind kind);

    // ---- the How step's texts for the chosen kind ----
    static QString attachTitle(CreationKind kind);
    static QString attachDetail(CreationKind kind);
    static QString createTitle(CreationKind kind);
    static QString panelTitle(CreationKind kind);
    // The open panel of attach: movies and one file, or images and several.
    static FileDialogRequest panelRequest(CreationKind kind);

    // ---- the Projects step ----
    // The creations of the chosen kind that are not archived, most recently updated first.
    QList<CreationProject> projects() const;
    // "No saved video projects yet. Go back to create one."
    static QString noProjectsText(CreationKind kind);
    // "Continue editing · " and the date in the locale's abbreviated style (the user's locale and
    // time zone when not given).
    static QString projectDetail(const QDateTime& updated, const QString& locale = {},
                                 const std::optional<QTimeZone>& zone = std::nullopt);

    // ---- intents ----
    void choose(CreationKind kind);
    // Back from Projects to How, or from How to What.
    void back();
    void browseProjects();
    // Picks files through the panel, attaches them and reports the draft to `ready`.
    void attach(CreationKind kind, QWidget* panelParent = nullptr);
    // Saves the draft, closes the sheet and starts a new creation for it.
    void create(CreationKind kind);
    // Saves the draft, links it to the project, closes the sheet and opens the project.
    void continueProject(const CreationProject& project);
    // Saves the draft (titled when it has none) and returns the stored post. Throws the store's
    // refusal, or notSavedMessage().
    ContentPost saveDraft(const QString& title);

signals:
    void changed();
    // The sheet closes; the opener's state is left to the actions.
    void dismissRequested();

private:
    void setError(const QString& message);
    // Closes the sheet, leaves the editor and runs the step 0.3 s later.
    void handOver(std::function<void()> step);

    ContentStore& m_store;
    CreationStore& m_creations;
    ContentPost m_draft;
    std::optional<CreationKind> m_kind;
    bool m_browsingProjects = false;
    std::optional<QString> m_error;
    const bool m_preservePostDetails;
    const Ready m_ready;
    const std::function<void()> m_leaveEditor;
    const CreationActions m_actions;
    const std::shared_ptr<FileDialogs> m_fileDialogs;
};
