/*
 * Declares a dialog built around one CreatorExportReviewState, which holds the state, while the
 * dialog keeps the widgets that show it. The caller passes the project, the folder and a callback
 * for each way out of the sheet. Accessors then hand out the state and the single controls as
 * plain pointers, without passing ownership.
 */
#pragma once

#include "base/EditorBinding.h"
#include "editor/CreatorExportReviewState.h"

#include <QDialog>

#include <functional>
#include <optional>

class CreatorOutputSettings;
class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
class VideoExportReviewThumbnail;

// The sheet shown before an export: one row per output with its status against the last export,
// the choice between updating and saving a new version, output settings on a working copy, and
// the actions that receive that copy. The buttons of absent actions do not exist.
class CreatorExportReview : public QDialog {
    Q_OBJECT
public:
    using DesignAction = std::function<void(const VideoDesign&)>;

    // The check comes after the parent, so a caller that replaces the default decision function
    // has to pass the parent too. An empty DesignAction counts as an absent action.
    CreatorExportReview(VideoDesign project, QString directory, EditorBinding<bool> saveNewVersion,
                        std::function<void()> onCancel, DesignAction onExportAndPost, DesignAction onExportLinked,
                        DesignAction onExportPlanned, std::optional<QString> linkedPostTitle, DesignAction onExport,
                        QWidget* parent = nullptr,
                        CreatorExportReviewState::DecisionCheck check = VideoExportVersions::decisions);
    ~CreatorExportReview() override;

    CreatorExportReviewState& state() { return *m_state; }

    QAbstractButton* updateChoice() const { return m_update; }
    QAbstractButton* newVersionChoice() const { return m_newVersion; }
    QAbstractButton* changeSettingsToggle() const { return m_changeSettings; }
    // Can be null, as a button exists only when its action was given; test the pointer before
    // using it.
    QPushButton* linkedButton() const { return m_linked; }
    QPushButton* plannedButton() const { return m_planned; }
    QPushButton* createPostButton() const { return m_createPost; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* exportButton() const { return m_export; }
    QList<CreatorOutputSettings*> outputSettings() const { return m_outputSettings; }

    // Escape and the window's close button both end up in QDialog::reject(), so this override also
    // covers leaving the sheet without pressing Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Holds bare pointers, so copying a RowView gives a second handle on the same labels, not new
    // ones.
    struct RowView {
        QString id;
        VideoExportReviewThumbnail* thumbnail = nullptr;
        QLabel* caption = nullptr;
        QLabel* destinations = nullptr;
        QLabel* status = nullptr;
        QLabel* format = nullptr;
        QLabel* summary = nullptr;
    };

    QPushButton* addButton(const QString& text, const DesignAction& action);
    RowView makeRow();
    void render();

    CreatorExportReviewState* m_state = nullptr;
    std::function<void()> m_onCancel;
    // No value and an empty title are different states here.
    std::optional<QString> m_linkedPostTitle;
    QAbstractButton* m_update = nullptr;
    QAbstractButton* m_newVersion = nullptr;
    QLabel* m_explanation = nullptr;
    QLabel* m_error = nullptr;
    QVBoxLayout* m_rowColumn = nullptr;
    QList<RowView> m_rows;
    QLabel* m_summary = nullptr;
    QVBoxLayout* m_notes = nullptr;
    QAbstractButton* m_changeSettings = nullptr;
    QList<CreatorOutputSettings*> m_outputSettings;
    QPushButton* m_linked = nullptr;
    QPushButton* m_planned = nullptr;
    QPushButton* m_createPost = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_export = nullptr;
};
