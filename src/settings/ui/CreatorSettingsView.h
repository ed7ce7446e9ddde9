#pragma once

#include "settings/CreatorSettingsState.h"
#include "assets/CreatorFontCategory.h"

#include <QList>
#include <QPair>
#include <QScrollArea>
#include <QUuid>

#include <functional>
#include <optional>

class CreatorOutputSettings;
class DisclosureGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The editor settings: preferences kept in the standard user defaults and, while an editor has lent
// its project to the timeline context, that project's timeline, playback detail and outputs. Made
// without `onDone` it is the settings window's content; with it, a sheet's content with "Done".
class CreatorSettingsView final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{550, 680};

    explicit CreatorSettingsView(QWidget* parent = nullptr);
    explicit CreatorSettingsView(std::function<void()> onDone, QWidget* parent = nullptr);

    // A window-modal sheet over the window of `over` holding the view; "Done" closes it. The sheet
    // frees itself when closed.
    static QDialog* presentSheet(QWidget* over);

    CreatorSettingsState& state() { return m_state; }
    QString sampleFont() const { return m_sampleFont; }

    // Controls, for the views that embed this one and for tests.
    QPushButton* doneButton() const { return m_done; }
    QCheckBox* thumbnailsToggle() const { return m_thumbnails; }
    QCheckBox* sectionHelpToggle() const { return m_sectionHelp; }
    QCheckBox* safeAreasToggle() const { return m_safeAreas; }
    QCheckBox* fontToggle(CreatorFontCategory category) const;
    QComboBox* newResolutionPicker() const { return m_newResolution; }
    QComboBox* newRatePicker() const { return m_newRate; }
    QComboBox* previewQualityPicker() const { return m_previewQuality; }
    QPushButton* fontLibraryButton() const { return m_fontLibrary; }
    QPushButton* importSettingsButton() const { return m_importSettings; }
    DisclosureGroup* newProjectGroup() const { return m_newProject; }
    DisclosureGroup* compatibilityGroup() const { return m_compatibility; }
    // The current-timeline group; null while no editor is attached.
    QWidget* timelineGroup() const { return m_timeline; }
    QComboBox* timelineResolutionPicker() const { return m_timelineResolution; }
    QComboBox* timelineRatePicker() const { return m_timelineRate; }
    QComboBox* playbackDetailPicker() const { return m_playbackDetail; }
    DisclosureGroup* advancedGroup() const { return m_advanced; }
    QStringList outputLines() const;
    QList<CreatorOutputSettings*> outputSettings() const { return m_outputs; }

private:
    void build();
    QWidget* buildHeader();
    void buildTimelineGroup();
    void reloadPreferences();
    void reloadTimeline();

    CreatorSettingsState m_state;
    std::function<void()> m_onDone;
    QString m_sampleFont = QStringLiteral("Anton-Regular");

    QVBoxLayout* m_column = nullptr;
    QPushButton* m_done = nullptr;
    QCheckBox* m_thumbnails = nullptr;
    QCheckBox* m_sectionHelp = nullptr;
    QCheckBox* m_safeAreas = nullptr;
    QList<QPair<CreatorFontCategory, QCheckBox*>> m_fonts;
    QComboBox* m_newResolution = nullptr;
    QComboBox* m_newRate = nullptr;
    QComboBox* m_previewQuality = nullptr;
    QPushButton* m_fontLibrary = nullptr;
    QPushButton* m_importSettings = nullptr;
    DisclosureGroup* m_newProject = nullptr;
    DisclosureGroup* m_compatibility = nullptr;

    QWidget* m_timeline = nullptr;
    std::optional<QUuid> m_timelineOwner;
    QComboBox* m_timelineResolution = nullptr;
    QComboBox* m_timelineRate = nullptr;
    QComboBox* m_playbackDetail = nullptr;
    QVBoxLayout* m_outputLines = nullptr;
    DisclosureGroup* m_advanced = nullptr;
    QVBoxLayout* m_outputColumn = nullptr;
    QList<CreatorOutputSettings*> m_outputs;
};
