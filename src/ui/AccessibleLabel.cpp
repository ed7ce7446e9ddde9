/*
 * Ties a hidden QLabel to a field through a dynamic property, so a second call finds the same
 * label and only retitles it. An event filter on the field moves the label along when the field
 * changes parent. An optional application-wide filter labels combo boxes as they show and goes
 * through setAccessibleLabel as well. accessibleLabel reads the result back through Qt's
 * accessibility relations, not through the property, so it also finds labels made in other ways.
 */
#include "ui/AccessibleLabel.h"

#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace {

const char* const labelProperty = "vtAccessibleLabel";

// Keeps the hidden label a sibling of its field, where Qt looks for the labels of a widget.
class LabelKeeper final : public QObject {
public:
    LabelKeeper(QWidget* field, QLabel* label) : QObject(field), m_field(field), m_label(label)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ParentChange arrives after the move, so parentWidget() already gives the new parent. The
        // label may have died with a former parent, which is why it is held by a QPointer and
        // tested here.
        if (watched == m_field && event->type() == QEvent::ParentChange && m_label)
            follow();
        return false;
    }

private:
    void follow()
    {
        QWidget* parent = m_field->parentWidget();
        if (m_label->parentWidget() == parent)
            return;
        if (parent) {
            m_label->setParent(parent);
            m_label->hide();
        } else {
            m_label->setParent(m_field);
            m_label->hide();
        }
    }

    QWidget* m_field;
    QPointer<QLabel> m_label;
};

class NamedPickers final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // The test for an existing label keeps a title set by hand, and also the one this
            // filter made on an earlier show.
            if (auto* picker = qobject_cast<QComboBox*>(watched);
                picker && !picker->accessibleName().isEmpty() && accessibleLabel(picker).isEmpty())
                setAccessibleLabel(picker, picker->accessibleName());
        }
        return false;
    }
};

} // namespace

void labelEveryNamedPicker()
{
    static QPointer<QObject> filter; // one per application; goes with it
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || (filter && filter->parent() == application))
        return;
    filter = new NamedPickers(application);
    application->installEventFilter(filter);
}

QLabel* setAccessibleLabel(QWidget* field, const QString& title)
{
    // An unset property converts to a null pointer, which marks the first call for this field.
    auto* label = qvariant_cast<QLabel*>(field->property(labelProperty));
    if (!label) {
        QWidget* parent = field->parentWidget() ? field->parentWidget() : field;
        label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(field);
        label->hide();
        // The label goes with its field, whichever parent holds it then.
        QObject::connect(field, &QObject::destroyed, label, &QObject::deleteLater);
        field->setProperty(labelProperty, QVariant::fromValue(label));
        new LabelKeeper(field, label);
    }
    label->setText(title);
    return label;
}

QString accessibleLabel(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return {};
    const auto labels = face->relations(QAccessible::Label);
    for (const auto& [label, relation] : labels) {
        if (label)
            return label->text(QAccessible::Name);
    }
    return {};
}
