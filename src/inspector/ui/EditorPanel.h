#pragma once

#include "base/EditorBinding.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

// A view that an editor panel keeps up to date: refresh() runs on every update while the panel is
// shown. Contents that follow their own signals may be plain widgets instead.
class EditorPanelContent : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() = 0;
};

// A floating tool window beside its owner's window, shown while a flag is true and hidden when it
// turns false. The window and its content are made the first time the flag is found true and kept
// until the panel is destroyed, so hiding and showing again keeps both, with the geometry the user
// left. The user's close button hides the window and writes false to the flag on the next turn of
// the event loop. Destroying the panel (with its owner) closes and deletes the window and leaves the
// flag alone. A shown panel hides while the application is inactive and comes back with it.
class EditorPanel final : public QObject {
    Q_OBJECT
public:
    // Makes the panel's root view inside `parent`; called once per panel.
    using Content = std::function<QWidget*(QWidget* parent)>;

    static constexpr int minimumContentWidth = 330;
    static constexpr int minimumContentHeight = 260;
    // The object name of every panel window.
    static QString windowName();

    // Owned by `owner`, whose window the panel opens beside. Nothing is shown before update().
    EditorPanel(QWidget* owner, EditorBinding<bool> presented, QString title, QSize size, Content content);
    ~EditorPanel() override;

    void setPresented(EditorBinding<bool> presented);
    QString title() const { return m_title; }
    // The title the window takes on the next update.
    void setTitle(const QString& title);
    QSize size() const { return m_size; }
    // The content size, read only when the window is made.
    void setSize(QSize size);

    // Follows the flag. True: makes the window and its content the first time, otherwise sets the
    // title and refreshes the content, and brings a hidden window back raised and active. False:
    // hides the window without closing it.
    void update();

    // The window once made, until the panel is destroyed.
    QWidget* window() const { return m_window; }
    QWidget* content() const { return m_content; }
    bool isShown() const;

    // The application turned active or inactive; QGuiApplication's signal lands here.
    void applicationStateChanged(Qt::ApplicationState state);

private:
    friend class EditorPanelWindow;
    void makeWindow();
    void bringForward();
    // The close button of the window was used.
    void closedByUser();

    QPointer<QWidget> m_owner;
    EditorBinding<bool> m_presented;
    QString m_title;
    QSize m_size;
    Content m_makeContent;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_content;
    bool m_closing = false;
    bool m_hiddenWhileInactive = false;
};
