#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// A short tip on a control. With "creator.sectionHelp" off it is the control's tooltip; with it on
// it shows in the help bubble instead. Calling again replaces the text; an empty text removes it.
void creatorHelp(QWidget* widget, const QString& text);
// The explanation of a whole editor section: shown in the help bubble while "creator.sectionHelp"
// is on, not at all while it is off.
void editorHint(QWidget* widget, const QString& text);

// The help a widget carries: it follows the switch live and, while its message is not empty,
// watches the pointer entering and leaving the widget (through an event filter, so every event still
// reaches the widget) and tells the bubble. A child of the widget, freed with it.
class CreatorSectionHint final : public QObject {
    Q_OBJECT
public:
    CreatorSectionHint(QWidget* widget, bool tool);
    ~CreatorSectionHint() override;

    // The hint of that kind on the widget, if any.
    static CreatorSectionHint* of(const QWidget* widget, bool tool);

    QWidget* widget() const { return m_widget; }
    bool tool() const { return m_tool; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    // What the bubble shows for this region: the text while the switch is on, else empty.
    QString message() const { return m_message; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QPointer<QWidget> m_widget;
    bool m_tool;
    QString m_text;
    QString m_message;
};
