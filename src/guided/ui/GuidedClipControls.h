#pragma once

#include "guided/ui/GuidedRows.h"

#include "model/REDRawSettings.h"

#include "base/EditorBinding.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class DisclosureGroup;
class GuidedEditorSession;
class GuidedNumber;
class GuidedSlider;
class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The editor of a clip's RED development settings; it follows later changes of the design itself.
using GuidedRawSettingsEditorFactory = std::function<QWidget*(EditorBinding<REDRawSettings> settings, QWidget* parent)>;

// Step 2: the clips in list order, footage import, and the selected clip's points, split, relink,
// framing in the current output and RED settings.
class GuidedClipControls final : public QWidget {
    Q_OBJECT
public:
    GuidedClipControls(GuidedEditorSession& session, GuidedRawSettingsEditorFactory rawEditor,
                       QWidget* parent = nullptr);

    void refresh();
    // The playhead moved: only the split button follows it.
    void refreshSplit();

    struct Row {
        GuidedItemRow* row = nullptr;
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        QToolButton* remove = nullptr;
    };
    QPushButton* addButton() const { return m_add; }
    QLabel* summary() const { return m_summary; }
    const QList<Row>& rows() const { return m_rows; }
    // The detail panel of the selected clip, while there is one.
    GuidedPanel* panel() const { return m_panel; }
    GuidedNumber* inField() const { return m_in; }
    GuidedNumber* outField() const { return m_out; }
    QPushButton* splitButton() const { return m_split; }
    QPushButton* relinkButton() const { return m_relink; }
    QLabel* framingTitle() const { return m_framingTitle; }
    QCheckBox* fillToggle() const { return m_fill; }
    GuidedSlider* horizontal() const { return m_horizontal; }
    GuidedSlider* vertical() const { return m_vertical; }
    DisclosureGroup* rawGroup() const { return m_rawGroup; }
    QLabel* rawNote() const { return m_rawNote; }

private:
    void rebuildRows();
    void rebuildPanel();

    GuidedEditorSession& m_session;
    GuidedRawSettingsEditorFactory m_rawEditor;
    QPushButton* m_add;
    QLabel* m_summary;
    QVBoxLayout* m_rowColumn;
    QList<Row> m_rows;
    QList<QUuid> m_rowIDs;
    QVBoxLayout* m_panelColumn;
    QPointer<GuidedPanel> m_panel;
    // What the panel was built for: the clip, its index, the output id and whether it is RED.
    std::optional<std::tuple<QUuid, qsizetype, QString, bool>> m_panelKey;
    GuidedNumber* m_in = nullptr;
    GuidedNumber* m_out = nullptr;
    QPushButton* m_split = nullptr;
    QPushButton* m_relink = nullptr;
    QLabel* m_framingTitle = nullptr;
    QCheckBox* m_fill = nullptr;
    GuidedSlider* m_horizontal = nullptr;
    GuidedSlider* m_vertical = nullptr;
    DisclosureGroup* m_rawGroup = nullptr;
    QWidget* m_rawEditorWidget = nullptr;
    QLabel* m_rawNote = nullptr;
};
