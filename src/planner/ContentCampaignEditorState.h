#pragma once

#include "planner/ContentCampaign.h"
#include "planner/ContentSheetDraft.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ContentStore;

// What the plan editor sheet holds: a private copy of one plan, the last refused save and whether
// the discard question is up. Nothing reaches the store before save(). Used on the GUI thread; the
// store must outlive it.
class ContentCampaignEditorState final : public QObject {
    Q_OBJECT
public:
    ContentCampaignEditorState(ContentStore& store, ContentCampaign original,
                               std::function<void(const ContentCampaign&)> onSave, QObject* parent = nullptr);

    ContentStore& store() const { return m_store; }
    const ContentCampaign& original() const { return m_sheet.original(); }
    const ContentCampaign& draft() const { return m_sheet.draft(); }
    const std::optional<QString>& error() const { return m_sheet.error(); }
    bool discard() const { return m_sheet.discard(); }

    // "Edit plan" while the store holds the plan, else "Create a plan".
    QString heading() const;
    bool hasSong() const { return draft().song.has_value(); }
    bool hasReleaseTarget() const { return draft().song && draft().song->targetReleaseDay; }
    // The stored day as a calendar date, or today when it does not name a day.
    QDate releaseTarget() const;
    bool canSave() const;

    void setTitle(const QString& title);
    void setNotes(const QString& notes);
    // On starts at today; off clears the day. Only for a plan with a song.
    void setReleaseTargetOn(bool on);
    void setReleaseTarget(const QDate& date);

    // True when the sheet closes at once; otherwise the discard question comes up.
    bool cancel();
    void keepEditing();
    // True once the store took the draft and onSave ran; otherwise error() says why.
    bool save();

signals:
    void changed();

private:

    ContentStore& m_store;
    const std::function<void(const ContentCampaign&)> m_onSave;
    ContentSheetDraft<ContentCampaign> m_sheet;
};
