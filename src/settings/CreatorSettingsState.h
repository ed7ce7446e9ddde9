#pragma once

#include "base/SectionHelpSetting.h"
#include "settings/CreatorTimelineSettingsContext.h"
#include "model/VideoDesign.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// What the editor settings window shows and changes: the editor preferences in the standard user
// defaults, and, while an editor has lent its project to the timeline context, that project's
// timeline, playback detail and outputs. Main thread only.
class CreatorSettingsState final : public QObject {
    Q_OBJECT
public:
    // Editor preferences and their values while never written.
    static inline const QString sectionHelpKey = SectionHelpSetting::key;
    static inline const QString safeAreasKey = QStringLiteral("creator.safeAreas");
    static inline const QString timelineThumbnailsKey = QStringLiteral("creator.timelineThumbnails");
    static inline const QString timelineShortEdgeKey = QStringLiteral("creator.timelineShortEdge");
    static inline const QString timelineFPSKey = QStringLiteral("creator.timelineFPS");
    static constexpr bool sectionHelpDefault = SectionHelpSetting::defaultValue;
    static constexpr bool safeAreasDefault = false;
    static constexpr bool timelineThumbnailsDefault = true;
    static constexpr int timelineShortEdgeDefault = 1080;
    static constexpr int timelineFPSDefault = 30;
    static constexpr int previewQualityDefault = 540;
    // The preview short edges offered for new projects and for the open one.
    static constexpr std::array<int, 3> previewShortEdges{360, 540, 720};

    explicit CreatorSettingsState(CreatorTimelineSettingsContext& timeline = CreatorTimelineSettingsContext::shared(),
                                  QObject* parent = nullptr);

    // A stored Boolean or integer preference, else the fallback while the key is absent. Integers
    // are given as stored, so a value outside the offered choices matches none of them.
    static bool flag(const QString& key, bool fallback);
    static int number(const QString& key, int fallback);
    // Writes the preference to the standard user defaults.
    static void setFlag(const QString& key, bool value);
    static void setNumber(const QString& key, int value);

    static bool sectionHelp() { return flag(sectionHelpKey, sectionHelpDefault); }
    static bool safeAreas() { return flag(safeAreasKey, safeAreasDefault); }

    // The open editor's project; empty while no editor is attached.
    std::optional<VideoDesign> project() const;
    const EditorBinding<VideoDesign>& projectBinding() const { return m_timeline.project(); }
    // A stable identity of the attached editor, to tell one lent project from the next.
    std::optional<QUuid> owner() const { return m_timeline.owner(); }
    // Each writes a changed copy of the attached project through the context; without one they do
    // nothing. The timeline keeps its other value; the model ignores sizes and rates it refuses.
    void chooseTimelineShortEdge(int shortEdge);
    void chooseTimelineFPS(int fps);
    void choosePlaybackDetail(int previewShortEdge);

    // One line per output, in the order of the design's profiles: "9:16 · 1080 × 1920 · 30 fps".
    static QStringList outputLines(const VideoDesign& design);
    // The compatibility notes of this build: a headline, then five lines.
    static QStringList compatibilityLines();

signals:
    // A user default under "creator." was written or removed.
    void preferenceChanged(const QString& key);
    // An editor attached, refreshed or detached.
    void timelineChanged();

private:
    void write(const std::function<void(VideoDesign&)>& change);

    CreatorTimelineSettingsContext& m_timeline;
};
