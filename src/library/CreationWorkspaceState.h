#pragma once

#include "library/CreationKind.h"
#include "library/CreationProject.h"

#include "model/CreatorPreviewPresentation.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <optional>

class ContentStore;
class CreationStore;
class FileTrash;

// The open creation as its owner keeps it: read, written, and watched for changes.
struct CreationSelection {
    std::function<std::optional<QUuid>()> get;
    std::function<void(const std::optional<QUuid>&)> set;
    // Calls `changed` in the receiver's context whenever the owner's selection may have changed.
    std::function<void(QObject* receiver, std::function<void()> changed)> observe;
};

// The Create area without widgets: the tab shown, the library's search and archive filter, the
// creations a search shows, the two library-wide notices, new creations (a video only after its
// presentation is chosen), deletion with its confirmation, library recovery and the "Could not
// finish" message. The selection belongs to the owner. Used on the GUI thread.
class CreationWorkspaceState final : public QObject {
    Q_OBJECT
public:
    enum class Page { projects, savedMedia, templates };

    static QString projectsTab() { return QStringLiteral("Projects"); }
    static QString savedMediaTab() { return QStringLiteral("Saved media"); }
    static QString templatesTab() { return QStringLiteral("Templates"); }
    static QString pendingEditsNotice();
    static QString deletionMessage(const QString& title);
    static QString errorTitle() { return QStringLiteral("Could not finish"); }

    // Both stores must outlive the state.
    CreationWorkspaceState(CreationStore& store, ContentStore& content, CreationSelection selection,
                           std::function<void(const QUuid&)> openPost, QObject* parent = nullptr);

    CreationStore& store() const { return m_store; }
    ContentStore& content() const { return m_content; }
    const std::function<void(const QUuid&)>& openPost() const { return m_openPost; }
    // The trash of "Delete creation & trash copied media"; the system's when unset.
    FileTrash* trash = nullptr;

    // ---- selection ----
    std::optional<QUuid> selectedID() const;
    void select(const std::optional<QUuid>& id);
    // The selected creation while the library holds it; otherwise the tabs show.
    std::optional<CreationProject> openedCreation() const;

    // ---- tabs and the library section ----
    const QString& tab() const { return m_tab; }
    void setTab(const QString& tab);
    // Any tab other than Projects and Saved media shows the templates.
    Page page() const;
    const QString& search() const { return m_search; }
    void setSearch(const QString& search);
    bool showArchived() const { return m_showArchived; }
    void setShowArchived(bool archived);
    // The creations of the archive filter whose title contains the search (as typed, ignoring case
    // in the user's locale), most recently updated first; equal times keep the library's order.
    QList<CreationProject> shownCreations() const;
    QString emptyTitle() const;

    // ---- notices and header ----
    std::optional<QString> libraryError() const;
    bool offersLibraryRecovery() const;
    bool showsPendingEdits() const;
    bool writable() const;

    // ---- new creations ----
    // A graphic is saved and opened at once; a video waits in pendingVideo for its presentation.
    void create(CreationKind kind);
    // A new video creation (from "New video" or a template) waiting for its presentation.
    void startVideo(const CreationProject& project);
    const std::optional<CreationProject>& pendingVideo() const { return m_pendingVideo; }
    // Saves the pending video with the presentation and opens it; a refusal drops it.
    void choosePresentation(CreatorPreviewPresentation presentation);
    void cancelPresentation();

    bool importSettingsVisible() const { return m_importSettingsVisible; }
    void setImportSettingsVisible(bool visible);
    bool conversionVisible() const { return m_conversionVisible; }
    void setConversionVisible(bool visible);
    // A conversion saved a new creation: open it.
    void conversionOpened(const QUuid& id);

    void recoverLibrary();

    // ---- deletion ----
    bool canDelete() const { return writable(); }
    // Asks for the confirmation; refused while the library is read-only.
    void requestDeletion(const CreationProject& project);
    const std::optional<CreationProject>& deletionTarget() const { return m_deletionTarget; }
    // Whether the confirmation offers to trash copied media, asked of the stores now.
    bool offersTrashingCopies() const;
    void cancelDeletion();
    void deleteKeepingFiles();
    void deleteTrashingCopies();

    // ---- the alert ----
    const std::optional<QString>& error() const { return m_error; }
    void clearError();

    // ---- cards ----
    // "Video · 2 exports": the same words for every count.
    static QString summary(const CreationProject& project);
    // "Edited " and the date, abbreviated, with a short time, in the locale (the user's when
    // empty) and the time zone (the system's when none).
    static QString edited(const QDateTime& updated, const QString& locale = {},
                          const std::optional<QTimeZone>& zone = std::nullopt);
    // The file of a graphic's last export while it resolves; the card shows it as the cover.
    static std::optional<QString> graphicCoverFile(const CreationProject& project);

signals:
    // Tab, filters, sheets, alert or deletion changed.
    void changed();
    // The creations the library section shows may have changed.
    void creationsChanged();
    // The notices or the header's enabled state may have changed.
    void libraryStateChanged();
    // The opened creation may have changed.
    void selectionChanged();

private:
    // Runs a store operation; a refusal sets error and gives false.
    template <typename Operation>
    bool attempt(Operation&& operation);
    void afterDeletion(const CreationProject& deleted);

    CreationStore& m_store;
    ContentStore& m_content;
    CreationSelection m_selection;
    std::function<void(const QUuid&)> m_openPost;
    QString m_tab = projectsTab();
    QString m_search;
    bool m_showArchived = false;
    std::optional<QString> m_error;
    std::optional<CreationProject> m_deletionTarget;
    bool m_importSettingsVisible = false;
    bool m_conversionVisible = false;
    std::optional<CreationProject> m_pendingVideo;
};
