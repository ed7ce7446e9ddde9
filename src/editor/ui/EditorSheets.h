#pragma once

#include "editor/VideoTimelineEditorSession.h"

#include "base/EditorBinding.h"

#include "inspector/ui/EditorPanel.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The contents other areas give the editor's sheets and panels; each may be empty (an empty area).
struct EditorSheetContents {
    struct HookSheet {
        CreatorHookRequest request;
        VideoDesign design; // a copy: the sheet never writes the project itself
        std::optional<QString> profileID;
        double position = 0;
        QString directory;
        QString projectName;
        // Throws VideoEditorError with the sentence to show; returning means the hook was applied.
        std::function<void(const CreatorHookResult&)> apply;
    };
    std::function<QWidget*(const HookSheet&, QWidget* parent)> hookSheet;
    std::function<QWidget*(std::function<void()> onChoose, std::function<void()> onClose, QWidget* parent)>
        importGuide;
    // The content outlives many outputs: `profileID` gives the edited output at each call;
    // `dismiss` hides the panel.
    std::function<QWidget*(EditorBinding<VideoDesign> design, std::function<std::optional<QString>()> profileID,
                           std::function<QCoro::Task<QImage>()> loadFrame, std::function<void()> dismiss,
                           QWidget* parent)>
        projectStyleEditor;
    std::function<QWidget*(EditorBinding<REDRawSettings> settings, QWidget* parent)> rawSettingsEditor;
};

// The raw controls of the clip the session's raw panel names: a header with "Done", the source file
// name and the raw settings editor. Empty while the clip does not exist.
class REDRawControlsView final : public EditorPanelContent {
    Q_OBJECT
public:
    REDRawControlsView(VideoTimelineEditorSession& session, const EditorSheetContents& contents,
                       QWidget* parent = nullptr);

    // Null while empty.
    QPushButton* doneButton() const { return m_done; }
    QLabel* fileNameLabel() const { return m_fileName; }
    void refresh() override { rebuild(); }

private:
    void rebuild();

    VideoTimelineEditorSession& m_session;
    const EditorSheetContents& m_contents;
    QWidget* m_stack = nullptr;
    QPushButton* m_done = nullptr;
    QLabel* m_fileName = nullptr;
    std::optional<QUuid> m_shownClip;
};

// Shows the editor's hook sheet, settings sheet, phone import guide, timeline style panel and raw
// controls panel over `host` while the session's state asks for them, and writes the state back
// when the user closes one. The two panels hide when their flag clears and keep their content.
class EditorSheets final : public QObject {
    Q_OBJECT
public:
    EditorSheets(VideoTimelineEditorSession& session, QWidget* host, EditorSheetContents contents = {});
    ~EditorSheets() override;

    // A window-modal sheet over `host` around `content`, not yet shown.
    static QDialog* sheet(QWidget* content, QWidget* host);

    QDialog* hookSheet() const { return m_hook; }
    QDialog* settingsSheet() const { return m_settings; }
    QDialog* importGuide() const { return m_guide; }
    EditorPanel& projectStylePanel() const { return *m_style; }
    EditorPanel& rawControlsPanel() const { return *m_raw; }

private:
    void sync();
    QDialog* makeSheet(QWidget* content);

    VideoTimelineEditorSession& m_session;
    QPointer<QWidget> m_host;
    EditorSheetContents m_contents;
    QPointer<QDialog> m_hook;
    std::optional<QUuid> m_hookRequestID;
    QPointer<QDialog> m_settings;
    QPointer<QDialog> m_guide;
    QPointer<EditorPanel> m_style;
    QPointer<EditorPanel> m_raw;
};
