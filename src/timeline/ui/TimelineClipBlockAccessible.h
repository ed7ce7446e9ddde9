#pragma once

#include "timeline/ui/TimelineClipBlock.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>

// What a widget that draws clip blocks tells assistive technology about each block, and what it
// does when assistive technology presses or focuses one.
class TimelineClipBlockElements {
public:
    struct Element {
        VideoTimelineSelection item;
        TimelineClipBlock::Accessibility text;
        QRect rect; // in the widget
        bool selected = false;
        bool focused = false; // the block holds the widget's keyboard focus
    };
    virtual ~TimelineClipBlockElements() = default;
    // The blocks in display order.
    virtual QList<Element> accessibleBlocks() const = 0;
    // Selects the block, as a click on it does.
    virtual void pressBlock(const VideoTimelineSelection&) {}
    // Gives the block the keyboard focus.
    virtual void focusBlock(const VideoTimelineSelection&) {}
};

// The accessible interface of a widget that draws clip blocks: each block is one child element,
// labelled and valued as TimelineClipBlock::accessibility says, followed by the widget's own child
// widgets (the playhead, the blade guide). install() makes every widget that also derives from
// TimelineClipBlockElements answer with it.
class TimelineClipBlockAccessibleHost final : public QAccessibleWidget {
public:
    TimelineClipBlockAccessibleHost(QWidget* widget, TimelineClipBlockElements& elements);
    ~TimelineClipBlockAccessibleHost() override;

    static void install();
    // Tells assistive technology that the block of `widget` took the keyboard focus.
    static void announceFocus(QWidget* widget, const VideoTimelineSelection& item);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The current element of an item; none once the item is gone.
    std::optional<TimelineClipBlockElements::Element> element(const VideoTimelineSelection& item) const;
    TimelineClipBlockElements& elements() const { return m_elements; }
    QAccessibleInterface* interfaceOf(const VideoTimelineSelection& item) const;

private:
    TimelineClipBlockElements& m_elements;
    mutable QHash<VideoTimelineSelection, QAccessible::Id> m_children;
};

// One block as an accessible element of its widget: pressing it selects the block, and it takes
// the keyboard focus.
class TimelineClipBlockAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TimelineClipBlockAccessible(const TimelineClipBlockAccessibleHost* host, QWidget* widget,
                                VideoTimelineSelection item);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    const TimelineClipBlockAccessibleHost* m_host;
    QPointer<QWidget> m_widget;
    VideoTimelineSelection m_item;
};
