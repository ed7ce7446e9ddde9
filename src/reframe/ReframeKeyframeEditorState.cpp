/*
 * Connects the keyframe editor's controls to the framing rules. An edit reads framing() afresh
 * from the binding, has ReframeKeyframeEditing compute a new one and passes it to write(), which
 * stores it and emits changed(). No framing is cached here, so the getters recompute from the
 * binding after each signal. The selection is kept as a key id, not an index, so it survives a
 * change in the list's order and simply finds nothing while its key is not listed.
 */
#include "reframe/ReframeKeyframeEditorState.h"

// The UUID source is held by reference and must outlive this object.
ReframeKeyframeEditorState::ReframeKeyframeEditorState(EditorBinding<VideoFraming> frame, VideoClip clip,
                                                       std::function<void(double)> seek, UuidSource& uuids,
                                                       QObject* parent)
    : QObject(parent), m_frame(std::move(frame)), m_clip(std::move(clip)), m_seek(std::move(seek)), m_uuids(uuids)
{
}

void ReframeKeyframeEditorState::setClip(const VideoClip& clip)
{
    // The selection is not cleared with a new clip; key() is empty while the selected key lies
    // outside it and finds it again once a clip includes it.
    if (m_clip == clip)
        return;
    m_clip = clip;
    emit changed();
}

void ReframeKeyframeEditorState::setTimelineTime(double time)
{
    m_timelineTime = time;
}

void ReframeKeyframeEditorState::touch(bool touching)
{
    // The handler is optional, and calling an empty std::function would throw.
    if (m_touch)
        m_touch(touching);
}

void ReframeKeyframeEditorState::refresh()
{
    emit changed();
}

VideoFraming ReframeKeyframeEditorState::framing() const
{
    // Without a binding this is a default framing, so the getters need no check of their own.
    return m_frame ? m_frame.value() : VideoFraming();
}

QString ReframeKeyframeEditorState::title() const
{
    return ReframeKeyframeEditing::sectionTitle(framing(), m_clip);
}

bool ReframeKeyframeEditorState::following() const
{
    return framing().reframeEnabled == true;
}

QList<ReframeKeyframe> ReframeKeyframeEditorState::keys() const
{
    return ReframeKeyframeEditing::keysInClip(framing(), m_clip);
}

QStringList ReframeKeyframeEditorState::keyLabels() const
{
    QStringList labels;
    for (const ReframeKeyframe& key : keys())
        labels.append(ReframeKeyframeEditing::keyLabel(key, m_clip));
    return labels;
}

std::optional<ReframeKeyframe> ReframeKeyframeEditorState::key() const
{
    return ReframeKeyframeEditing::selectedKey(framing(), m_clip, m_selected);
}

int ReframeKeyframeEditorState::selectedIndex() const
{
    if (!m_selected)
        return -1;
    const QList<ReframeKeyframe> listed = keys();
    for (qsizetype i = 0; i < listed.size(); ++i)
        if (listed.at(i).id == *m_selected)
            return int(i);
    return -1;
}

double ReframeKeyframeEditorState::keyTimeInClip() const
{
    const std::optional<ReframeKeyframe> selectedKey = key();
    // 0 is also the time of a key at the in point; key() tells the two cases apart.
    return selectedKey ? ReframeKeyframeEditing::timeInClip(*selectedKey, m_clip) : 0;
}

void ReframeKeyframeEditorState::write(const std::optional<VideoFraming>& next)
{
    if (next && m_frame)
        m_frame.setValue(*next);
    // Emitted even when nothing was stored, so that a control showing a value that was not taken
    // reads the real one back.
    emit changed();
}

void ReframeKeyframeEditorState::select(int index)
{
    const QList<ReframeKeyframe> listed = keys();
    if (index < 0 || index >= listed.size())
        return;
    // This refers into the local list, so it stays valid for the seek below even if a listener of
    // changed() alters the framing.
    const ReframeKeyframe& chosen = listed.at(index);
    m_selected = chosen.id;
    emit changed();
    // The seek comes last, so a handler that reads this state finds the new selection in place.
    if (m_seek)
        m_seek(ReframeKeyframeEditing::seekTime(chosen, m_clip));
}

void ReframeKeyframeEditorState::setFollowing(bool following)
{
    write(ReframeKeyframeEditing::settingFollowing(framing(), following));
}

void ReframeKeyframeEditorState::addAtPlayhead()
{
    const ReframeKeyframeEditing::Added added =
        ReframeKeyframeEditing::addingAtPlayhead(framing(), m_clip, m_timelineTime, m_uuids.make());
    // Selected before the write, so the changed() it emits already shows the new key as selected.
    m_selected = added.key.id;
    write(added.framing);
}

void ReframeKeyframeEditorState::deleteSelected()
{
    // A key() implies that m_selected holds a value, which the dereference below relies on.
    if (!key())
        return;
    const QUuid id = *m_selected;
    // Cleared before the write for its listeners' sake; the id was copied first because the
    // deletion still needs it.
    m_selected.reset();
    write(ReframeKeyframeEditing::deleting(framing(), id));
}

void ReframeKeyframeEditorState::setKeyTimeInClip(double value)
{
    write(ReframeKeyframeEditing::movingTime(framing(), m_clip, m_selected, value));
}

void ReframeKeyframeEditorState::setKeyX(double value)
{
    write(ReframeKeyframeEditing::settingValue(framing(), m_clip, m_selected, ReframeKeyframeEditing::KeyValue::x, value));
}

void ReframeKeyframeEditorState::setKeyY(double value)
{
    write(ReframeKeyframeEditing::settingValue(framing(), m_clip, m_selected, ReframeKeyframeEditing::KeyValue::y, value));
}

void ReframeKeyframeEditorState::setKeyZoom(double value)
{
    write(ReframeKeyframeEditing::settingValue(framing(), m_clip, m_selected, ReframeKeyframeEditing::KeyValue::zoom,
                                               value));
}

void ReframeKeyframeEditorState::setKeyHold(bool hold)
{
    write(ReframeKeyframeEditing::settingHold(framing(), m_clip, m_selected, hold));
}
