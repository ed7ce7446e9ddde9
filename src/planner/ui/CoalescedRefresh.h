#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs a view's refresh once on the next turn of the event loop, however often it was asked for
// before then; nothing runs once the view is gone. Views refresh later so that a click never
// rebuilds the widget it is running in.
class CoalescedRefresh final {
public:
    CoalescedRefresh(QObject* view, std::function<void()> refresh)
        : m_view(view)
        , m_refresh(std::move(refresh))
    {
    }

    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, m_view, [this] {
            if (m_pending)
                m_refresh();
        });
    }

    // The view refreshed now: a scheduled refresh is no longer needed.
    void cancel() { m_pending = false; }

private:
    QObject* m_view;
    std::function<void()> m_refresh;
    bool m_pending = false;
};
