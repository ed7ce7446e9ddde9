#pragma once

#include "app/CreatorQuitAlert.h"

#include <QPointer>

#include <memory>

class CreationStore;

// The application's answer to a request to quit. Used on the GUI thread.
class CreatorAppDelegate {
public:
    enum class TerminateReply { terminateCancel = 0, terminateNow = 1 };

    explicit CreatorAppDelegate(std::shared_ptr<CreatorQuitAlert> alert);

    // The creation store of the account library that is open; empty before the first one and
    // once that library is gone.
    static inline QPointer<CreationStore> creationStore;

    // Commits pending editor text, then asks before unsaved creation edits would be lost.
    TerminateReply applicationShouldTerminate();

private:
    std::shared_ptr<CreatorQuitAlert> m_alert;
};
