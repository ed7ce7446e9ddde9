#pragma once

#include "base/EditorBinding.h"
#include "model/VideoDesign.h"

#include <QObject>
#include <QUuid>

#include <optional>

// Where the open editor lends its design to the settings window. The last editor to attach owns it;
// calls under any other id are ignored. Main thread only.
class CreatorTimelineSettingsContext : public QObject {
    Q_OBJECT
public:
    static CreatorTimelineSettingsContext& shared();

    CreatorTimelineSettingsContext() = default;

    int revision() const { return m_revision; }
    std::optional<QUuid> owner() const { return m_owner; }
    // The attached editor's design binding; empty while nothing is attached.
    const EditorBinding<VideoDesign>& project() const { return m_project; }

    void attach(const QUuid& owner, EditorBinding<VideoDesign> project);
    void refresh(const QUuid& owner);
    void detach(const QUuid& owner);

signals:
    void revisionChanged(int revision);

private:
    void raise();

    int m_revision = 0;
    std::optional<QUuid> m_owner;
    EditorBinding<VideoDesign> m_project;
};
