#pragma once

#include <functional>
#include <utility>

// The private copy a planner sheet edits: the record as it was when the sheet opened, the draft,
// and whether the discard question is up. Cancel closes at once only while the draft equals the
// original field by field.
template <typename Record>
class ContentSheetDraft {
public:
    explicit ContentSheetDraft(Record original)
        : m_original(std::move(original))
        , m_draft(m_original)
    {
    }

    const Record& original() const { return m_original; }
    const Record& draft() const { return m_draft; }
    bool discard() const { return m_discard; }
    bool unchanged() const { return m_draft == m_original; }

    // Applies the change to the draft; true when it changed anything.
    bool edit(const std::function<void(Record&)>& change)
    {
        Record next = m_draft;
        change(next);
        if (next == m_draft)
            return false;
        m_draft = std::move(next);
        return true;
    }

    // True when the sheet may close at once; otherwise the discard question comes up.
    bool cancel()
    {
        if (unchanged())
            return true;
        m_discard = true;
        return false;
    }

    // Takes the discard question down; true when it was up.
    bool keepEditing() { return std::exchange(m_discard, false); }

private:
    const Record m_original;
    Record m_draft;
    bool m_discard = false;
};
