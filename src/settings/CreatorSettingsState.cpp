/*
 * Connects settings controls to two stores: app-wide preferences in UserDefaults and the open
 * project's design behind the timeline's binding. Preferences are read and written directly by
 * key, while design changes all pass through write, which edits a copy and sets it back. Changes
 * in either store are passed on as signals, so a page can read the values again. The remaining
 * methods turn a design or the system's details into lines of text.
 */
#include "settings/CreatorSettingsState.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <QSysInfo>

#include <algorithm>

CreatorSettingsState::CreatorSettingsState(CreatorTimelineSettingsContext& timeline, QObject* parent)
    : QObject(parent), m_timeline(timeline)
{
    // The notifier is shared by the whole app, so keys without the "creator." prefix are dropped
    // here. Preferences that should reach listeners of this class need that prefix.
    connect(&UserDefaultsNotifier::shared(), &UserDefaultsNotifier::changed, this, [this](const QString& key) {
        if (key.startsWith(QLatin1String("creator.")))
            emit preferenceChanged(key);
    });
    connect(&m_timeline, &CreatorTimelineSettingsContext::revisionChanged, this,
            &CreatorSettingsState::timelineChanged);
}

bool CreatorSettingsState::flag(const QString& key, bool fallback)
{
    return UserDefaults::standard().boolValue(key, fallback);
}

// Checks that the key exists instead of judging by the value, so a stored 0 is returned as 0 and
// not replaced by the fallback.
int CreatorSettingsState::number(const QString& key, int fallback)
{
    const UserDefaults& defaults = UserDefaults::standard();
    return defaults.contains(key) ? int(defaults.integer(key)) : fallback;
}

void CreatorSettingsState::setFlag(const QString& key, bool value)
{
    UserDefaults::standard().setValue(key, value);
}

void CreatorSettingsState::setNumber(const QString& key, int value)
{
    UserDefaults::standard().setValue(key, value);
}

// Gives a copy, so changing the result does not alter the project; changes belong in write. Empty
// when the timeline has no project binding.
std::optional<VideoDesign> CreatorSettingsState::project() const
{
    if (!m_timeline.project())
        return std::nullopt;
    return m_timeline.project().get();
}

// Does nothing without a project. Otherwise the change runs at once on a copy, and the binding
// receives one finished design rather than a series of partial edits.
void CreatorSettingsState::write(const std::function<void(VideoDesign&)>& change)
{
    const EditorBinding<VideoDesign>& binding = m_timeline.project();
    if (!binding)
        return;
    VideoDesign copy = binding.get();
    change(copy);
    binding.set(copy);
}

// Short edge and frame rate are set together, so the one not chosen is passed on from the current
// design. Choosing 720 in a 30 fps project calls setTimelineSettings(720, 30).
void CreatorSettingsState::chooseTimelineShortEdge(int shortEdge)
{
    write([shortEdge](VideoDesign& design) { design.setTimelineSettings(shortEdge, design.timelineFPS); });
}

void CreatorSettingsState::chooseTimelineFPS(int fps)
{
    write([fps](VideoDesign& design) { design.setTimelineSettings(design.timelineShortEdge, fps); });
}

// A value outside previewShortEdges is ignored before write is reached, so the design is not set
// again.
void CreatorSettingsState::choosePlaybackDetail(int previewShortEdge)
{
    if (std::find(previewShortEdges.begin(), previewShortEdges.end(), previewShortEdge) == previewShortEdges.end())
        return;
    write([previewShortEdge](VideoDesign& design) { design.previewShortEdge = previewShortEdge; });
}

// One line per profile, in the design's order. A 1080 by 1920 profile at 30 fps ends in "1080 ×
// 1920 · 30 fps", after its aspect.
QStringList CreatorSettingsState::outputLines(const VideoDesign& design)
{
    QStringList lines;
    for (const VideoOutputProfile& profile : design.profiles()) {
        const VideoProfileSettings& settings = profile.settings;
        lines.append(QStringLiteral("%1 · %2 × %3 · %4 fps")
                         .arg(rawValue(settings.aspect))
                         .arg(settings.width())
                         .arg(settings.height())
                         .arg(settings.fps));
    }
    return lines;
}

// The architecture is the one Qt was built for, which can differ from the machine's own, while the
// system name is looked up at run time.
QStringList CreatorSettingsState::compatibilityLines()
{
    return {
        QStringLiteral("This build: Linux on ") + QSysInfo::buildCpuArchitecture(),
        QStringLiteral("System: ") + QSysInfo::prettyProductName(),
        QStringLiteral("Minimum hardware requirements are still being measured; this is not a guarantee for every "
                       "computer or footage format."),
        QStringLiteral("Person cutout runs locally on this computer. Performance and edge quality depend on the "
                       "footage and computer."),
        QStringLiteral("Windows: not yet available. Windows playback, effects and hardware requirements need a "
                       "separate implementation and testing."),
        QStringLiteral("Local automatic captions use the on-device English speech model; footage stays local. "
                       "Caption styles include Clean, Word Pop, Word Highlight, Word Shake and Word Rise. Imported "
                       "or manually edited words can use estimated timing that you can adjust."),
    };
}
