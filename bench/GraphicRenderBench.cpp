// A ten-layer graphic rendered for export at each of the six canvas sizes, against a new image of
// the same size filled with the background colour, measured in the same run.

#include "graphics/GraphicRenderer.h"

#include "platform/scene3d/FontResolver.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Used by both design() and plainFill(), so the render and its reference start from the same
// colour.
const GraphicColor background = GraphicColor::fromHex(0x17102E);

const QList<GraphicFormat>& formats()
{
    static const QList<GraphicFormat> all = allCases<GraphicFormat>();
    return all;
}

// A 2400 × 1600 photograph-like JPEG and a 1200 × 1200 PNG with transparency.
const QTemporaryDir& pictures()
{
    // The lambda runs on the first call only. Later calls return the same folder, and its files
    // are removed when the static is destroyed at exit.
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        QImage photo(2400, 1600, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            // Format_RGB32 stores each pixel in 32 bits, which is what lets a scan line be written
            // as QRgb values.
            QRgb* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            // Red grows with x, green with y, and the XOR term adds fine detail that a smooth
            // gradient would lack. At x = 1200, y = 800 the pixel is (127, 127, 240): 1200 ^ 800
            // is 1936, times 7 is 13552, and its low byte is 240.
            for (int x = 0; x < photo.width(); ++x)
                row[x] = qRgb((x * 255) / 2400, (y * 255) / 1600, ((x ^ y) * 7) & 0xFF);
        }
        photo.save(made.filePath("photo.jpg"), "jpeg", 90);
        QImage badge(1200, 1200, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so the corners outside the ellipse need this fill
        // to be transparent.
        badge.fill(Qt::transparent);
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centre and radius match the circle inscribed in the 1200-pixel square, so alpha falls
        // from 255 in the middle to 0 exactly at the rim.
        QRadialGradient glow(600, 600, 600);
        glow.setColorAt(0, QColor(236, 72, 153, 255));
        glow.setColorAt(1, QColor(236, 72, 153, 0));
        painter.setBrush(glow);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(badge.rect());
        // Drawing has to be finished before the image is read by save().
        painter.end();
        badge.save(made.filePath("badge.png"), "png");
        return made;
    }();
    return folder;
}

// Text and picture layers leave out the colour and so get the default of four ones.
GraphicLayer layer(GraphicLayerKind kind, GraphicLayout layout, GraphicColor color = {1, 1, 1, 1})
{
    GraphicLayer made;
    made.kind = kind;
    made.layout = layout;
    made.color = color;
    return made;
}

GraphicLayer text(const QString& words, const QString& face, double size, GraphicLayout layout)
{
    GraphicLayer made = layer(GraphicLayerKind::text, layout);
    made.text = words;
    made.fontName = face;
    made.fontSize = size;
    return made;
}

// Calls pictures(), so the first picture layer built also pays for drawing and encoding both
// files.
GraphicLayer picture(const QString& file, GraphicImageFit fit, GraphicLayout layout)
{
    GraphicLayer made = layer(GraphicLayerKind::image, layout);
    made.asset = GraphicAsset{{}, pictures().filePath(file), file, false};
    made.imageFit = fit;
    return made;
}

