// A 1080-pixel-wide two-line 3D title, against a flat antialiased raster of the same title
// (QPainter text into an ARGB32 image) measured in the same run.

#include "effects/Creator3DTextRenderer.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const QString titleText = QStringLiteral("Vellumtide\nLive tonight");
const Geometry::Size titleSize{1080, 420};

const QString& family()
{
    static const QString name = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return name;
}

QImage flatTitle()
{
    QImage image(1080, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(family());
    font.setPixelSize(150);
    painter.setFont(font);
    painter.setPen(QColor(0xF4, 0xEE, 0xE2));
    painter.drawText(image.rect(), Qt::AlignCenter, titleText);
    return image;
}

// Seconds for one flat raster, the best of several.
double flatSeconds()
{
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        QImage image = flatTitle();
        benchmark::DoNotOptimize(image.constBits());
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <typename F>
void measure(benchmark::State& state, F work)
{
    const double flat = flatSeconds();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto result = work();
        benchmark::DoNotOptimize(result);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_flat"] = total / static_cast<double>(state.iterations()) / flat;
}

void FlatTitle(benchmark::State& state)
{
    measure(state, [] { return flatTitle(); });
}

// Every frame a new orientation: the mesh is reused, the image is drawn anew.
void Title3DNewAngle(benchmark::State& state)
{
    int frame = 0;
    measure(state, [&frame] {
        Creator3DTextConfiguration c;
        c.yaw = -30 + (frame++ % 600) * 0.1;
        return Creator3DTextRenderer::render(titleText, family(), c, titleSize);
    });
}

// Caches emptied before every frame: glyph outlines, extrusion, triangulation and drawing.
void Title3DCold(benchmark::State& state)
{
    measure(state, [] {
        Creator3DTextRenderer::clearCaches();
        return Creator3DTextRenderer::render(titleText, family(), {}, titleSize);
    });
}

// The same request again: one cache lookup.
void Title3DCached(benchmark::State& state)
{
    measure(state, [] { return Creator3DTextRenderer::render(titleText, family(), {}, titleSize); });
}

} // namespace

BENCHMARK(FlatTitle)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Title3DNewAngle)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Title3DCold)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Title3DCached)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
