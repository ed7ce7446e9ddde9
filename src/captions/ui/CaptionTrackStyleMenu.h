#pragma once

#include "model/TitleTimelineLane.h"
#include "model/VideoDesign.h"

#include "captions/ui/CaptionTrackTextEditor.h"

#include "base/EditorBinding.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>

class QMenu;
class QToolButton;

// The compact track style control of one title track: the "Text Style" on/off button and a menu of
// the word-animation presets, the switch and the entry that opens the "Track Text Style" sheet.
// Disabled while the lane has no titles. It reads the project on every sync and writes whole
// projects through the binding.
class CaptionTrackStyleMenu final : public QWidget {
    Q_OBJECT
public:
    CaptionTrackStyleMenu(EditorBinding<VideoDesign> design, TitleTimelineLane lane, std::optional<QString> profileID,
                          bool compact, QWidget* parent = nullptr);

    const TitleTimelineLane& lane() const { return m_lane; }
    // Given by the caller; the control is the same either way.
    bool compact() const { return m_compact; }
    // Follows the lane and output as the project shows them now.
    void setLane(const TitleTimelineLane& lane);
    void setProfileID(const std::optional<QString>& profileID);
    // Whether the track style is on for the lane's titles in the output.
    bool styleOn() const;

    QToolButton* toggleButton() const { return m_toggle; }
    QToolButton* menuButton() const { return m_menu; }
    // The entries as the menu shows them now.
    void fillMenu(QMenu& menu);
    // The sheet while it shows, else none.
    CaptionTrackTextEditor* sheet() const { return m_sheet; }
    bool editingTextStyle() const { return m_sheet != nullptr; }
    void openSheet();

    void sync();

private:
    QSet<QUuid> ids() const;
    void change(const std::function<void(VideoDesign&)>& operation);

    EditorBinding<VideoDesign> m_design;
    TitleTimelineLane m_lane;
    std::optional<QString> m_profileID;
    bool m_compact;
    QToolButton* m_toggle = nullptr;
    QToolButton* m_menu = nullptr;
    QPointer<CaptionTrackTextEditor> m_sheet;
    // The on and enabled states the toggle was last drawn for.
    std::optional<std::pair<bool, bool>> m_styled;
};
