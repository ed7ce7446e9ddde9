#pragma once

#include "guided/ui/GuidedItemList.h"

#include <QWidget>

#include <optional>

class GuidedEditorSession;
class GuidedNumber;
class GuidedSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Step 3: titles added at the playhead, their rows, and the selected title's text, timing, font,
// size, colour, background and placement in the current output.
class GuidedTextControls final : public QWidget {
    Q_OBJECT
public:
    explicit GuidedTextControls(GuidedEditorSession& session, QWidget* parent = nullptr);

    void refresh();

    using Row = GuidedItemList::Row;
    QPushButton* addButton() const { return m_add; }
    const QList<Row>& rows() const { return m_list.rows(); }
    // The editor of the selected title, while there is one.
    QWidget* editor() const { return m_list.editor(); }
    QPlainTextEdit* textEdit() const { return m_text; }
    GuidedNumber* fromField() const { return m_from; }
    GuidedNumber* untilField() const { return m_until; }
    QComboBox* fontPicker() const { return m_font; }
    GuidedSlider* sizeSlider() const { return m_size; }
    QLineEdit* colorField() const { return m_color; }
    QCheckBox* backgroundToggle() const { return m_background; }
    QLabel* placementNote() const { return m_placementNote; }
    GuidedSlider* across() const { return m_across; }
    GuidedSlider* down() const { return m_down; }
    GuidedSlider* width() const { return m_width; }

private:
    void rebuildEditor();

    GuidedEditorSession& m_session;
    QPushButton* m_add;
    GuidedItemList m_list;
    // What the editor was built for: the title, its index and the output id.
    std::optional<std::tuple<QUuid, qsizetype, QString>> m_editorKey;
    QPlainTextEdit* m_text = nullptr;
    GuidedNumber* m_from = nullptr;
    GuidedNumber* m_until = nullptr;
    QComboBox* m_font = nullptr;
    GuidedSlider* m_size = nullptr;
    QLineEdit* m_color = nullptr;
    QCheckBox* m_background = nullptr;
    QLabel* m_placementNote = nullptr;
    GuidedSlider* m_across = nullptr;
    GuidedSlider* m_down = nullptr;
    GuidedSlider* m_width = nullptr;
};
