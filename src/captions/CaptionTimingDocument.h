#pragma once

#include "base/EditorBinding.h"
#include "model/VideoDesign.h"

#include <QObject>

#include <functional>

// The caption timing window's live copy of the editor's project. Every edit of the window goes
// through write(): the copy is stored, observers hear of it, then it is committed to the editor at
// once. The editor's own changes come back through setDesign(), which only stores and signals.
// GUI thread.
class CaptionTimingDocument final : public QObject {
    Q_OBJECT
public:
    using Commit = std::function<void(const VideoDesign&)>;

    CaptionTimingDocument(VideoDesign design, Commit commit, QObject* parent = nullptr);

    const VideoDesign& design() const { return m_design; }
    void write(const VideoDesign& design);
    void setDesign(const VideoDesign& design);
    // Reads the copy; writes through write().
    EditorBinding<VideoDesign> binding();

signals:
    void designChanged();

private:
    VideoDesign m_design;
    Commit m_commit;
};
