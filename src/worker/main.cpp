#include "worker/WorkerArguments.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

int fail(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const auto arguments = WorkerArguments::parse(QCoreApplication::arguments().mid(1));
    if (!arguments)
        return fail("Invalid audio helper request.");
    return fail("Audio plug-in jobs are not available in this build.");
}
