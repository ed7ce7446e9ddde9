#pragma once

#include "model/VideoDesign.h"
#include "model/VideoDestination.h"
#include "model/VideoOutputProfile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A render directory and a project without media planned for one vertical output.
class PlannerTest : public ::testing::Test {
protected:
    static inline const VideoProfileSettings vertical{VideoAspect::portrait, 1080, 30, VideoQuality::high};

    QTemporaryDir folder;
    QString root = QFileInfo(folder.path()).canonicalFilePath();
    VideoDesign design = projectWithOneTitle();
    VideoOutputProfile profile{vertical, {VideoDestination::tikTok}, std::nullopt, false};

    // No clips, audio clips or graphics; the one title keeps the project long enough to plan.
    static VideoDesign projectWithOneTitle()
    {
        VideoDesign result;
        result.clips.clear();
        result.audio.clear();
        result.graphics.clear();
        result.titles = {VideoTitle{}};
        result.titles[0].id = QUuid::createUuid();
        return result;
    }

    // A clip of the file without its own sound.
    VideoClip& addClip(const QString& path, double inPoint, double outPoint, double position, double speed = 1)
    {
        VideoClip clip;
        clip.id = QUuid::createUuid();
        clip.source.path = path;
        clip.sourceDuration = outPoint;
        clip.inPoint = inPoint;
        clip.outPoint = outPoint;
        clip.position = position;
        clip.speed = speed;
        clip.sourceAudioEnabled = false;
        design.clips.append(clip);
        return design.clips.last();
    }

    // An audio clip of the file without fades.
    VideoAudioClip& addAudioClip(const QString& path, VideoAudioRole role, double inPoint, double outPoint,
                                 double position)
    {
        VideoAudioClip clip;
        clip.id = QUuid::createUuid();
        clip.source.path = path;
        clip.sourceDuration = outPoint;
        clip.role = role;
        clip.inPoint = inPoint;
        clip.outPoint = outPoint;
        clip.position = position;
        clip.fadeIn = 0;
        clip.fadeOut = 0;
        design.audio.append(clip);
        return design.audio.last();
    }
};
