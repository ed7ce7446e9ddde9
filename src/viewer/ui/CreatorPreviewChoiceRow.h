#pragma once

#include "model/CreatorPreviewPresentation.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QStaticText>

// One presentation of the new-video sheet: its symbol, label and detail on a rounded card with a
// selection mark. Checkable; the whole card is the hit area.
class CreatorPreviewChoiceRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit CreatorPreviewChoiceRow(CreatorPreviewPresentation presentation, QWidget* parent = nullptr);

    CreatorPreviewPresentation presentation() const { return m_presentation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Texts {
        QStaticText label;
        QStaticText detail;
    };
    // The label and detail laid out for a row of that width.
    Texts layoutTexts(int width) const;
    void relayout();
    void updateAccessibleValue();

    CreatorPreviewPresentation m_presentation;
    Texts m_texts;
    QFont m_labelFont;
    QFont m_detailFont;
    QIcon m_symbol;
    QIcon m_selectedMark;
    QIcon m_mark;
};
