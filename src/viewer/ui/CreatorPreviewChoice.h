#pragma once

#include "model/CreatorPreviewPresentation.h"

#include <QDialog>
#include <QList>

#include <functional>

class CreatorPreviewChoiceRow;
class CreatorPreviewChoiceState;
class QLabel;
class SheetDimming;
class QPushButton;

// The sheet in which a new video picks its presentation. "Create video" (Return) calls onChoose
// with the selection; "Cancel", Escape and closing the window call onCancel. While it shows, the
// window behind it is dimmed.
class CreatorPreviewChoice : public QDialog {
    Q_OBJECT
public:
    CreatorPreviewChoice(std::function<void(CreatorPreviewPresentation)> onChoose, std::function<void()> onCancel,
                         QWidget* parent = nullptr);

    CreatorPreviewChoiceState& state() const { return *m_state; }
    CreatorPreviewChoiceRow* row(CreatorPreviewPresentation presentation) const;
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The cover that dims the window behind the sheet while it shows; none otherwise.
    QWidget* dimming() const;

    static constexpr int sheetWidth = 530;

public slots:
    void reject() override;

private:
    void showSelection();

    std::function<void(CreatorPreviewPresentation)> m_onChoose;
    std::function<void()> m_onCancel;
    CreatorPreviewChoiceState* m_state;
    QList<CreatorPreviewChoiceRow*> m_rows;
    QLabel* m_note;
    QPushButton* m_cancel;
    QPushButton* m_create;
    SheetDimming* m_dimming;
};
