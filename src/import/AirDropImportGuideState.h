#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class DesktopServices;

// The phone transfer guide without widgets: opens the Downloads folder in the file manager through
// the desktop and keeps the message about the last opening that failed. Answers arrive on later
// turns and count while the state lives. GUI thread only.
class AirDropImportGuideState final : public QObject {
    Q_OBJECT
public:
    static inline const QString downloadsUnavailable
        = QStringLiteral("Could not open Downloads. You can still choose received files below.");

    // An empty `downloads` is the user's Downloads folder.
    explicit AirDropImportGuideState(std::shared_ptr<DesktopServices> desktop, const QUrl& downloads = {},
                                     QObject* parent = nullptr);

    const std::optional<QString>& openError() const { return m_openError; }

    // Opens the Downloads folder; a failure sets the message, a later success clears it.
    void openDownloads();

signals:
    void changed();

private:
    void setOpenError(std::optional<QString> error);

    std::shared_ptr<DesktopServices> m_desktop;
    QUrl m_downloads;
    std::optional<QString> m_openError;
};
