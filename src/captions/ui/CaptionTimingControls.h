#pragma once

#include "captions/CaptionTimingEditing.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class CaptionTimingWorkspaceState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// The selected caption's controls under the transport: its text, a one-frame shift of it or its
// whole title track, its word animation, and one-frame nudges of its selected word. Without
// captions only a hint shows.
class CaptionTimingControls final : public QWidget {
    Q_OBJECT
public:
    explicit CaptionTimingControls(CaptionTimingWorkspaceState& state, QWidget* parent = nullptr);

    // One nudge group of the word row: its label, its buttons and the time between them.
    struct Nudge {
        QLabel* label = nullptr;
        QToolButton* earlier = nullptr;
        QLabel* value = nullptr;
        QToolButton* later = nullptr;
    };

    QLabel* emptyText() const { return m_empty; }
    QWidget* content() const { return m_content; }
    QLineEdit* textField() const { return m_text; }
    QCheckBox* wholeTrackBox() const { return m_wholeTrack; }
    QPushButton* earlierButton() const { return m_earlier; }
    QPushButton* laterButton() const { return m_later; }
    QToolButton* animationButton() const { return m_animation; }
    QMenu* animationMenu() const { return m_animationMenu; }
    QWidget* wordRow() const { return m_wordRow; }
    QLabel* wordLabel() const { return m_word; }
    const Nudge& nudge(CaptionTimingEdit edge) const;
    QLabel* note() const { return m_note; }

private:
    Nudge makeNudge(const QString& label, CaptionTimingEdit edge, QWidget* parent);
    void refresh();

    CaptionTimingWorkspaceState& m_state;
    std::optional<QUuid> m_caption; // the caption the pane was drawn for
    QLabel* m_empty = nullptr;
    QWidget* m_content = nullptr;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_wholeTrack = nullptr;
    QPushButton* m_earlier = nullptr;
    QPushButton* m_later = nullptr;
    QToolButton* m_animation = nullptr;
    QMenu* m_animationMenu = nullptr;
    QWidget* m_wordRow = nullptr;
    QLabel* m_word = nullptr;
    Nudge m_start;
    Nudge m_end;
    Nudge m_move;
    QLabel* m_note = nullptr;
};
