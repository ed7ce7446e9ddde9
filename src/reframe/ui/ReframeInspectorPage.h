#pragma once

#include "model/VideoClip.h"
#include "model/VideoFraming.h"

#include "base/EditorBinding.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ReframeKeyframeEditor;
class ReframeKeyframeEditorState;

// The inspector's page for a selected video clip, holding the framing keyframe editor for the output
// the viewer edits. The editor screen gives it what it reads through `Source` and calls refresh()
// when its state changes and setTimelineTime() when the playhead moves. A new clip or output starts
// a new editor (and so a new selection); the same clip keeps it.
class ReframeInspectorPage final : public QWidget {
    Q_OBJECT
public:
    struct Source {
        std::function<std::optional<VideoClip>()> selectedVideoClip;
        std::function<std::optional<QString>()> profileID; // the output being edited
        std::function<EditorBinding<VideoFraming>(const QUuid& clipID, const QString& profileID)> frameBinding;
        std::function<double()> timelineTime;
        std::function<void(double timelineTime)> seek;
        // A slider drag on the clip's framing starts (true) or ends (false).
        std::function<void(const QUuid& clipID, const QString& profileID, bool touching)> touch;
    };

    explicit ReframeInspectorPage(Source source, QWidget* parent = nullptr);
    ~ReframeInspectorPage() override;

    void refresh();
    void setTimelineTime(double time);

    // The section while a video clip is selected, else null.
    ReframeKeyframeEditor* editor() const { return m_editor; }
    ReframeKeyframeEditorState* state() const { return m_state.get(); }

private:
    Source m_source;
    std::optional<QUuid> m_clipID;
    QString m_profileID;
    std::unique_ptr<ReframeKeyframeEditorState> m_state;
    ReframeKeyframeEditor* m_editor = nullptr;
};
