#pragma once

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUuid>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDialog;
class QLabel;
class QHBoxLayout;
class QMenu;
class QMimeData;

// The editor's sheets: window-modal dialogs of fixed frames around a content, in a vertical stack
// with 24 px padding.
namespace EditorActionSheets {

enum class Kind { media, speed, voiceover };

// The sheet of `kind` over `parent` holding `content` (taken over).
QDialog* make(Kind kind, QWidget* content, QWidget* parent);

} // namespace EditorActionSheets

// The "Clip speed" sheet's content: the explanation, the percent field and its presets, "Ripple
// following clips", the new duration and Apply (Return) and Cancel (Escape). The session holds the
// value, the ripple switch and the rules; this only passes them on.
class ClipSpeedContent : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        double percent = 100;
        std::function<void(double)> setPercent;
        std::function<bool()> applyEnabled;
        std::function<void()> apply;
        std::function<bool()> ripple;           // may be empty: off
        std::function<void(bool)> setRipple;    // may be empty
        std::function<QString()> newDuration;   // may be empty; an empty text hides the row
    };
    // The preset buttons, in order.
    static const QList<int>& presets();

    explicit ClipSpeedContent(Actions actions, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    QList<QPushButton*> presetButtons() const { return m_presets; }
    QCheckBox* rippleToggle() const { return m_ripple; }
    QLabel* newDurationLabel() const { return m_duration; }

signals:
    void closeRequested();

private:
    void refresh();

    Actions m_actions;
    QLineEdit* m_field;
    QList<QPushButton*> m_presets;
    QCheckBox* m_ripple;
    QLabel* m_duration;
    QPushButton* m_apply;
    QPushButton* m_cancel;
};

// The mixer's strips: the master strip and one channel strip per track in a row that scrolls both
// ways, 8 px horizontal and 6 px bottom padding, top-left aligned, at least as large as the view.
class MixerLayout : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int masterTopPadding = 18;
    static constexpr int masterTrailingPadding = 8;

    explicit MixerLayout(QWidget* parent = nullptr);
    // The master strip comes first, padded 18 px on top and 8 px after it; null removes it.
    void setMasterStrip(QWidget* strip);
    QWidget* masterStrip() const { return m_master; }
    void setMasterShown(bool shown);
    // Channels follow in order.
    void addChannelStrip(QWidget* strip);
    QList<QWidget*> channelStrips() const { return m_channels; }
    // Places the channels in this order; `strips` holds the same strips as channelStrips().
    void reorderChannelStrips(const QList<QWidget*>& strips);
    // Removes every channel (freed later).
    void clearChannelStrips();

private:
    QHBoxLayout* m_row;
    QWidget* m_masterBox = nullptr;
    QWidget* m_master = nullptr;
    QList<QWidget*> m_channels;
};

// A channel strip's top button: the track's name with its kind's symbol, on one line.
class MixerChannelHeader : public QToolButton {
    Q_OBJECT
public:
    MixerChannelHeader(const QString& name, bool videoTrack, QWidget* parent = nullptr);
};

// A channel's drag handle over the channel's full width: dragging carries the channel's payload so
// that a drop on another channel moves it and its timeline track. Its context menu moves it one
// place left or right.
class MixerDragHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int handleHeight = 18;
    static constexpr int cardWidth = 140;

    MixerDragHandle(const QUuid& trackID, const QString& label, QWidget* parent = nullptr);
    MixerDragHandle(const QUuid& trackID, const QString& label, bool videoTrack, QWidget* parent = nullptr);

    QUuid trackID() const { return m_trackID; }
    // "vellumtide-mixer-track:" and the upper-case id.
    static QString payloadText(const QUuid& trackID);
    static QMimeData* payload(const QUuid& trackID);
    // The drag image: the name with its kind's symbol and the mixer symbol, on a rounded card
    // outlined in the accent colour.
    static QPixmap card(const QString& label, const QPalette& palette, qreal devicePixelRatio,
                        bool videoTrack = false);

    // The context menu's moves: whether one step (-1 left, 1 right) is possible, and the move.
    void setMoves(std::function<bool(int)> canMove, std::function<void(int)> move);
    // "Move channel left" and "Move channel right", enabled as the moves allow; none without moves.
    QMenu* makeContextMenu(QWidget* parent) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QUuid m_trackID;
    QString m_label;
    bool m_videoTrack = false;
    QPoint m_pressAt;
    bool m_pressed = false;
    std::function<bool(int)> m_canMove;
    std::function<void(int)> m_move;
    QIcon m_lines;
};
