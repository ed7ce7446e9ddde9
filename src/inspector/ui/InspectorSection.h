#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A section of an inspector page: 10 above, then its title upper-cased (10 pt, semibold, tracking
// 0.8, secondary colour) and its content in a leading-aligned stack at spacing 11.
class InspectorSection : public QWidget {
    Q_OBJECT
public:
    explicit InspectorSection(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return m_content; }
    QLabel* titleLabel() const { return m_title; }

private:
    QLabel* m_title;
    QVBoxLayout* m_content;
};

// The section builder of the pages.
InspectorSection* inspectorSection(const QString& title, QWidget* parent = nullptr);