// Only `format` varies between calls. The layers and their layout numbers stay the same, so
// differences between the figures come from the canvas.
GraphicDesign design(GraphicFormat format)
{
    GraphicDesign made = GraphicDesign::blank();
    made.format = format;
    made.background = background;
    // Built ahead of the list because layer() takes no opacity.
    GraphicLayer turned = layer(GraphicLayerKind::rectangle, {0.7, 0.3, 0.4, 0.08, -8}, GraphicColor::fromHex(0xFF806E));
    turned.opacity = 0.8;
    GraphicLayer badge = picture(QStringLiteral("badge.png"), GraphicImageFit::fit, {0.75, 0.7, 0.4, 0.4, 12});
    made.layers = {
        picture(QStringLiteral("photo.jpg"), GraphicImageFit::fill, {0.5, 0.5, 1, 1, 0}),
        layer(GraphicLayerKind::rectangle, {0.5, 0.13, 0.12, 0.012, 0}, GraphicColor::fromHex(0xEC4899)),
        turned,
        layer(GraphicLayerKind::ellipse, {0.2, 0.8, 0.25, 0.25, 0}, GraphicColor::fromHex(0x688C70, 0.7)),
        layer(GraphicLayerKind::ellipse, {0.85, 0.15, 0.12, 0.12, 0}, GraphicColor::fromHex(0xFFF7EF)),
        badge,
        text(QStringLiteral("NIGHT DRIVE"), QStringLiteral("Anton-Regular"), 140, {0.5, 0.4, 0.9, 0.2, 0}),
        text(QStringLiteral("The new single, out everywhere on Friday, with a video and a live session to follow"),
             QStringLiteral("DMSans-Regular"), 44, {0.5, 0.6, 0.8, 0.2, 0}),
        text(QStringLiteral("vellumtide.live"), QStringLiteral("DMSans-Bold"), 30, {0.5, 0.92, 0.8, 0.05, 0}),
        text(QStringLiteral("01"), QStringLiteral("Anton-Regular"), 200, {0.15, 0.15, 0.25, 0.2, 0}),
    };
    return made;
}

// Allocates a new image on every call, so the reference time includes the allocation as well as
// the fill.
QImage plainFill(GraphicFormat format)
{
    const Geometry::Size pixels = size(format);
    QImage image(int(pixels.width), int(pixels.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(background.toQColor());
    return image;
}

// Seconds for the plain fills of the formats, the best of several.
double plainSeconds(const QList<GraphicFormat>& which)
{
    // Starts above any real timing, so the first round replaces it. Taking the minimum of 15
    // rounds drops those slowed by other work on the machine.
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        for (GraphicFormat format : which) {
            QImage image = plainFill(format);
            // Keeps the fill from being optimised away. constBits() reads without detaching, so no
            // copy is added to the time.
            benchmark::DoNotOptimize(image.constBits());
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Argument 0 to 5: one format; 6: all six one after another.
void GraphicBitmap(benchmark::State& state)
{
    // With six formats, arguments 0 to 5 index the list and 6, equal to its size, falls through to
    // the whole list.
    const QList<GraphicFormat> which =
        state.range(0) < formats().size() ? QList<GraphicFormat>{formats()[state.range(0)]} : formats();
    // Built before the loop, so making the pictures and layers stays out of the measured time.
    QList<GraphicDesign> designs;
    for (GraphicFormat format : which)
        designs.append(design(format));
    const double plain = plainSeconds(which);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const GraphicDesign& d : designs) {
            QImage image = GraphicRenderer::bitmap(d);
            benchmark::DoNotOptimize(image.constBits());
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetLabel(which.size() == 1 ? rawValue(which.front()).toStdString() : "all six");
    // Mean time of one iteration over one round of plain fills of the same formats. A total of
    // 0.06 s in 10 iterations is 0.006 s each, and with a plain time of 0.002 s the counter reads
    // 3.
    state.counters["x_plain_fill"] = total / double(state.iterations()) / plain;
}

} // namespace

// The upper bound must stay equal to the number of formats: a smaller one loses the combined run,
// a larger one repeats it.
BENCHMARK(GraphicBitmap)->DenseRange(0, 6)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt reads this variable while the application object is constructed, so it must be set first.
    // A value already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Only warns. The benchmark still runs, but figures taken with the fallback font are not
    // comparable with those taken with the named fonts.
    if (!FontResolver::resolve(QStringLiteral("Anton-Regular")) || !FontResolver::resolve(QStringLiteral("DMSans-Bold")))
        std::fprintf(stderr, "Anton and DM Sans are not installed: the text layers use the fallback font.\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
