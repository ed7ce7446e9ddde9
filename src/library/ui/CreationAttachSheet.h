#pragma once

#include <QDialog>

#include <memory>

class CreationAttachState;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The sheet that attaches one finished file to an existing post draft, optionally replacing the
// post's media, then lets the post open. 640 wide, window-modal; closes itself after an attach.
class CreationAttachSheet final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 640;

    explicit CreationAttachSheet(std::unique_ptr<CreationAttachState> state, QWidget* parent = nullptr);
    ~CreationAttachSheet() override;

    CreationAttachState& state() const { return *m_state; }
    QComboBox* postPicker() const { return m_picker; }
    QWidget* mediaHint() const { return m_hint; }
    QLabel* mediaCount() const { return m_count; }
    QCheckBox* replaceToggle() const { return m_replace; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* attachButton() const { return m_attach; }

private:
    void refresh();

    std::unique_ptr<CreationAttachState> m_state;
    QComboBox* m_picker = nullptr;
    QWidget* m_hint = nullptr;
    QLabel* m_count = nullptr;
    QCheckBox* m_replace = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_attach = nullptr;
};
