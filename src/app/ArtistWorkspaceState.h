#pragma once

#include "app/ArtistArea.h"

#include "library/CreationActions.h"
#include "library/CreationKind.h"
#include "planner/ContentCampaign.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class ArtistLibrary;
class ArtistSession;

// The signed-in workspace of one account: the area shown, the selections the areas open on, the
// sheets and the "Could not finish" message, and the actions that connect the areas. Used on the
// GUI thread.
class ArtistWorkspaceState final : public QObject {
    Q_OBJECT
public:
    ArtistWorkspaceState(ArtistSession& session, std::shared_ptr<ArtistLibrary> library, QObject* parent = nullptr);
    ~ArtistWorkspaceState() override;

    ArtistSession& session() const { return m_session; }
    ArtistLibrary& library() const { return *m_library; }

    ArtistArea area() const { return m_area; }
    const std::optional<QUuid>& creationID() const { return m_creationID; }
    const std::optional<QUuid>& postID() const { return m_postID; }
    const std::optional<QUuid>& campaignID() const { return m_campaignID; }
    bool showMusicPicker() const { return m_showMusicPicker; }
    bool showLegal() const { return m_showLegal; }
    bool showSongPlan() const { return m_showSongPlan; }
    // The plan the song plan sheet edits; none for a new one.
    const std::optional<ContentCampaign>& songPlanTarget() const { return m_songPlanTarget; }
    const std::optional<QString>& error() const { return m_error; }

    // A sidebar row: My music and My albums load their page in the music web view on every press.
    void select(ArtistArea area);
    // Makes and saves a new creation and opens it in Create; a refusal only sets error.
    void newCreation(CreationKind kind, const std::optional<QUuid>& postID, bool album);
    void openCreation(const QUuid& creationID);
    // The selection of the Create area.
    void setCreationID(const std::optional<QUuid>& creationID);
    void openPost(const QUuid& postID);
    // The song plan sheet: a new plan, or the given one.
    void createSongPlan();
    void linkPlanSong(const ContentCampaign& plan);
    // What the song plan sheet reports: the upload page, or the saved plan in the planner.
    void openUpload();
    void openPlan(const QUuid& planID);
    void uploadMusic();
    void createAlbum();
    void setShowMusicPicker(bool shown);
    void setShowLegal(bool shown);
    void setShowSongPlan(bool shown);
    // Opens a page of the sign-in web view in the account sheet.
    void requestFeature();
    void showAccount();
    // Refused with error while creations hold unsaved edits; else the session signs out.
    void signOut();
    void clearError();

    // startCreation and openCreation for everything inside the workspace.
    CreationActions actions();

    static constexpr const char* songsPath = "/dashboard/songs";
    static constexpr const char* albumsPath = "/dashboard/albums";
    static constexpr const char* newSongPath = "/dashboard/songs/new";
    static constexpr const char* newAlbumPath = "/dashboard/albums/new";
    static constexpr const char* featureRequestPath = "/support/contact?category=feature";
    static QString signOutRefusal();

signals:
    void changed();

private:
    void setArea(ArtistArea area);
    void setError(const QString& error);

    ArtistSession& m_session;
    std::shared_ptr<ArtistLibrary> m_library;
    ArtistArea m_area = ArtistArea::posts;
    std::optional<QUuid> m_creationID;
    std::optional<QUuid> m_postID;
    bool m_showMusicPicker = false;
    bool m_showLegal = false;
    bool m_showSongPlan = false;
    std::optional<ContentCampaign> m_songPlanTarget;
    std::optional<QUuid> m_campaignID;
    std::optional<QString> m_error;
};
