#pragma once

#include <QWidget>

class DisclosureGroup;
class DoubleSlider;
class NumberField;
class QCheckBox;
class QListView;
class QPushButton;
class ReframeKeyStripModel;
class ReframeKeyframeEditorState;

// The clip inspector's collapsible section for the framing keys of the selected clip in the output
// being edited: following on or off, adding at the playhead, deleting, the key strip and the
// selected key's time, position, zoom and hold. It shows and sends to its state object only.
class ReframeKeyframeEditor final : public QWidget {
    Q_OBJECT
public:
    explicit ReframeKeyframeEditor(ReframeKeyframeEditorState& state, QWidget* parent = nullptr);

    DisclosureGroup* group() const { return m_group; }
    QCheckBox* followSwitch() const { return m_follow; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }
    QListView* strip() const { return m_strip; }
    QWidget* keyFields() const { return m_fields; }
    NumberField* timeField() const { return m_time; }
    DoubleSlider* xSlider() const { return m_x; }
    DoubleSlider* ySlider() const { return m_y; }
    DoubleSlider* zoomSlider() const { return m_zoom; }
    QCheckBox* holdSwitch() const { return m_hold; }

private:
    void sync();

    ReframeKeyframeEditorState& m_state;
    DisclosureGroup* m_group;
    QCheckBox* m_follow;
    QPushButton* m_add;
    QPushButton* m_delete;
    QListView* m_strip;
    ReframeKeyStripModel* m_stripModel;
    QWidget* m_fields;
    NumberField* m_time;
    DoubleSlider* m_x;
    DoubleSlider* m_y;
    DoubleSlider* m_zoom;
    QCheckBox* m_hold;
};
