#pragma once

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
// ways, 8 px horizontal and 6 px bottom padding, top-left aligned.
class MixerLayout : public QScrollArea {
    Q_OBJECT
public:
    explicit MixerLayout(QWidget* parent = nullptr);
    // The master strip comes first; channels follow in order.
    void setMasterStrip(QWidget* strip);
    void addChannelStrip(QWidget* strip);

private:
    QHBoxLayout* m_row;
    QWidget* m_master = nullptr;
};

// A channel strip's top button: the track's name with its kind's symbol.
class MixerChannelHeader : public QToolButton {
    Q_OBJECT
public:
    MixerChannelHeader(const QString& name, bool videoTrack, QWidget* parent = nullptr);
};

// A channel strip's drag handle: dragging starts a move of the channel and its timeline track.
class MixerDragHandle : public QWidget {
    Q_OBJECT
public:
    MixerDragHandle(const QUuid& trackID, const QString& label, QWidget* parent = nullptr);

    // "vellumtide-mixer-track:" and the upper-case id.
    static QString payloadText(const QUuid& trackID);
    static QMimeData* payload(const QUuid& trackID);
    // The drag image: the label on a rounded card outlined in the accent colour.
    static QPixmap card(const QString& label, const QPalette& palette, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QUuid m_trackID;
    QString m_label;
    QPoint m_pressAt;
    bool m_pressed = false;
};
