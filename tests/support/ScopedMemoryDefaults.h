#pragma once

#include "base/UserDefaults.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <memory>

// Keeps a test's preferences in memory while it lives. Work the test leaves on the pool (an
// editor's preview build, say) still reads them, so its end waits for that work before the store
// goes. Made before the views of the test, so that it outlives them.
class ScopedMemoryDefaults {
public:
    ScopedMemoryDefaults() { UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>()); }
    ~ScopedMemoryDefaults()
    {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        UserDefaults::setStandard(nullptr);
    }
    ScopedMemoryDefaults(const ScopedMemoryDefaults&) = delete;
    ScopedMemoryDefaults& operator=(const ScopedMemoryDefaults&) = delete;
};
