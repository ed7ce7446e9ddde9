/*
 * Holds the two registries as function-local statics, created on first use.
 */
#include "EditorTextBuffers.h"

namespace EditorTextBuffers {

Registry& commits()
{
    static Registry registry;
    return registry;
}

Registry& saves()
{
    static Registry registry;
    return registry;
}

void flushAll()
{
    // The saves are copied only after the commits ran, so they include changes commits made.
    for (const Registry* registry : {&commits(), &saves()}) {
        const QList<std::function<void()>> snapshot = registry->values();
        for (const auto& function : snapshot) {
            if (function)
                function();
        }
    }
}

} // namespace EditorTextBuffers
