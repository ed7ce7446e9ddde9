/*
 * Keeps a process-wide copy of three view settings in step with the user defaults. The setters
 * write only to the defaults; the cached members follow when the notifier reports a key and reload
 * reads the values back. Height ratios are not cached but parsed from the defaults at each read.
 */
#include "timeline/TimelineViewSettings.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

TimelineViewSettings& TimelineViewSettings::shared()
{
    // Never deleted here, so no destructor runs at process exit while other statics are torn down.
    static TimelineViewSettings* settings = new TimelineViewSettings;
    return *settings;
}

TimelineViewSettings::TimelineViewSettings()
{
    // Loaded before connecting, so the first notification is compared with stored values and not
    // with the member defaults.
    reload();
    connect(&UserDefaultsNotifier::shared(), &UserDefaultsNotifier::changed, this, [this](const QString& key) {
        // An empty key counts as a possible change of every setting. A notification that leaves
        // all three values equal emits nothing.
        if ((key.isEmpty() || key == thumbnailsKey || key == trackHeightKey || key == trackHeaderWidthKey) && reload())
            emit changed();
    });
}

bool TimelineViewSettings::reload()
{
    const UserDefaults& defaults = UserDefaults::standard();
    const bool thumbnails = defaults.boolValue(thumbnailsKey, true);
    const double height = defaults.doubleValue(trackHeightKey, 76);
    const double width = defaults.doubleValue(trackHeaderWidthKey, 230);
    const bool different = thumbnails != m_showThumbnails || height != m_trackHeight || width != m_trackHeaderWidth;
    m_showThumbnails = thumbnails;
    m_trackHeight = height;
    m_trackHeaderWidth = width;
    return different;
}

void TimelineViewSettings::setShowThumbnails(bool show)
{
    UserDefaults::standard().setValue(thumbnailsKey, show);
}

void TimelineViewSettings::setTrackHeight(double height)
{
    UserDefaults::standard().setValue(trackHeightKey, height);
}

void TimelineViewSettings::setTrackHeaderWidth(double width)
{
    UserDefaults::standard().setValue(trackHeaderWidthKey, width);
}

QHash<QString, double> TimelineViewSettings::readHeightRatios()
{
    const QJsonDocument document = QJsonDocument::fromJson(UserDefaults::standard().data(trackHeightRatiosKey));
    if (!document.isObject())
        return {};
    QHash<QString, double> ratios;
    const QJsonObject object = document.object();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        // One entry that is not a number discards the whole object, so a caller never gets part of
        // the ratios.
        if (!entry.value().isDouble())
            return {};
        ratios.insert(entry.key(), entry.value().toDouble());
    }
    return ratios;
}

void TimelineViewSettings::writeHeightRatios(const QHash<QString, double>& ratios)
{
    QJsonObject object;
    for (auto entry = ratios.begin(); entry != ratios.end(); ++entry) {
        if (!std::isfinite(entry.value()))
            return;
        object.insert(entry.key(), entry.value());
    }
    UserDefaults::standard().setValue(trackHeightRatiosKey, QJsonDocument(object).toJson(QJsonDocument::Compact));
}
