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

// A captioned project for the per-frame overlay queries: `count` one-word captions in the highlight
// style, tied to 100 clips, each with a variant for YouTube, on explicit title tracks, with one
// lane hidden so that every step of visibleTitles runs.
VideoDesign captionedProject(int count)
{
    SequentialUuidSource uuids;
    VideoDesign project;
    project.timelineShortEdge = 1080;
    project.timelineFPS = 30;
    project.destinations.append(VideoDestination::youtube);
    VideoMediaReference media;
    media.path = QStringLiteral("/Volumes/Footage/interview-take-04.mov");
    const double clipLength = count * 0.5 / 100 + 1;
    for (int i = 0; i < 100; ++i) {
        VideoClip clip(media, clipLength, uuids);
        clip.position = i * clipLength;
        project.clips.append(clip);
    }
    VideoProjectStyle style;
    style.animation = CaptionStyle::highlight;
    project.projectStyles.insert(QStringLiteral("TikTok"), style);
    const QUuid sequence = uuids.make();
    for (int i = 0; i < count; ++i) {
        VideoTitle title;
        title.id = uuids.make();
        title.text = QStringLiteral("word%1").arg(i);
        title.start = i * 0.5;
        title.end = i * 0.5 + 0.6; // overlaps the next one: two lanes
        title.isCaption = true;
        title.captionSourceID = project.clips[i * 100 / count].id;
        title.captionSequenceID = sequence;
        title.captionStyle = CaptionStyle::highlight;
        title.captionWords = QList<CaptionWord>{{title.text, 0, 1}};
        VideoTitle variant = title;
        variant.color = QStringLiteral("FFCC00");
        title.variants = QMap<QString, VideoTitle>{{QStringLiteral("YouTube"), variant}};
        project.titles.append(title);
    }
    project.materializeTitleTracks();
    project.hiddenOverlayTracks = {QStringLiteral("no such lane")};
    return project;
}

// What one output shows, computed afresh: the lane layout, filtering, styling, source timing and
// highlight phrases over all captions. A scalar edit before each call makes every call a new
// project value. Grows as n log n (the sort of the lane layout).
void VisibleTitlesAfterAnEdit(benchmark::State& state)
{
    VideoDesign design = captionedProject(int(state.range(0)));
    const QString output = QStringLiteral("1080x1920-30-High-h264");
    double gain = 1;
    for (auto _ : state) {
        design.masterGain = gain++;
        benchmark::DoNotOptimize(design.visibleTitles(output));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(VisibleTitlesAfterAnEdit)->RangeMultiplier(4)->Range(250, 16000)->Unit(benchmark::kMicrosecond)->Complexity();

// Every frame of a preview or export asks again for the same project value and gets the answer
// of the first call.
void VisibleTitlesEveryFrame(benchmark::State& state)
{
    const VideoDesign design = captionedProject(int(state.range(0)));
    const QString output = QStringLiteral("1080x1920-30-High-h264");
    for (auto _ : state)
        benchmark::DoNotOptimize(design.visibleTitles(output));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(VisibleTitlesEveryFrame)->RangeMultiplier(4)->Range(250, 16000)->Unit(benchmark::kMicrosecond)->Complexity();

// The least any answer costs: every caption resolved for the output once.
void ResolveEveryCaption(benchmark::State& state)
{
    const VideoDesign design = captionedProject(int(state.range(0)));
    for (auto _ : state) {
        QList<VideoTitle> resolved;
        resolved.reserve(design.titles.size());
        for (const VideoTitle& title : design.titles)
            resolved.append(title.resolved(VideoDestination::tikTok));
        benchmark::DoNotOptimize(resolved);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ResolveEveryCaption)->RangeMultiplier(4)->Range(250, 16000)->Unit(benchmark::kMicrosecond)->Complexity();

void TitleTimelineLanes(benchmark::State& state)
{
    const VideoDesign design = captionedProject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(design.titleTimelineLanes(std::nullopt));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TitleTimelineLanes)->RangeMultiplier(4)->Range(250, 16000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
