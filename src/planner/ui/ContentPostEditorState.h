#pragma once

#include "planner/ContentPost.h"
#include "planner/ContentSheetDraft.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ContentStore;
class CreationStore;

// What the post draft editor holds: a private copy of one post with every edit of the form, the
// last refused save, the discard question and, while a video export runs, the export's media and
// status. Nothing reaches the stores before save(). Widget-free; used on the GUI thread; both
// stores must outlive it.
class ContentPostEditorState final : public QObject {
    Q_OBJECT
public:
    // One entry of a platform's video picker.
    struct VideoChoice {
        QUuid id;
        QString label; // "<display title> · <file name>"
        bool operator==(const VideoChoice&) const = default;
    };

    static QString exportingStatus() { return QStringLiteral("Exporting your video… You can write your post now."); }
    static QString attachedStatus() { return QStringLiteral("Your exported video is attached to this post."); }

    ContentPostEditorState(ContentStore& store, CreationStore& creations, ContentPost post, bool exportingCreation,
                           std::function<void(const ContentPost&)> onSave, QObject* parent = nullptr);

    ContentStore& store() const { return m_store; }
    CreationStore& creations() const { return m_creations; }
    const ContentPost& original() const { return m_sheet.original(); }
    const ContentPost& draft() const { return m_sheet.draft(); }
    const std::optional<QString>& error() const { return m_sheet.error(); }
    bool discard() const { return m_sheet.discard(); }
    bool exportingCreation() const { return m_exporting; }
    const std::optional<ContentPost>& preparedMedia() const { return m_prepared; }
    const std::optional<QString>& exportStatus() const { return m_exportStatus; }

    // "Edit draft" while the store holds the post, else "New post".
    QString heading() const;
    // "Video / post title" or "Post title", and the title field's placeholder.
    QString titleHeading() const;
    QString titlePlaceholder() const;
    // The planned day as a calendar date, or today when it does not name a day.
    QDate plannedDate() const;
    bool formatEnabled() const { return !m_exporting; }
    // The media section is replaced by the export's status line in export mode.
    bool showsMediaSection() const { return !m_exporting; }
    // The export's status line and its symbol.
    QString exportLabel() const;
    QString exportSymbol() const;
    bool canSave() const;

    // ---- media references ----
    QString mediaButtonLabel() const;
    bool mediaButtonEnabled() const;
    // The hint of an empty media list for the post's kind; nothing while it has media.
    std::optional<QString> emptyMediaHint() const;
    bool showsVideoChoices() const;
    QList<VideoChoice> videoChoices() const;
    // The variant a platform gets: its stored choice, else the first variant.
    std::optional<QUuid> videoChoice(ContentDestination destination) const;

    // ---- edits of the draft ----
    void setTitle(const QString& title);
    void setCampaignID(const QUuid& id);
    void setPlannedDate(const QDate& date);
    void setKind(ContentKind kind);
    // On appends the platform unless it is there; off removes it. Its captions and video stay.
    void setDestination(ContentDestination destination, bool on);
    void setCaption(const QString& caption);
    void setFollowsCaption(ContentDestination destination, bool follows);
    void setPlatformCaption(ContentDestination destination, const QString& caption);
    void setNotes(const QString& notes);
    void setOfferDependent(bool dependent);
    // Swaps the first reference with the id and its neighbour.
    void moveEarlier(const QUuid& id);
    void moveLater(const QUuid& id);
    void removeReference(const ContentAttachment& file);
    void chooseVideo(ContentDestination destination, const QUuid& id);
    // The chooser's new draft.
    void replaceDraft(const ContentPost& post);

    // ---- export mode, set by the host ----
    // A new value merges the prepared post's media into the draft.
    void setPreparedMedia(const std::optional<ContentPost>& prepared);
    void setExportStatus(const std::optional<QString>& status);

    // True when the sheet closes at once; otherwise the discard question comes up.
    bool cancel();
    void keepEditing();
    // True once the post is saved and onSave ran; otherwise error() says why. Does nothing while
    // saving is disabled.
    bool save();

signals:
    void changed();

private:
    void move(const QUuid& id, int step);

    ContentStore& m_store;
    CreationStore& m_creations;
    const bool m_exporting;
    const std::function<void(const ContentPost&)> m_onSave;
    ContentSheetDraft<ContentPost> m_sheet;
    std::optional<ContentPost> m_prepared;
    std::optional<QString> m_exportStatus;
};
