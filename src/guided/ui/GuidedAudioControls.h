/*
 * Declares the sound step, which pairs permanent controls with an editor that exists while an
 * audio clip is selected. The editor's controls are replaced on a rebuild, so callers should ask
 * the accessors again after refresh() rather than keep the pointers.
 */
#pragma once

#include "guided/ui/GuidedItemList.h"

#include <QWidget>

#include <optional>

class GuidedEditorSession;
class GuidedNumber;
class GuidedSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// Step 4: the clips' own sound, music ducking, music import, the voiceover recorder and the audio
// clips with the selected one's role, timing, volume, fades and relink.
class GuidedAudioControls final : public QWidget {
    Q_OBJECT
public:
    explicit GuidedAudioControls(GuidedEditorSession& session, QWidget* parent = nullptr);

    // Call it after the design, the selected clip or the controller's readiness changes. It can
    // drop the current editor and build another.
    void refresh();

    using Row = GuidedItemList::Row;
    GuidedSlider* cameraAudio() const { return m_camera; }
    QPushButton* musicButton() const { return m_music; }
    QPushButton* voiceoverButton() const { return m_voiceover; }
    QLabel* previewHint() const { return m_hint; }
    QCheckBox* duckToggle() const { return m_duck; }
    const QList<Row>& rows() const { return m_list.rows(); }
    // The editor of the selected audio clip, while there is one.
    QWidget* editor() const { return m_list.editor(); }
    // Null while no clip is selected, like the other editor controls below.
    QComboBox* rolePicker() const { return m_role; }
    GuidedNumber* startField() const { return m_start; }
    GuidedNumber* inField() const { return m_in; }
    GuidedNumber* outField() const { return m_out; }
    GuidedSlider* volume() const { return m_volume; }
    GuidedNumber* fadeInField() const { return m_fadeIn; }
    GuidedNumber* fadeOutField() const { return m_fadeOut; }
    QPushButton* relinkButton() const { return m_relink; }

private:
    void rebuildEditor();

    GuidedEditorSession& m_session;
    // The permanent widgets have no initial value here; the constructor sets them before its first
    // refresh().
    GuidedSlider* m_camera;
    QPushButton* m_music;
    QPushButton* m_voiceover;
    QLabel* m_hint;
    QCheckBox* m_duck;
    GuidedItemList m_list;
    // The id and index the editor was built for, empty without a selection. refresh() compares it
    // with the current selection to decide on a rebuild.
    std::optional<std::pair<QUuid, qsizetype>> m_editorKey;
    QComboBox* m_role = nullptr;
    GuidedNumber* m_start = nullptr;
    GuidedNumber* m_in = nullptr;
    GuidedNumber* m_out = nullptr;
    GuidedSlider* m_volume = nullptr;
    GuidedNumber* m_fadeIn = nullptr;
    GuidedNumber* m_fadeOut = nullptr;
    QPushButton* m_relink = nullptr;
};
