#pragma once

#include "timeline/ClipAttribute.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QPushButton;
class VideoTimelineViewState;

// The Paste Attributes sheet: one toggle per attribute group the copied clip offers, ticked while
// the group is chosen; "Paste" writes the chosen groups onto the target clips.
class TimelinePasteAttributesSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 400;

    TimelinePasteAttributesSheet(VideoTimelineViewState& state, QWidget* parent);

    QCheckBox* toggle(ClipAttribute attribute) const { return m_toggles.value(attribute); }
    QPushButton* pasteButton() const { return m_paste; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void sync();

    VideoTimelineViewState& m_state;
    QHash<ClipAttribute, QCheckBox*> m_toggles;
    QPushButton* m_paste = nullptr;
    QPushButton* m_cancel = nullptr;
};
