/*
 * Owns a pan view and rewires it on each update: drags go out through the binding, and framings
 * from the draft come back through a listener kept under this control's id. A draft must therefore
 * outlive its use here, until another replaces it or the control ends.
 */
#include "viewer/ui/FootagePanControl.h"

#include "viewer/ui/FootagePanView.h"

FootagePanControl::FootagePanControl(QWidget* parent) : m_view(new FootagePanView(parent)) {}

FootagePanControl::~FootagePanControl()
{
    // The guarded pointer is null if the parent widget has already destroyed the view.
    if (m_view)
        m_view->finish();
    if (m_draft)
        m_draft->removeListener(m_id);
    delete m_view.data();
}

void FootagePanControl::update(FormatEditTool mode, bool interactive, Geometry::Size sourceSize,
                               FramingDraft& draft, const QString& profileID, const FramingBinding& binding,
                               std::function<void(bool)> onEditing)
{
    if (!m_view)
        return;
    m_view->setMode(mode);
    m_view->setInteractive(interactive);
    m_view->setSourceSize(sourceSize);
    m_view->setValue(binding.get());
    m_view->setOnChange(binding.set);
    m_view->setOnEditing(std::move(onEditing));
    if (m_draft && m_draft != &draft)
        m_draft->removeListener(m_id);
    m_draft = &draft;
    draft.setListener(m_id, [view = m_view, profileID](const std::optional<VideoClip>& clip) {
        if (!view || !clip)
            return;
        // A clip without a framing for this profile leaves the view as it is.
        if (const auto found = clip->frames.constFind(profileID); found != clip->frames.cend())
            view->setValue(*found);
    });
    m_view->refreshCursor();
}
