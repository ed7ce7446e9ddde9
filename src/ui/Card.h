#pragma once

#include <QWidget>

// The rounded container of the shell: its content padded on every edge, filling the width it is
// offered, on the control background with a faint outline.
class Card : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the content.
    explicit Card(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};
