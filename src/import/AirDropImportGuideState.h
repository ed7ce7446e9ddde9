#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class DesktopServices;

// The phone transfer guide without widgets: opens the system's AirDrop application or the
// Downloads folder through the desktop and keeps the last message about a window that could not
// be opened. Answers arrive on later turns and count while the state lives. GUI thread only.
class AirDropImportGuideState final : public QObject {
    Q_OBJECT
public:
    static inline const QString airDropApplication
        = QStringLiteral("/System/Library/CoreServices/Finder.app/Contents/Applications/AirDrop.app");
    static inline const QString airDropUnavailable = QStringLiteral(
        "AirDrop is not available on this computer. Receive the files in your Downloads folder, then choose them here.");
    static inline const QString downloadsUnavailable
        = QStringLiteral("Could not open Downloads. You can still choose received files below.");

    // `airDrop` is where the AirDrop application is looked for; an empty `downloads` is the user's
    // Downloads folder.
    explicit AirDropImportGuideState(std::shared_ptr<DesktopServices> desktop,
                                     QString airDrop = airDropApplication, const QUrl& downloads = {},
                                     QObject* parent = nullptr);

    const std::optional<QString>& openError() const { return m_openError; }

    // Opens the AirDrop application when it is there; only its successful opening clears the message.
    void openAirDrop();
    // Opens the Downloads folder; success leaves an earlier message in place.
    void openDownloads();

signals:
    void changed();

private:
    void setOpenError(std::optional<QString> error);

    std::shared_ptr<DesktopServices> m_desktop;
    QString m_airDrop;
    QUrl m_downloads;
    std::optional<QString> m_openError;
};
