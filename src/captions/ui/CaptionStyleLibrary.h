#pragma once

#include "model/CaptionStyle.h"

#include <QList>
#include <QWidget>

class CaptionStyleCard;
class QLabel;
class QPushButton;
class VideoTimelineEditorSession;

// The "Captions & styles" popover's content: the caption actions, the five style cards and the
// target track. It keeps no state: every change of the session or the project shows again.
class CaptionStyleLibrary final : public QWidget {
    Q_OBJECT
public:
    explicit CaptionStyleLibrary(VideoTimelineEditorSession& session, QWidget* parent = nullptr);

    QPushButton* doneButton() const { return m_done; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* generateButton() const { return m_generate; }
    QPushButton* timingButton() const { return m_timing; }
    QLabel* targetLabel() const { return m_target; }
    const QList<CaptionStyleCard*>& cards() const { return m_cards; }
    CaptionStyleCard* card(CaptionStyle style) const;

    static const QString dragNote;
    static const QString presetNote;

private:
    void sync();

    VideoTimelineEditorSession& m_session;
    QPushButton* m_done = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_generate = nullptr;
    QPushButton* m_timing = nullptr;
    QLabel* m_target = nullptr;
    QList<CaptionStyleCard*> m_cards;
};
