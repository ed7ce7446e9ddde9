#pragma once

#include "base/UserFacingError.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The private copy a planner sheet edits: the record as it was when the sheet opened, the draft,
// whether the discard question is up and the last refused save. Cancel closes at once only while
// the draft equals the original field by field. `changed` runs after every change of these.
template <typename Record>
class ContentSheetDraft {
public:
    ContentSheetDraft(Record original, std::function<void()> changed)
        : m_original(std::move(original))
        , m_draft(m_original)
        , m_changed(std::move(changed))
    {
    }

    const Record& original() const { return m_original; }
    const Record& draft() const { return m_draft; }
    bool discard() const { return m_discard; }
    // The sentence of the last refused save; kept until the next refusal.
    const std::optional<QString>& error() const { return m_error; }

    // Applies the change to the draft; true when it changed anything.
    bool edit(const std::function<void(Record&)>& change)
    {
        Record next = m_draft;
        change(next);
        if (next == m_draft)
            return false;
        m_draft = std::move(next);
        notify();
        return true;
    }

    // True when the sheet may close at once; otherwise the discard question comes up.
    bool cancel()
    {
        if (m_draft == m_original)
            return true;
        m_discard = true;
        notify();
        return false;
    }

    void keepEditing()
    {
        if (std::exchange(m_discard, false))
            notify();
    }

    // Hands the draft to the store, then to `onSave`; true when the store took it. A refusal's
    // sentence becomes error() and the draft stays as it is.
    bool save(const std::function<void(const Record&)>& store, const std::function<void(const Record&)>& onSave)
    {
        try {
            store(m_draft);
        } catch (const UserFacingError& refusal) {
            m_error = refusal.message();
            notify();
            return false;
        }
        if (onSave)
            onSave(m_draft);
        return true;
    }

private:
    void notify()
    {
        if (m_changed)
            m_changed();
    }

    const Record m_original;
    Record m_draft;
    const std::function<void()> m_changed;
    bool m_discard = false;
    std::optional<QString> m_error;
};
