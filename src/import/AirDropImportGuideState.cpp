#include "AirDropImportGuideState.h"

#include "import/MediaImportStorageChoice.h"

#include "base/DesktopServices.h"

#include <QFileInfo>

#include <qcoro/qcorotask.h>

AirDropImportGuideState::AirDropImportGuideState(std::shared_ptr<DesktopServices> desktop, QString airDrop,
                                                 const QUrl& downloads, QObject* parent)
    : QObject(parent)
    , m_desktop(std::move(desktop))
    , m_airDrop(std::move(airDrop))
    , m_downloads(downloads.isEmpty() ? MediaImportPanel::downloadsDirectory() : downloads)
{
}

void AirDropImportGuideState::openAirDrop()
{
    if (!QFileInfo::exists(m_airDrop)) {
        setOpenError(airDropUnavailable);
        return;
    }
    QCoro::connect(m_desktop->openUrl(QUrl::fromLocalFile(m_airDrop)), this,
                   [this](const std::optional<QString>& failure) {
                       setOpenError(failure ? std::optional(airDropUnavailable) : std::nullopt);
                   });
}

void AirDropImportGuideState::openDownloads()
{
    QCoro::connect(m_desktop->openUrl(m_downloads), this, [this](const std::optional<QString>& failure) {
        if (failure)
            setOpenError(downloadsUnavailable);
    });
}

void AirDropImportGuideState::setOpenError(std::optional<QString> error)
{
    if (m_openError == error)
        return;
    m_openError = std::move(error);
    emit changed();
}
