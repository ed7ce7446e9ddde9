#pragma once

#include "planner/ContentPost.h"

#include <QDialog>
#include <QString>

#include <optional>

// The post draft editor as a host running a video export shows it: a dialog that takes the
// export's prepared post and status line whenever they change.
class PostDraftEditor : public QDialog {
    Q_OBJECT
public:
    explicit PostDraftEditor(QWidget* parent = nullptr);
    // Merges the prepared post's media into the draft while the export runs.
    virtual void setPreparedMedia(const std::optional<ContentPost>& prepared) = 0;
    virtual void setExportStatus(const std::optional<QString>& status) = 0;
};
