/*
 * Keeps a tool window in step with a bound flag. update() reads the flag and makes, shows or hides
 * the window; the close button travels the other way, through the window's close event to a queued
 * write of the flag. Application state changes hide and show the window without touching the flag,
 * and m_hiddenWhileInactive records that such a hide is in force. m_closing silences these paths
 * during destruction.
 */
#include "inspector/ui/EditorPanel.h"

#include "inspector/EditorPanelPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <optional>

// The panel's top-level window: a tool window that the close button only hides.
class EditorPanelWindow final : public QWidget {
public:
    // Window and panel both hang from the owner and either may be deleted first, so each refers to
    // the other through a QPointer.
    EditorPanelWindow(EditorPanel* panel, QWidget* owner)
        : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
        , m_panel(panel)
    {
    }

protected:
    // Runs for a close() made in code as well as for the button, which is why closedByUser()
    // checks m_closing. Calls to hide() don't come through here.
    void closeEvent(QCloseEvent* event) override
    {
        QWidget::closeEvent(event);
        if (event->isAccepted() && m_panel)
            m_panel->closedByUser();
    }

private:
    QPointer<EditorPanel> m_panel;
};

QString EditorPanel::windowName()
{
    return QStringLiteral("vellumtide.editor-panel");
}

EditorPanel::EditorPanel(QWidget* owner, EditorBinding<bool> presented, QString title, QSize size, Content content)
    : QObject(owner)
    , m_owner(owner)
    , m_presented(std::move(presented))
    , m_title(std::move(title))
    , m_size(size)
    , m_makeContent(std::move(content))
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this, &EditorPanel::applicationStateChanged);
}

EditorPanel::~EditorPanel()
{
    // Must precede close(), whose close event would otherwise queue a write to the flag.
    m_closing = true;
    if (QWidget* window = m_window.data()) {
        m_window = nullptr;
        window->close();
        delete window;
    }
}

void EditorPanel::setPresented(EditorBinding<bool> presented)
{
    m_presented = std::move(presented);
}

void EditorPanel::setTitle(const QString& title)
{
    m_title = title;
}

void EditorPanel::setSize(QSize size)
{
    m_size = size;
}

bool EditorPanel::isShown() const
{
    return m_window && m_window->isVisible();
}

void EditorPanel::update()
{
    if (m_closing)
        return;
    if (!m_presented || !m_presented.value()) {
        // Forgets a hide caused by inactivity, so that activation doesn't bring back a panel whose
        // flag has turned false.
        m_hiddenWhileInactive = false;
        if (m_window && m_window->isVisible())
            m_window->hide();
        return;
    }
    if (!m_window) {
        makeWindow();
        bringForward();
        return;
    }
    m_window->setWindowTitle(m_title);
    // Also reached while the window is hidden with the application, so the content is current when
    // it returns. Plain widgets fail the cast and are left alone.
    if (auto* content = qobject_cast<EditorPanelContent*>(m_content.data()))
        content->refresh();
    // A window hidden with the application comes back when the application does.
    if (!m_window->isVisible() && !m_hiddenWhileInactive)
        bringForward();
}

void EditorPanel::makeWindow()
{
    auto* window = new EditorPanelWindow(this, m_owner);
    window->setObjectName(windowName());
    window->setWindowTitle(m_title);
    // A panel narrower than 330 may keep its own width: 300 gives a minimum of 300, 560 gives 330.
    window->setMinimumSize(std::min(m_size.width(), minimumContentWidth), minimumContentHeight);

    // The content fills the window; contents that can outgrow it scroll themselves.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* content = m_makeContent ? m_makeContent(window) : nullptr;
    if (!content)
        content = new QWidget(window);
    layout->addWidget(content);
    m_window = window;
    m_content = content;

    // Placed beside the owner's window on its screen; unplaced without a screen.
    QWidget* ownerWindow = m_owner ? m_owner->window() : nullptr;
    // A hidden owner supplies neither screen nor frame; the primary screen is used instead.
    const bool ownerShown = ownerWindow && ownerWindow->isVisible();
    QScreen* screen = ownerShown ? ownerWindow->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const std::optional<QRect> available =
        screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt;
    const std::optional<QRect> ownerFrame =
        ownerShown ? std::optional<QRect>(ownerWindow->frameGeometry()) : std::nullopt;
    if (const std::optional<QRect> frame = EditorPanelPlacement::frame(m_size, available, ownerFrame)) {
        window->resize(frame->size());
        window->move(frame->topLeft());
    } else {
        window->resize(m_size);
    }
}

void EditorPanel::bringForward()
{
    QWidget* window = m_window;
    // Forces the native window into being, since windowHandle() may be null before that. The
    // transient parent is then in place before the window is first shown.
    window->winId();
    QWidget* ownerWindow = m_owner ? m_owner->window() : nullptr;
    if (ownerWindow && ownerWindow->windowHandle() && window->windowHandle())
        window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    window->show();
    window->raise();
    window->activateWindow();
}

void EditorPanel::closedByUser()
{
    if (m_closing)
        return;
    // The flag stays true until the queued call runs; a leftover mark could let activation show
    // the window again in between.
    m_hiddenWhileInactive = false;
    // The flag turns false once the close has finished.
    QMetaObject::invokeMethod(
        this,
        [panel = QPointer<EditorPanel>(this)] {
            // Checked on delivery, since the panel may have gone or its binding been replaced by
            // then.
            if (panel && !panel->m_closing && panel->m_presented)
                panel->m_presented.setValue(false);
        },
        Qt::QueuedConnection);
}

void EditorPanel::applicationStateChanged(Qt::ApplicationState state)
{
    if (m_closing || !m_window)
        return;
    if (state == Qt::ApplicationActive) {
        if (!m_hiddenWhileInactive)
            return;
        m_hiddenWhileInactive = false;
        // The flag may have turned false without an update() since the hide. Plain show() leaves
        // out the raising and activation that bringForward() does.
        if (m_presented && m_presented.value())
            m_window->show();
    } else if (m_window->isVisible()) {
        // Every state other than active lands here. Marking only a visible window means one the
        // user closed isn't reopened on return.
        m_hiddenWhileInactive = true;
        m_window->hide();
    }
}
