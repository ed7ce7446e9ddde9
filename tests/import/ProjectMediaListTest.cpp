/*
 * Checks which rows a design yields and in what order: clips first, in design order, then the
 * audio that is not linked to a clip, and none at all for an empty design.
 */
#include "import/ProjectMediaList.h"

#include "model/VideoAudioClip.h"
#include "model/VideoClip.h"

#include <gtest/gtest.h>

namespace {

VideoMediaReference reference(const QString& path)
{
    VideoMediaReference made;
    made.path = path;
    return made;
}

TEST(ProjectMediaList, ListsVideoClipsThenAudioClipsThatBelongToNoVideoClip)
{
    VideoDesign design;
    VideoClip first(reference("/media/a.mov"), 2);
    VideoClip second(reference("/media/b.mov"), 2);
    VideoAudioClip own(reference("/media/b.mov"), 2, VideoAudioRole::source, 2);
    // The sound and the second clip point at each other, so the sound drops out: two clips and two
    // sounds give three rows.
    own.companionVideoID = second.id;
    second.companionAudioID = own.id;
    VideoAudioClip song(reference("/media/song.wav"), 5, VideoAudioRole::music, 0);
    design.audio = {song, own};
    design.clips = {first, second};

    const QList<ProjectMediaList::Row> expected{
        {first.id, false, first.source}, {second.id, false, second.source}, {song.id, true, song.source}};
    EXPECT_EQ(ProjectMediaList::rows(design), expected);
    EXPECT_TRUE(ProjectMediaList::rows(VideoDesign{}).isEmpty());
}

} // namespace
