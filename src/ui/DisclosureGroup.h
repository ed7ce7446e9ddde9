#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A titled group whose content shows only while expanded; it starts collapsed.
class DisclosureGroup final : public QWidget {
    Q_OBJECT
public:
    explicit DisclosureGroup(const QString& title, QWidget* parent = nullptr);

    QToolButton* header() const { return m_header; }
    // Add the group's rows here.
    QVBoxLayout* content() const { return m_content; }
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QToolButton* m_header;
    QWidget* m_body;
    QVBoxLayout* m_content;
};
