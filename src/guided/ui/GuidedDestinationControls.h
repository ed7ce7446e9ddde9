#pragma once

#include "model/VideoDestination.h"

#include <QList>
#include <QMap>
#include <QWidget>

class DisclosureGroup;
class GuidedEditorSession;
class QCheckBox;
class QComboBox;
class QVBoxLayout;

// Step 1: a switch per destination and, per enabled destination in list order, its shape,
// resolution, frame rate and quality.
class GuidedDestinationControls final : public QWidget {
    Q_OBJECT
public:
    explicit GuidedDestinationControls(GuidedEditorSession& session, QWidget* parent = nullptr);

    // Shows the stored design.
    void refresh();

    QCheckBox* toggle(VideoDestination destination) const { return m_toggles.value(destination); }
    DisclosureGroup* outputSettings() const { return m_outputSettings; }
    struct Block {
        QWidget* widget = nullptr;
        QComboBox* shape = nullptr;
        QComboBox* resolution = nullptr;
        QComboBox* frameRate = nullptr;
        QComboBox* quality = nullptr;
    };
    // The blocks in the order of the enabled destinations.
    const QList<QPair<VideoDestination, Block>>& blocks() const { return m_blocks; }

private:
    void rebuildBlocks();
    Block makeBlock(VideoDestination destination);

    GuidedEditorSession& m_session;
    QMap<VideoDestination, QCheckBox*> m_toggles;
    DisclosureGroup* m_outputSettings;
    QList<QPair<VideoDestination, Block>> m_blocks;
    QList<VideoDestination> m_shown;
};
