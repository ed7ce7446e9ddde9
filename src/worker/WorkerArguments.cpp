/*
 * Tests the count before reading either element, so a short list yields nothing.
 */
#include "WorkerArguments.h"

std::optional<WorkerArguments> WorkerArguments::parse(const QStringList& arguments)
{
    if (arguments.size() != 2 || arguments[0].isEmpty() || arguments[1].isEmpty())
        return std::nullopt;
    return WorkerArguments{arguments[0], arguments[1]};
}
