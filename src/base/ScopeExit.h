#pragma once

#include <utility>

// Runs an action when the scope ends, however it ends (clean-up of temporary files and folders,
// releasing handles).
template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_action;
};
