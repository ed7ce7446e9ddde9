/*
 * Reduces the desktop's answer to an open request to one optional message, and announces a change
 * only when that message differs.
 */
#include "AirDropImportGuideState.h"

#include "import/MediaImportStorageChoice.h"

#include "base/DesktopServices.h"

#include <qcoro/qcorotask.h>

AirDropImportGuideState::AirDropImportGuideState(std::shared_ptr<DesktopServices> desktop, const QUrl& downloads,
                                                 QObject* parent)
    : QObject(parent)
    , m_desktop(std::move(desktop))
    , m_downloads(downloads.isEmpty() ? MediaImportPanel::downloadsDirectory() : downloads)
{
}

void AirDropImportGuideState::openDownloads()
{
    // Just the presence of a failure counts; its own text is replaced by the fixed sentence.
    QCoro::connect(m_desktop->openUrl(m_downloads), this, [this](const std::optional<QString>& failure) {
        setOpenError(failure ? std::optional(downloadsUnavailable) : std::nullopt);
    });
}

void AirDropImportGuideState::setOpenError(std::optional<QString> error)
{
    // Repeated failures carry equal text, so the second one emits nothing.
    if (m_openError == error)
        return;
    m_openError = std::move(error);
    emit changed();
}
