/*
 * Builds the sound step and keeps its widgets in line with the session's design. Edits leave
 * through bindings and session calls, and refresh() carries the design back into the widgets. The
 * permanent controls are made once, while the editor of the selected clip is replaced when that
 * clip or its index changes, because its bindings are made for one index. After a change of design
 * or selection, refresh() has to run for the display to follow.
 */
#include "guided/ui/GuidedAudioControls.h"

#include "guided/GuidedEditorSession.h"
#include "guided/ui/GuidedNumber.h"
#include "guided/ui/GuidedRows.h"
#include "guided/ui/GuidedSlider.h"
#include "guided/ui/GuidedStepLayout.h"

#include "ui/AppStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The session is kept by reference and used from the callbacks, so it must outlive this widget.
// The list gets two callbacks that pass on the id of the clip concerned, not its position, so they
// don't depend on the order of the clips.
GuidedAudioControls::GuidedAudioControls(GuidedEditorSession& session, QWidget* parent)
    : QWidget(parent), m_session(session),
      m_list(this, [this](const QUuid& id) { m_session.setSelectedAudioID(id); },
             [this](const QUuid& id) { m_session.removeAudio(id); })
{
    auto* column = GuidedStepLayout::column(this);
    column->addWidget(AppStyle::styledLabel(QStringLiteral("4 · Sound & voice"), AppStyle::TextStyle::headline, this));
    m_camera = new GuidedSlider(QStringLiteral("Camera audio"), m_session.designField(&VideoDesign::sourceGain), 0, 2, this);
    column->addWidget(m_camera);
    auto* buttons = new QHBoxLayout;
    m_music = new QPushButton(QStringLiteral("Add music…"), this);
    connect(m_music, &QPushButton::clicked, this, [this] { m_session.importAudio(); });
    m_voiceover = new QPushButton(QStringLiteral("Record voiceover…"), this);
    connect(m_voiceover, &QPushButton::clicked, this, [this] { m_session.setShowVoice(true); });
    buttons->addWidget(m_music);
    buttons->addWidget(m_voiceover);
    buttons->addStretch(1);
    column->addLayout(buttons);
    m_hint = AppStyle::styledLabel(QStringLiteral("Build the preview to record against the timeline."),
                                   AppStyle::TextStyle::caption, this);
    AppStyle::setSecondary(m_hint);
    column->addWidget(m_hint);
    m_duck = new QCheckBox(QStringLiteral("Lower music during voiceovers"), this);
    const EditorBinding<bool> duck = m_session.designField(&VideoDesign::duckMusic);
    // clicked() comes from user action and not from setChecked(), so refresh() can set the box
    // without writing the value back. The lambda holds its own copy of the binding, as the local
    // one ends with the constructor.
    connect(m_duck, &QCheckBox::clicked, this, [duck](bool on) { duck.setValue(on); });
    column->addWidget(m_duck);
    m_list.addTo(column);
    // Runs last because refresh() uses the camera slider, the buttons, the hint and the check box
    // without testing them for null.
    refresh();
}

