/*
 * Stores each new design before signalling, so observers that read the copy during designChanged
 * already see the new state.
 */
#include "captions/CaptionTimingDocument.h"

#include <QPointer>

CaptionTimingDocument::CaptionTimingDocument(VideoDesign design, Commit commit, QObject* parent)
    : QObject(parent), m_design(std::move(design)), m_commit(std::move(commit))
{
}

void CaptionTimingDocument::write(const VideoDesign& design)
{
    m_design = design;
    emit designChanged();
    if (m_commit)
        m_commit(design);
}

void CaptionTimingDocument::setDesign(const VideoDesign& design)
{
    m_design = design;
    emit designChanged();
}

EditorBinding<VideoDesign> CaptionTimingDocument::binding()
{
    // The returned functions may outlive this object; the guarded pointer then makes reads give a
    // default design and drops writes.
    const QPointer<CaptionTimingDocument> self(this);
    return {[self] { return self ? self->m_design : VideoDesign(); },
            [self](const VideoDesign& design) {
                if (self)
                    self->write(design);
            }};
}
