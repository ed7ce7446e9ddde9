#pragma once

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A test program that crashes prints the stacks of all its threads, by gdb when it is at hand,
// before it ends as it would have: a crash seen once in a run of the suite says where it was.
// Under the sanitizers, which report crashes themselves, nothing is installed.
namespace CrashReport {

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace detail {

// Found before any crash: a handler may not allocate.
inline char gdbPath[256];

// The number's decimal digits into text, which holds 24 characters.
inline void decimal(long number, char* text)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0 && count < 23);
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    text[count] = '\0';
}

inline void report(int signal)
{
    static const char opening[] = "\n*** The test program crashed; the stacks of its threads follow.\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, opening, sizeof opening - 1);
    if (gdbPath[0] != '\0') {
        char pidText[24];
        decimal(long(::getpid()), pidText);
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            char batch[] = "-batch", nx[] = "-nx", p[] = "-p", ex[] = "-ex", iex[] = "-iex";
            char offline[] = "set debuginfod enabled off", threads[] = "thread apply all bt";
            char* const args[] = {gdbPath, batch, nx, iex, offline, p, pidText, ex, threads, nullptr};
            ::execv(gdbPath, args);
            ::_exit(127);
        }
        if (child > 0) {
            int status = 0;
            ::waitpid(child, &status, 0);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace detail

inline void install()
{
    for (const char* path : {"/usr/bin/gdb", "/usr/local/bin/gdb"}) {
        if (::access(path, X_OK) == 0) {
            std::snprintf(detail::gdbPath, sizeof detail::gdbPath, "%s", path);
            break;
        }
    }
    // A stack of its own, so that an overflow is reported too.
    static char stack[1 << 16];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action{};
    action.sa_handler = detail::report;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal, &action, nullptr);
}
#else
inline void install() {}
#endif

} // namespace CrashReport