// Replaces the clip editor with one for m_editorKey, which refresh() sets beforehand. With an
// empty key the old editor is dropped and nothing takes its place.
void GuidedAudioControls::rebuildEditor()
{
    m_list.dropEditor();
    // The pointers are cleared before the early return, so the accessors give null while no clip
    // is selected instead of pointing into the dropped editor.
    m_role = nullptr;
    m_start = m_in = m_out = m_fadeIn = m_fadeOut = nullptr;
    m_volume = nullptr;
    m_relink = nullptr;
    if (!m_editorKey)
        return;
    // The index is fixed into the bindings and the relink handler below. They stay right while the
    // clip keeps its place, which is why the index is part of the key.
    const qsizetype index = m_editorKey->second;
    const auto field = [&](double VideoAudioClip::*member) {
        return m_session.itemField(&VideoDesign::audio, index, member);
    };
    const auto [editor, column] = m_list.startEditor();

    auto* roleRow = new QHBoxLayout;
    roleRow->addWidget(new QLabel(QStringLiteral("Use as"), editor));
    m_role = new QComboBox(editor);
    m_role->setAccessibleName(QStringLiteral("Use as"));
    // The enum value travels as item data, so the row number in the picker need not equal the
    // value of the role.
    for (VideoAudioRole role : allCases<VideoAudioRole>())
        m_role->addItem(GuidedEditorSession::roleLabel(role), int(role));
    const EditorBinding<VideoAudioRole> role = m_session.itemField(&VideoDesign::audio, index, &VideoAudioClip::role);
    // activated() reports a choice by the user, not a setCurrentIndex() from refresh(). The row is
    // turned back into a role through its item data.
    connect(m_role, &QComboBox::activated, this,
            [this, role](int choice) { role.setValue(VideoAudioRole(m_role->itemData(choice).toInt())); });
    roleRow->addWidget(m_role, 1);
    column->addLayout(roleRow);

    m_start = new GuidedNumber(QStringLiteral("Timeline start (s)"), field(&VideoAudioClip::position), editor);
    column->addWidget(m_start);
    auto* points = new QHBoxLayout;
    m_in = new GuidedNumber(QStringLiteral("Source in (s)"), field(&VideoAudioClip::inPoint), editor);
    m_out = new GuidedNumber(QStringLiteral("Source out (s)"), field(&VideoAudioClip::outPoint), editor);
    points->addWidget(m_in);
    points->addWidget(m_out);
    column->addLayout(points);
    m_volume = new GuidedSlider(QStringLiteral("Volume"), field(&VideoAudioClip::gain), 0, 3, editor);
    column->addWidget(m_volume);
    auto* fades = new QHBoxLayout;
    m_fadeIn = new GuidedNumber(QStringLiteral("Fade in (s)"), field(&VideoAudioClip::fadeIn), editor);
    m_fadeOut = new GuidedNumber(QStringLiteral("Fade out (s)"), field(&VideoAudioClip::fadeOut), editor);
    fades->addWidget(m_fadeIn);
    fades->addWidget(m_fadeOut);
    column->addLayout(fades);
    auto* relinkRow = new QHBoxLayout;
    m_relink = new QPushButton(QStringLiteral("Relink audio…"), editor);
    connect(m_relink, &QPushButton::clicked, this, [this, index] { m_session.relinkAudio(index); });
    relinkRow->addWidget(m_relink);
    relinkRow->addStretch(1);
    column->addLayout(relinkRow);
    m_list.placeEditor();
}

// Copies the state of the session into the widgets, first the permanent ones, then the rows, then
// the clip editor. The editor is rebuilt before its fields are filled, so they already belong to
// the right clip.
void GuidedAudioControls::refresh()
{
    const VideoDesign& design = m_session.design();
    const VideoEditorControllerInterface& controller = m_session.controller();
    m_camera->refresh();
    m_voiceover->setEnabled(m_session.canRecordVoiceover());
    m_hint->setVisible(!controller.ready());
    {
        // setChecked() emits toggled() when the state changes; the blocker keeps this update from
        // reaching listeners as if the user had switched it.
        const QSignalBlocker blocker(m_duck);
        m_duck->setChecked(design.duckMusic);
    }
    // The ids are gathered in design order because the loop below uses the row number as an index
    // into design.audio, so row 2 has to stand for design.audio[2].
    QList<QUuid> ids;
    for (const VideoAudioClip& clip : design.audio)
        ids.append(clip.id);
    m_list.showRows(ids);
    for (qsizetype i = 0; i < m_list.rows().size(); ++i) {
        const VideoAudioClip& clip = design.audio[i];
        m_list.rows()[i].row->selectButton()->setLines(GuidedEditorSession::fileName(clip.source),
                                                       GuidedEditorSession::roleLabel(clip.role));
        m_list.rows()[i].row->setSelected(m_session.selectedAudioID() == clip.id);
    }

    // Id and index are compared together. If the selected clip moves from index 1 to 0 because the
    // one before it was removed, the id is the same but the key differs, and the editor is rebuilt
    // with bindings for index 0. A mere change of volume leaves the key equal and the editor in
    // place.
    std::optional<std::pair<QUuid, qsizetype>> key;
    if (const std::optional<qsizetype> index = m_session.audioIndex())
        key = std::make_pair(design.audio[*index].id, *index);
    if (key != m_editorKey) {
        m_editorKey = key;
        rebuildEditor();
    }
    // Without an editor the role picker, the numbers and the volume slider are null, so nothing
    // below may run.
    if (!m_list.editor())
        return;
    {
        const QSignalBlocker blocker(m_role);
        // The key was matched to the current selection above, so its index fits this design.
        // findData() looks the role up by its stored value and gives -1, meaning no selection, if
        // it isn't listed.
        m_role->setCurrentIndex(m_role->findData(int(design.audio[m_editorKey->second].role)));
    }
    for (GuidedNumber* number : {m_start, m_in, m_out, m_fadeIn, m_fadeOut})
        number->refresh();
    m_volume->refresh();
}
