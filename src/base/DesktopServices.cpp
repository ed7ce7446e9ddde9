#include "DesktopServices.h"

#include <qcoro/qcorotimer.h>

#include <chrono>

QCoro::Task<std::optional<QString>> FakeDesktopServices::openUrl(QUrl location)
{
    m_opened.append(location);
    std::optional<QString> failure;
    for (const auto& [failing, sentence] : std::as_const(m_failures)) {
        if (failing == location)
            failure = sentence;
    }
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return failure;
}

QCoro::Task<> FakeDesktopServices::revealFiles(QList<QUrl> files)
{
    m_revealed.append(files);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}
