#pragma once

#include "inspector/ui/EditorPanel.h"

#include "pluginrecords/AudioPluginDescriptor.h"

#include <QList>
#include <QSize>

class AudioEffectRackState;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStandardItemModel;

// The finder of a rack's panel "Audio effects": the installed effects of the rack's last snapshot
// that pass its search, each a row of its name over its maker with a plus; a row adds the effect.
// While the snapshot is being taken a progress line stands in for the list; the plug-ins that
// could not be read are named under it.
class AudioPluginFinder final : public EditorPanelContent {
    Q_OBJECT
public:
    static constexpr int spacing = 12;
    static constexpr int padding = 16;
    static constexpr int rowPadding = 8;
    static constexpr QSize contentSize{370, 390};

    AudioPluginFinder(AudioEffectRackState& state, QWidget* parent = nullptr);

    QLabel* heading() const { return m_heading; }
    QPushButton* doneButton() const { return m_done; }
    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    QLabel* emptyNote() const { return m_empty; }
    QLabel* progressNote() const { return m_progress; }
    // The plug-ins that could not be read, one line each, under the list.
    QLabel* unreadableNote() const { return m_unreadable; }
    QLabel* footnote() const { return m_footnote; }
    // The entries shown, in order.
    const QList<AudioPluginDescriptor>& shown() const { return m_shown; }

    void refresh() override;

private:
    AudioEffectRackState& m_state;
    QLabel* m_heading;
    QPushButton* m_done;
    QLineEdit* m_search;
    QListView* m_list;
    QStandardItemModel* m_model;
    QLabel* m_empty;
    QLabel* m_progress;
    QLabel* m_unreadable;
    QLabel* m_footnote;
    QList<AudioPluginDescriptor> m_shown;
};
