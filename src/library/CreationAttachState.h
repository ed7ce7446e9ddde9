#pragma once

#include "library/CreationExport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class ContentStore;
class CreationStore;

// What the sheet that attaches one finished file to an existing post draft holds: the chosen
// post, the replace choice and the last failure. Files a creation's export when it has the
// creation's id, else a saved file. Used on the GUI thread; both stores must outlive it.
class CreationAttachState final : public QObject {
    Q_OBJECT
public:
    struct Choice {
        QUuid id;
        QString label;
        bool operator==(const Choice&) const = default;
    };

    static QString noPostLabel() { return QStringLiteral("Choose a draft"); }

    CreationAttachState(CreationStore& store, ContentStore& content, std::optional<QUuid> projectID,
                        CreationExport exported, std::optional<QUuid> preferredPostID,
                        std::function<void(const QUuid&)> didAttach, QObject* parent = nullptr);

    const CreationExport& exported() const { return m_export; }
    // The posts without any posting record, by planned day, then in plan order.
    QList<Choice> choices() const;
    const std::optional<QUuid>& postID() const { return m_postID; }
    bool replace() const { return m_replace; }
    const std::optional<QString>& error() const { return m_error; }
    // "This post already has N media file(s)." while the chosen post still exists with media.
    std::optional<QString> mediaNotice() const;
    bool canAttach() const;

    // Choosing another post turns Replace off.
    void setPostID(const std::optional<QUuid>& postID);
    void setReplace(bool replace);
    // Attaches to the chosen post; true once done and `didAttach` ran, so the sheet closes.
    bool attach();

signals:
    void changed();

private:
    CreationStore& m_store;
    ContentStore& m_content;
    const std::optional<QUuid> m_projectID;
    const CreationExport m_export;
    const std::function<void(const QUuid&)> m_didAttach;
    std::optional<QUuid> m_postID;
    bool m_replace = false;
    std::optional<QString> m_error;
};
