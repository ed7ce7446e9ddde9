/*
 * Keeps one keyframe editor and its state object matched to the clip and output that the source
 * callbacks report. refresh() removes the pair, updates the clip in place or builds a new pair,
 * and setTimelineTime() passes the playhead on while a state exists. The editor holds a reference
 * to the state, so it is deleted before the state is replaced or dropped.
 */
#include "reframe/ui/ReframeInspectorPage.h"

#include "reframe/ReframeKeyframeEditorState.h"
#include "reframe/ui/ReframeKeyframeEditor.h"

#include "ui/AppStyle.h"

#include <QVBoxLayout>

ReframeInspectorPage::ReframeInspectorPage(Source source, QWidget* parent) : QWidget(parent), m_source(std::move(source))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppStyle::Spacing::medium, AppStyle::Spacing::medium, AppStyle::Spacing::medium,
                               AppStyle::Spacing::medium);
    layout->addStretch(1);
    refresh();
}

// The base class would delete the child editor only after m_state is gone, so the editor has to go
// here, while its reference still holds.
ReframeInspectorPage::~ReframeInspectorPage()
{
    delete m_editor;
}

void ReframeInspectorPage::refresh()
{
    const std::optional<VideoClip> clip = m_source.selectedVideoClip ? m_source.selectedVideoClip() : std::nullopt;
    const std::optional<QString> profile = m_source.profileID ? m_source.profileID() : std::nullopt;
    if (!clip || !profile || !m_source.frameBinding) {
        delete m_editor;
        m_editor = nullptr;
        m_state.reset();
        m_clipID.reset();
        return;
    }
    if (m_state && m_clipID == clip->id && m_profileID == *profile) {
        m_state->setClip(*clip);
        return;
    }
    delete m_editor;
    m_editor = nullptr;
    m_clipID = clip->id;
    m_profileID = *profile;
    m_state = std::make_unique<ReframeKeyframeEditorState>(m_source.frameBinding(clip->id, *profile), *clip,
                                                           m_source.seek);
    if (m_source.timelineTime)
        m_state->setTimelineTime(m_source.timelineTime());
    // The IDs are captured by value, so the end of a drag is reported for the clip and output this
    // state was built for.
    if (m_source.touch)
        m_state->setTouchHandler([touch = m_source.touch, clipID = clip->id, profileID = *profile](bool touching) {
            touch(clipID, profileID, touching);
        });
    m_editor = new ReframeKeyframeEditor(*m_state, this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_editor);
}

void ReframeInspectorPage::setTimelineTime(double time)
{
    if (m_state)
        m_state->setTimelineTime(time);
}
