#pragma once

#include "planner/ui/ContentPostStart.h"
#include "planner/ui/PostDraftEditor.h"

#include "library/CreationActions.h"

#include "planner/ContentDestination.h"
#include "planner/ContentPost.h"

#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <memory>

class ContentPostEditorState;

class ContentStore;
class ContentTextEditor;
class CreationStore;
class FileDialogs;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;

class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The sheet in which the artist writes one post draft: title, plan, day, format, platforms, shared
// and per-platform captions, notes, the offer flag and the media references. Works on a private
// copy until "Save draft"; window-modal, 680×710. Escape runs Cancel, Ctrl+S "Save draft", and
// closing the window does nothing. In export mode the media section gives way to the export's
// status until the host hands over the prepared media.
class ContentPostEditor final : public PostDraftEditor {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 680;
    static constexpr int sheetHeight = 710;
    static QString discardTitle() { return QStringLiteral("Discard these draft changes?"); }

    ContentPostEditor(ContentStore& store, CreationStore& creations, const ContentPost& post, bool exportingCreation,
                      std::function<void(const ContentPost&)> onSave, QWidget* parent = nullptr);
    ~ContentPostEditor() override;

    void setPreparedMedia(const std::optional<ContentPost>& prepared) override;
    void setExportStatus(const std::optional<QString>& status) override;
    // What the new-post chooser that "Choose media…" opens may ask of the workspace, and its file
    // panels. Without them the chooser's create and continue do nothing and attach picks nothing.
    void setChooserSupport(CreationActions actions, std::shared_ptr<FileDialogs> fileDialogs);

    // One row of the media section.
    struct MediaRow {
        QWidget* row = nullptr;
        QWidget* symbol = nullptr; // draws "doc" or "exclamationmark.triangle", checked on every paint
        QLabel* name = nullptr;
        QToolButton* earlier = nullptr;
        QToolButton* later = nullptr;
        QToolButton* remove = nullptr;
    };
    // The caption block and video picker of one platform.
    struct PlatformParts {
        QCheckBox* follows = nullptr;
        ContentTextEditor* caption = nullptr;
        QWidget* captionBlock = nullptr;
        QWidget* videoRow = nullptr;
        QComboBox* video = nullptr;
    };

    ContentPostEditorState& state() const { return *m_state; }
    QLabel* headingLabel() const { return m_heading; }
    QScrollArea* form() const { return m_scroll; }
    QWidget* exportStatusRow() const { return m_exportRow; }
    QLabel* exportStatusLabel() const { return m_exportText; }
    QLabel* exportStatusSymbol() const { return m_exportSymbol; }
    QFrame* mediaSection() const { return m_media; }
    QPushButton* mediaButton() const { return m_mediaButton; }
    QLabel* emptyMediaHint() const { return m_emptyHint; }
    const QList<MediaRow>& mediaRows() const { return m_rows; }
    QWidget* videoSection() const { return m_videoSection; }
    QLabel* titleHeading() const { return m_titleHeading; }
    QLineEdit* titleField() const { return m_title; }
    QComboBox* planPicker() const { return m_plan; }
    QDateEdit* dayPicker() const { return m_day; }
    QList<QPushButton*> formatButtons() const { return m_formats; }
    QCheckBox* platformBox(ContentDestination destination) const { return m_platforms.value(destination); }
    ContentTextEditor* captionEditor() const { return m_caption; }
    const PlatformParts& platform(ContentDestination destination) const { return m_parts.find(destination).value(); }
    ContentTextEditor* notesEditor() const { return m_notes; }
    QCheckBox* offerToggle() const { return m_offer; }
    QLabel* offerNote() const { return m_offerNote; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }
    QMessageBox* discardQuestion() const { return m_question; }
    // The new-post chooser in media mode while it is open.
    ContentPostStart* mediaChooser() const { return m_chooser; }

    // Escape and the Cancel button: closes an unchanged draft, else asks first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildMediaSection(QWidget* parent);
    QWidget* buildPlatformSections(QWidget* parent, QVBoxLayout* form);
    void chooseMedia();
    void refresh();
    void refreshMediaRows();
    void refreshPlatforms();
    void refreshPlans();

    std::unique_ptr<ContentPostEditorState> m_state;
    CreationActions m_actions;
    std::shared_ptr<FileDialogs> m_fileDialogs;
    QPointer<ContentPostStart> m_chooser;
    QLabel* m_heading = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_exportRow = nullptr;
    QLabel* m_exportSymbol = nullptr;
    QLabel* m_exportText = nullptr;
    QFrame* m_media = nullptr;
    QPushButton* m_mediaButton = nullptr;
    QLabel* m_emptyHint = nullptr;
    QVBoxLayout* m_rowList = nullptr;
    QList<MediaRow> m_rows;
    QList<ContentAttachment> m_shownRows;
    QWidget* m_videoSection = nullptr;
    QVBoxLayout* m_videoList = nullptr;
    QLabel* m_titleHeading = nullptr;
    QLineEdit* m_title = nullptr;
    QComboBox* m_plan = nullptr;
    QDateEdit* m_day = nullptr;
    QList<QPushButton*> m_formats;
    QMap<ContentDestination, QCheckBox*> m_platforms;
    ContentTextEditor* m_caption = nullptr;
    QVBoxLayout* m_captionList = nullptr;
    QMap<ContentDestination, PlatformParts> m_parts;
    QList<ContentDestination> m_shownOrder;
    ContentTextEditor* m_notes = nullptr;
    QCheckBox* m_offer = nullptr;
    QLabel* m_offerNote = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPointer<QMessageBox> m_question;
};
