#pragma once

#include "planner/ui/CoalescedRefresh.h"
#include "planner/ui/ContentPostLaunchpad.h"
#include "planner/ui/ContentPublicationEditor.h"

#include "library/ContentPostDetailState.h"
#include "library/ContentPublishing.h"
#include "library/CreationActions.h"

#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>

#include <chrono>
#include <functional>
#include <memory>

class DesktopServices;
class FileDialogs;
class Pasteboard;
class QPushButton;
class QTimer;
class QVBoxLayout;
class QToolButton;
class UuidSource;

// One post beside the agenda on one scrolling page: the header with its actions, the banners,
// the linked creations, the platforms card, the media and notes groups and the status line, with
// the delete and detach-and-trash confirmations. The state outlives the widget.
class ContentPostDetail final : public QScrollArea {
    Q_OBJECT
public:
    struct Setup {
        CreationActions actions;
        std::shared_ptr<FileDialogs> fileDialogs;
        std::shared_ptr<DesktopServices> desktop; // reveals files; may be absent
        UuidSource* uuids = nullptr;              // names the export folders; the system's when absent
        std::function<void()> onEdit;
        std::function<void()> onChooseMedia;
        std::function<void()> onDuplicate;
        std::shared_ptr<Pasteboard> pasteboard{}; // takes the caption of a posting run
        QString downloads{};                      // where posting packages go; the user's Downloads when empty
        std::chrono::milliseconds openTimeout = ContentPublishing::openTimeout;
        std::optional<QUrl> offerAddress{}; // the configured current-offer page when absent
    };

    static QString exportChooserTitle();
    // The service's current-offer page as configured for the build.
    static QUrl currentOfferURL();

    ContentPostDetail(std::shared_ptr<ContentPostDetailState> state, Setup setup, QWidget* parent = nullptr);
    ~ContentPostDetail() override;

    ContentPostDetailState& state() const { return *m_state; }
    const std::shared_ptr<ContentPostDetailState>& sharedState() const { return m_state; }
    QString mediaTitle(const ContentAttachment& file) const { return m_state->mediaTitle(file); }
    // Asks for a folder and writes the post's copy and notes into a new folder there.
    void exportNotes();

    // The launchpad sheet while it is shown.
    ContentPostLaunchpad* launchpad() const { return m_launchpad; }
    // The publishing run for the platforms; it goes on on the shared state when the detail goes.
    void preparePublishing(const QList<ContentDestination>& destinations);
    void openPublishers(const QList<ContentDestination>& destinations, const QList<QUrl>& preparedFiles);
    // Asks the desktop to open the current-offer page; the answer or the time-out goes to feedback.
    void openOffer();
    // The link sheet while it is shown.
    ContentPublicationEditor* publicationEditor() const { return m_linkSheet; }

    // The open confirmation, while shown.
    QMessageBox* deleteConfirmation() const { return m_deleteBox; }
    QMessageBox* trashConfirmation() const { return m_trashBox; }
    QToolButton* deleteButton() const { return m_delete; }
    // The place of the platform versions and posting records.
    QWidget* platformsCard() const { return m_platforms; }
    QTimer* todayTimer() const { return m_todayTimer; }

    // Draws the current state now rather than on the next turn of the event loop.
    void refreshNow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void presentConfirmations();
    QWidget* mediaSection(QWidget* parent);
    QWidget* publishing(QWidget* parent);
    void addOfferBlock(QVBoxLayout* column, QWidget* parent);
    QWidget* versionBlock(ContentDestination destination, QWidget* parent);
    QWidget* banner(const QString& symbol, const QString& text, QPushButton* action, QWidget* parent);
    void reveal(const QList<QUrl>& files);
    ContentPublishing::Seams publishingSeams() const;

    std::shared_ptr<ContentPostDetailState> m_state;
    Setup m_setup;
    CoalescedRefresh m_refresh;
    QTimer* m_todayTimer = nullptr;
    QToolButton* m_delete = nullptr;
    QWidget* m_platforms = nullptr;
    QPointer<QMessageBox> m_deleteBox;
    QPointer<QMessageBox> m_trashBox;
    QPointer<ContentPostLaunchpad> m_launchpad;
    QPointer<ContentPublicationEditor> m_linkSheet;
    QSet<QString> m_detailsExpanded; // the platforms whose published post details are open
    bool m_mediaExpanded = false;
    bool m_notesExpanded = false;
};
