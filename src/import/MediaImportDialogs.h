#pragma once

#include "base/FileDialogs.h"
#include "import/MediaContentType.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QWidget;

// How the import file panel is set up.
struct MediaImportPanelRequest {
    QString title;
    QList<MediaContentType> types;
    bool multiple = false;
    bool fromAirDrop = false; // start in Downloads with the AirDrop instruction
    QString storageSummary = QStringLiteral("Leave files in place");
    QStringList extraExtensions; // admitted whatever their type, in any letter case

    bool operator==(const MediaImportPanelRequest&) const = default;
};

// The items of the storage alert, in menu order.
enum class MediaImportStorageItem { leaveInPlace, copyIntoProjectFolder, chooseFolder };

// Every modal window of media import; replaceable so that tests and scripted runs answer them.
// Used on the GUI thread.
class MediaImportDialogs {
public:
    virtual ~MediaImportDialogs() = default;

    // The storage alert starting on `preselected`; nothing when it is not continued.
    virtual std::optional<MediaImportStorageItem> askStorage(QWidget* parent, MediaImportStorageItem preselected) = 0;
    // A folder chooser that lets the artist make new folders.
    virtual std::optional<QUrl> chooseFolder(QWidget* parent, const FileDialogRequest& request) = 0;
    // A failure's sentence, in a modal message box.
    virtual void showFailure(QWidget* parent, const QString& message) = 0;
    // The import file panel: the chosen files, or an empty list when cancelled.
    virtual QList<QUrl> chooseFiles(QWidget* parent, const MediaImportPanelRequest& request) = 0;

    // The desktop's modal windows unless replaced; nullptr restores them.
    static MediaImportDialogs& standard();
    static void setStandard(std::shared_ptr<MediaImportDialogs> dialogs);
};

// Answers from queues and records what was asked; an empty queue cancels.
class FakeMediaImportDialogs final : public MediaImportDialogs {
public:
    std::optional<MediaImportStorageItem> askStorage(QWidget* parent, MediaImportStorageItem preselected) override;
    std::optional<QUrl> chooseFolder(QWidget* parent, const FileDialogRequest& request) override;
    void showFailure(QWidget* parent, const QString& message) override;
    QList<QUrl> chooseFiles(QWidget* parent, const MediaImportPanelRequest& request) override;

    QQueue<std::optional<MediaImportStorageItem>> storageAnswers;
    QQueue<std::optional<QUrl>> folderAnswers;
    QQueue<QList<QUrl>> fileAnswers;

    QList<MediaImportStorageItem> preselected;
    QList<FileDialogRequest> folderRequests;
    QStringList failures;
    QList<MediaImportPanelRequest> panelRequests;
};
