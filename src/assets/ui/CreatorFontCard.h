#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QString>
#include <QStringList>

// One card of the font library: its label, a preview text in the card's face (two lines at most)
// and a detail, marked with a check and the accent while its font is the chosen one.
class CreatorFontCard final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int previewPixels = 30;
    static constexpr int maximumPreviewLines = 2;

    CreatorFontCard(const QString& name, const QString& label, const QString& detail, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    const QString& label() const { return m_label; }

    void setPreview(const QString& preview);
    // The lines the preview takes at the card's width.
    QStringList previewLines() const { return lines(width()); }

    void setChosen(bool chosen);
    bool chosen() const { return m_chosen; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines(int width) const;

    QString m_name;
    QString m_label;
    QString m_detail;
    QString m_preview;
    QFont m_face;
    bool m_chosen = false;
    mutable int m_linesWidth = -1;
    mutable QStringList m_lines;
};
