// Reading, writing and copying a large project: 400 clips, 300 audio clips and 2,000 timed
// captions with a variant each. Parsing the same text into a JSON tree is the reference; reading
// the project from the text should cost a small multiple of it.

#include "model/VideoDesign.h"

#include <benchmark/benchmark.h>

namespace {

const VideoDesign& largeProject()
{
    static const VideoDesign design = [] {
        SequentialUuidSource uuids;
        VideoDesign project;
        VideoMediaReference media;
        media.path = QStringLiteral("/Volumes/Footage/interview-take-04.mov");
        media.bookmark = QByteArray(96, 'b');
        for (int i = 0; i < 400; ++i) {
            VideoClip clip(media, 12, uuids);
            clip.position = i * 12.0;
            clip.frames.insert(QStringLiteral("1080x1920-30-High-h264"), VideoFraming{});
            project.clips.append(clip);
        }
        for (int i = 0; i < 300; ++i)
            project.audio.append(VideoAudioClip(media, 12, VideoAudioRole::music, i * 12.0, uuids));
        for (int i = 0; i < 2000; ++i) {
            VideoTitle title;
            title.id = uuids.make();
            title.text = QStringLiteral("these are four words");
            title.start = i * 2.0;
            title.end = i * 2.0 + 1.5;
            title.isCaption = true;
            title.captionSourceID = project.clips[i / 5].id;
            title.captionStyle = CaptionStyle::highlight;
            title.captionWords = QList<CaptionWord>{{"these", 0, 0.25}, {"are", 0.25, 0.5}, {"four", 0.5, 0.75}, {"words", 0.75, 1}};
            title.layouts.insert(QStringLiteral("shared"), VideoTextLayout{});
            VideoTitle variant = title;
            variant.color = QStringLiteral("FFCC00");
            title.variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), variant}};
            project.titles.append(title);
        }
        return project;
    }();
    return design;
}

const QByteArray& largeProjectText()
{
    static const QByteArray text = StoredJson::encode(largeProject());
    return text;
}

void ParseOnlyReference(benchmark::State& state)
{
    const QByteArray& text = largeProjectText();
    for (auto _ : state)
        benchmark::DoNotOptimize(StoredJson::parse(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(ParseOnlyReference)->Unit(benchmark::kMillisecond);

void ReadProject(benchmark::State& state)
{
    const QByteArray& text = largeProjectText();
    for (auto _ : state)
        benchmark::DoNotOptimize(StoredJson::decode<VideoDesign>(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(ReadProject)->Unit(benchmark::kMillisecond);

void WriteProject(benchmark::State& state)
{
    const VideoDesign& design = largeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(StoredJson::encode(design));
}
BENCHMARK(WriteProject)->Unit(benchmark::kMillisecond);

// A copy for background work followed by one edit: only the edited list is duplicated.
void CopyAndEditOneTitle(benchmark::State& state)
{
    const VideoDesign& design = largeProject();
    for (auto _ : state) {
        VideoDesign copy = design;
        copy.titles[0].text = QStringLiteral("edited");
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyAndEditOneTitle)->Unit(benchmark::kMicrosecond);

void Duration(benchmark::State& state)
{
    const VideoDesign& design = largeProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(design.duration());
}
BENCHMARK(Duration)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
