/*
 * Creates the shared notifier once and never deletes it.
 */
#include "UserDefaultsNotifier.h"

UserDefaultsNotifier& UserDefaultsNotifier::shared()
{
    static UserDefaultsNotifier* notifier = new UserDefaultsNotifier;
    return *notifier;
}
