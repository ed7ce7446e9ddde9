#pragma once

#include <QAbstractButton>

class QLabel;

// One choice of the post chooser: the symbol in the brand colour, a title over a detail line and
// a chevron, on a faint rounded card with a thin outline. The texts are plain text.
class ContentChoiceRow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 12;
    static constexpr int padding = 16;
    static constexpr int symbolWidth = 32;

    ContentChoiceRow(const QString& title, const QString& detail, const QString& symbol, QWidget* parent = nullptr);

    QString title() const;
    QString detail() const;
    const QString& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    QString m_symbol;
};
