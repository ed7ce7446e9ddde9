/*
 * Builds small, repeatable motion data and compares motion results within a tight tolerance. The
 * builders return plain values, and none of them adds an item to a project: a test puts the
 * titles, graphics and clips it needs into the design itself. Ids come from small numbers, so a
 * test can name the same item again without storing its id. The two checks work together, with the
 * key list check handing each pair of keys to the pose check.
 */
#pragma once

// Small projects for the movement tests: outputs, titles, graphics and clips with framing keys.

#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace motiontest {

using D = VideoDestination;
using Item = CreatorMotionItem;
using Keys = QList<TitleMotionKeyframe>;

// TikTok, Instagram Reels and YouTube Shorts share this output; YouTube has the landscape one.
inline const QString portraitID = QStringLiteral("1080x1920-30-High-h264");
inline const QString landscapeID = QStringLiteral("1920x1080-30-High-h264");

inline VideoDesign project(QList<D> destinations = {D::tikTok, D::youtube})
{
    VideoDesign design;
    design.timelineShortEdge = 1080;
    design.timelineFPS = 30;
    design.destinations = std::move(destinations);
    return design;
}

// The number fills the first field and the rest stay zero, so equal numbers give equal ids, also
// across titles, graphics and clips. Zero gives the null id, so number items from 1 where a real
// id matters.
inline QUuid idNumber(quint32 n)
{
    return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

inline TitleMotionKeyframe key(double fraction, double x, double y = 0, double scale = 1, double rotation = 0)
{
    return {fraction, x, y, scale, rotation};
}

// A still path at the pose.
inline Keys still(double x, double y = 0, double scale = 1, double rotation = 0)
{
    return {key(0, x, y, scale, rotation), key(1, x, y, scale, rotation)};
}

// Without a path, motionPath stays unset, which is distinct from a path that holds an empty list.
inline VideoTitle title(quint32 n, double start = 0, double end = 4, std::optional<Keys> path = std::nullopt)
{
    VideoTitle made;
    made.id = idNumber(n);
    made.text = QStringLiteral("title %1").arg(n);
    made.font = QStringLiteral("Georgia");
    made.start = start;
    made.end = end;
    made.motionPath = std::move(path);
    return made;
}

inline VideoGraphic graphic(quint32 n, double start = 0, double end = 4, std::optional<Keys> path = std::nullopt)
{
    VideoGraphic made;
    made.id = idNumber(n);
    made.kind = VideoGraphicKind::rectangle;
    made.start = start;
    made.end = end;
    made.motionPath = std::move(path);
    return made;
}

inline VideoClip clip(quint32 n, double position, double inPoint, double outPoint)
{
    VideoClip made;
    made.id = idNumber(n);
    made.source.path = QStringLiteral("/media/take.mov");
    made.position = position;
    made.inPoint = inPoint;
    made.outPoint = outPoint;
    made.sourceDuration = 20;
    return made;
}

// The 7 in the second id field keeps framing key n apart from the title, graphic or clip n.
inline ReframeKeyframe frameKey(quint32 n, double time, double panX = 0, double zoom = 1, bool hold = false)
{
    ReframeKeyframe made;
    made.id = QUuid(n, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    made.time = time;
    made.x = 0.5;
    made.y = 0.5;
    made.zoom = zoom;
    made.hold = hold;
    made.panX = panX;
    made.panY = 0;
    made.rotation = 0;
    return made;
}

// A framing that follows the keys.
inline VideoFraming following(QList<ReframeKeyframe> keys, double zoom = 1)
{
    VideoFraming framing;
    framing.zoom = zoom;
    framing.reframeKeys = std::move(keys);
    framing.reframeEnabled = true;
    return framing;
}

inline void expectPose(const CreatorMotionPose& actual, const CreatorMotionPose& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.scale, expected.scale, 1e-12);
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-12);
}

// The size check comes first because the loop indexes both lists by the actual size. A mismatch
// leaves just this function, and the calling test runs on.
inline void expectKeys(const Keys& actual, const Keys& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].fraction, expected[i].fraction, 1e-12) << i;
        expectPose(CreatorMotionPose(actual[i]), CreatorMotionPose(expected[i]));
    }
}

} // namespace motiontest
