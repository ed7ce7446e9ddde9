/*
 * Checks a title request on the calling thread, then renders it on one serial queue, where a
 * single worker owns the caches and the scene. The worker answers from the image cache when it
 * can; otherwise it finds or extrudes the mesh, updates the shared scene, frames the turned
 * lettering, renders it and stores the picture. Images are keyed by the whole request, meshes by
 * shape and materials by colour, so a new angle or light reuses the geometry. The worker takes no
 * lock and depends on the queue for exclusive access.
 */
#include "Creator3DTextRenderer.h"

#include "base/Numeric.h"
#include "base/SerialQueue.h"
#include "model/Creator3DTextError.h"
#include "platform/image/ImageConversion.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/scene3d/ExtrudedOutline.h"
#include "platform/scene3d/FontResolver.h"
#include "platform/scene3d/SceneRenderer.h"
#include "platform/scene3d/TextOutline.h"

#include <QHash>
#include <QList>
#include <QTextBoundaryFinder>

#include <cmath>
#include <optional>

namespace Creator3DTextRenderer {

namespace {

const char* const tooLargeMessage
    = "Use up to 180 characters and a 3D title canvas no larger than 4096 pixels per side or 8 megapixels.";
const char* const fontMessage = "The selected 3D title font is unavailable. Choose an installed or imported font.";
const char* const meshMessage
    = "This text cannot form a 3D mesh. Use an outline font; color emoji fonts are not supported.";
const char* const sizeMessage = "The 3D title image could not be rendered at the requested size.";

// The font is set at 100 units; lengths of the configuration are fractions of it.
constexpr double fontUnits = 100;
constexpr double flatness = 0.35;
constexpr double framingMargin = 1.14;

// A setting that changes the pixels has to be part of this key, or a stale picture would be
// returned for it.
struct ImageKey {
    QString text;
    QString fontName;
    Creator3DTextConfiguration configuration;
    int width = 0;
    int height = 0;
    bool operator==(const ImageKey&) const = default;
};

size_t qHash(const ImageKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.fontName, key.configuration, key.width, key.height);
}

// Holds just what shapes the geometry. Colours, light and angles are left out so that changing
// them does not extrude the text again.
struct MeshKey {
    QString text;
    QString fontName;
    double depth = 0;
    double bevel = 0;
    bool operator==(const MeshKey&) const = default;
};

size_t qHash(const MeshKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.fontName, key.depth, key.bevel);
}

struct MaterialKey {
    QString front;
    QString side;
    Creator3DTextConfiguration::Material kind = Creator3DTextConfiguration::Material::satin;
    bool operator==(const MaterialKey&) const = default;
};

// The one reusable scene: the mesh and materials on it now, lights, camera.
struct SceneState {
    Scene3D scene;
    std::optional<MeshKey> meshKey;
    std::optional<MaterialKey> materialKey;
    std::optional<Scene3D::Material> front;
    std::optional<Scene3D::Material> side;
};

// These are positions in the scene's light list, so they must keep the order in which buildScene
// fills it.
enum SceneLight { keyLight = 0, fillLight = 1 };

double radians(double degrees)
{
    return degrees * M_PI / 180;
}

// Light that travels along the -z axis of a node turned by these Euler angles.
Vector3 lightDirection(double pitchRadians, double yawRadians)
{
    return Matrix3::euler(pitchRadians, yawRadians, 0) * Vector3{0, 0, -1};
}

// Converts the sRGB digits to the linear values used for lighting: "FF8000" has green 128 / 255 =
// 0.502, which becomes about 0.216. Text that does not read as hexadecimal gives white.
Scene3D::Material material(const QString& color, Creator3DTextConfiguration::Material kind)
{
    bool ok = false;
    unsigned value = color.toUInt(&ok, 16);
    if (!ok)
        value = 0xFFFFFF;
    const auto channel = [value](int shift) {
        return static_cast<double>(SrgbTransfer::toLinear(static_cast<float>(((value >> shift) & 0xFF) / 255.0)));
    };
    Scene3D::Material m;
    m.baseColor = {channel(16), channel(8), channel(0)};
    switch (kind) {
    case Creator3DTextConfiguration::Material::matte:
        m.metalness = 0;
        m.roughness = 0.82;
        break;
    case Creator3DTextConfiguration::Material::satin:
        m.metalness = 0.12;
        m.roughness = 0.34;
        break;
    case Creator3DTextConfiguration::Material::metal:
        m.metalness = 0.85;
        m.roughness = 0.22;
        break;
    }
    return m;
}

// A dim room with two soft boxes, as a latitude-longitude picture (origin at the lower left).
std::shared_ptr<const LightingEnvironment> makeEnvironment()
{
    // Levels are given as sRGB greys and stored as linear light, like the material colours.
    const auto grey = [](double level) {
        const float v = SrgbTransfer::toLinear(static_cast<float>(level));
        return Rgba{v, v, v, 1};
    };
    FrameImage picture = FrameImage::filled({0, 0, 256, 128}, grey(0.12));
    const auto fill = [&](int x, int y, int width, int height, double level) {
        for (int row = y; row < y + height; ++row) {
            Rgba* out = picture.mutableRow(row);
            for (int column = x; column < x + width; ++column)
                out[column] = grey(level);
        }
    };
    // The fill does no bounds check, so a box must stay inside the 256 × 128 picture; this one
    // covers columns 30 to 89 and rows 25 to 114.
    fill(30, 25, 60, 90, 0.85);
    fill(170, 20, 45, 100, 0.5);
    return std::make_shared<const LightingEnvironment>(picture);
}

// The named font at the mesh's unit size, unhinted; none when nothing matches.
std::optional<QFont> resolveFont(const QString& name)
{
    std::optional<QFont> font = FontResolver::resolve(name);
    if (font) {
        // A pixel size keeps the outline independent of the screen's resolution, and without
        // hinting the glyph shapes are not bent to a pixel grid.
        font->setPixelSize(static_cast<int>(fontUnits));
        font->setHintingPreference(QFont::PreferNoHinting);
    }
    return font;
}

class Worker {
public:
    QImage render(const ImageKey& key)
    {
        // A hit moves the key to the end of the order list, so the front is always the least
        // recently used picture and the first to be evicted.
        if (const auto found = m_images.constFind(key); found != m_images.constEnd()) {
            ++m_hits;
            m_imageOrder.removeAll(key);
            m_imageOrder.append(key);
            return *found;
        }
        const Creator3DTextConfiguration& c = key.configuration;
        const MeshKey meshKey{key.text, key.fontName, c.depth, c.bevel};
        // Fetched before the scene is touched: when the font or mesh fails, the exception leaves
        // the scene and its keys as they were.
        const std::shared_ptr<const TriangleMesh> mesh = this->mesh(meshKey);

        if (!m_sceneState) {
            m_sceneState = buildScene();
            ++m_sceneBuilds;
        }
        SceneState& state = *m_sceneState;
        Scene3D& scene = state.scene;

        // A newly built scene has no mesh key and so compares as changed, which makes sure it
        // receives its mesh and pivot below.
        const bool meshChanged = state.meshKey != meshKey;
        const MaterialKey materialKey{c.frontColor, c.sideColor, c.material};
        // The two materials are rebuilt only when a colour or the finish differs from those of the
        // previous render.
        if (state.materialKey != materialKey) {
            state.front = material(c.frontColor, c.material);
            state.side = material(c.sideColor, c.material);
            state.materialKey = materialKey;
        }
        // Front face, back face, sides, front chamfer, back chamfer.
        scene.materials = {*state.front, *state.side, *state.side, *state.front, *state.side};

        const TriangleMesh::Bounds bounds = mesh->bounds();
        if (meshChanged) {
            scene.mesh = mesh;
            // The lettering turns about the centre of its box. The framing below subtracts the
            // same pivot, so both must agree.
            scene.pivot = bounds.center();
            state.meshKey = meshKey;
        }
        scene.rotation = Matrix3::euler(radians(c.pitch), radians(c.yaw), radians(c.roll));

        // Frame the turned box: the tighter direction fills the canvas with a margin.
        double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY, farthestZ = 0;
        // The three bits of the index choose maximum or minimum on x, y and z: corner 5 is binary
        // 101, so it takes maximum x, minimum y and maximum z. Turning the eight corners bounds
        // the mesh without visiting its vertices.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 p{corner & 1 ? bounds.max.x : bounds.min.x, corner & 2 ? bounds.max.y : bounds.min.y,
                            corner & 4 ? bounds.max.z : bounds.min.z};
            const Vector3 q = scene.rotation * (p - scene.pivot);
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
            farthestZ = std::max(farthestZ, std::abs(q.z));
        }
        const double aspect = static_cast<double>(key.width) / key.height;
        // Dividing the width by the aspect makes it comparable with the height. A turned box of
        // 400 × 100 on a 1920 × 1080 canvas needs max(100, 225) = 225, and 225 × 1.14 × 0.5 gives
        // 128.25.
        scene.camera.orthographicScale = std::max(maxY - minY, (maxX - minX) / aspect) * framingMargin * 0.5;
        // The camera looks at the middle of the turned box from 1000 units in front of its
        // farthest corner, so no part of the text lies behind it. The projection is orthographic,
        // so this distance does not change the size.
        scene.camera.position = {(minX + maxX) / 2, (minY + maxY) / 2, farthestZ + 1000};

        scene.environmentIntensity = c.ambientIntensity;
        // The scene is reused, so the values that depend on the configuration are written again
        // for each render. The fill light keeps the direction given by buildScene and only follows
        // the intensity, at about a quarter of the key light.
        scene.lights[keyLight].intensity = c.lightIntensity * 950;
        scene.lights[keyLight].direction = lightDirection(radians(-c.lightElevation), radians(c.lightAzimuth));
        scene.lights[fillLight].intensity = c.lightIntensity * 240;

        const QImage image = ImageConversion::toQImage(SceneRenderer::render(scene, key.width, key.height));
        // Tested before counting and storing, so a failed render never enters the cache.
        if (image.isNull() || image.width() != key.width || image.height() != key.height)
            throw Creator3DTextError(sizeMessage);
        ++m_rendered;
        store(key, image);
        return image;
    }

    // The byte total is reset together with the images it sums. The environment is kept because it
    // does not depend on a request, and the next scene uses it again.
    void clear()
    {
        m_images.clear();
        m_imageOrder.clear();
        m_meshes.clear();
        m_meshOrder.clear();
        m_imageBytes = 0;
        m_sceneState.reset();
    }

    CacheStatistics statistics() const
    {
        return {m_images.size(), m_imageBytes, m_meshes.size(), m_rendered, m_hits, m_sceneBuilds};
    }

private:
    // Returns the cached mesh or extrudes a new one. Both failures throw before the insertion, so
    // they are not remembered and a later request tries again.
    std::shared_ptr<const TriangleMesh> mesh(const MeshKey& key)
    {
        if (const auto found = m_meshes.constFind(key); found != m_meshes.constEnd()) {
            m_meshOrder.removeAll(key);
            m_meshOrder.append(key);
            return *found;
        }
        const std::optional<QFont> font = resolveFont(key.fontName);
        if (!font)
            throw Creator3DTextError(fontMessage);
        // The bevel is capped at half the depth so that the front and back chamfers cannot
        // overlap: depth 0.2 with bevel 0.15 gives a body 20 units deep with chamfers of 10.
        auto mesh = std::make_shared<const TriangleMesh>(
            ExtrudedOutline::extrude(TextOutline::path(key.text, *font), key.depth * fontUnits,
                                     std::min(key.depth * 0.5, key.bevel) * fontUnits, flatness));
        if (!mesh->bounds().hasArea())
            throw Creator3DTextError(meshMessage);
        m_meshes.insert(key, mesh);
        m_meshOrder.append(key);
        // The new mesh is last in the order and so survives this trimming. An evicted mesh that is
        // still on the scene stays alive through the scene's shared pointer.
        while (m_meshOrder.size() > maximumMeshes)
            m_meshes.remove(m_meshOrder.takeFirst());
        return mesh;
    }

    SceneState buildScene()
    {
        if (!m_environment)
            m_environment = makeEnvironment();
        SceneState state;
        state.scene.environment = m_environment;
        Scene3D::Light key;
        key.color = {1, 0.95, 0.88};
        Scene3D::Light fill;
        fill.color = {0.62, 0.74, 1};
        // The angles are in radians, equal to 25 and 55 degrees.
        fill.direction = lightDirection(0.4363323129985824, 0.9599310885968813);
        state.scene.lights = {key, fill};
        return state;
    }

    // Expects a key that is not cached yet, which render ensures by storing only after a miss; a
    // second insertion would count its bytes twice and repeat it in the order.
    void store(const ImageKey& key, const QImage& image)
    {
        // A 1920 × 1080 picture costs 7680 × 1080 = 8294400 bytes, so four of them fit in the 32
        // MiB limit. A picture above the whole limit is returned to the caller without being
        // cached.
        const qint64 cost = static_cast<qint64>(image.bytesPerLine()) * image.height();
        if (cost > maximumImageBytes)
            return;
        // Evicts from the least recently used end until both the byte limit and the count limit
        // leave room for the new picture.
        while (!m_imageOrder.isEmpty() && (m_imageBytes + cost > maximumImageBytes || m_imageOrder.size() >= maximumImages)) {
            const QImage evicted = m_images.take(m_imageOrder.takeFirst());
            m_imageBytes -= static_cast<qint64>(evicted.bytesPerLine()) * evicted.height();
        }
        m_images.insert(key, image);
        m_imageOrder.append(key);
        m_imageBytes += cost;
    }

    std::optional<SceneState> m_sceneState;
    qint64 m_sceneBuilds = 0;
    // The hash and the order list hold the same keys, and the byte total matches the images held,
    // so the three must change together.
    QHash<ImageKey, QImage> m_images;
    QList<ImageKey> m_imageOrder;
    QHash<MeshKey, std::shared_ptr<const TriangleMesh>> m_meshes;
    QList<MeshKey> m_meshOrder;
    qint64 m_imageBytes = 0;
    qint64 m_rendered = 0;
    qint64 m_hits = 0;
    std::shared_ptr<const LightingEnvironment> m_environment;
};

// The queue and the worker live to the end of the process: they are never destroyed, so the
// queue's thread (and the font engines it holds) is not torn down while the process exits.
SerialQueue& queue()
{
    static SerialQueue* const instance = new SerialQueue(QString::fromLatin1(queueLabel));
    return *instance;
}

// Touched only on the queue.
Worker& worker()
{
    static Worker* const instance = new Worker;
    return *instance;
}

// Counts breaks plus one, so a text with four breaks has five lines and just passes the limit in
// checkedKey.
int lineCount(const QString& text)
{
    int count = 1;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
            ++count;
    }
    return count;
}

// Counts characters as a reader sees them: a letter with its combining accent is one, although it
// takes several code units. The finder starts at the beginning, so each step forward completes one
// character.
int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// The request key after the input checks of the calling thread.
ImageKey checkedKey(const QString& text, const QString& fontName, const Creator3DTextConfiguration& configuration,
                    const Geometry::Size& size)
{
    configuration.validated();
    // The limits apply to the size before rounding. The area limit equals 4096 × 2048, so a 4096 ×
    // 4096 canvas fails although each side is allowed. The font name is measured in UTF-8 bytes,
    // where a character outside ASCII takes more than one.
    const double w = size.width, h = size.height;
    const bool fits = !text.trimmed().isEmpty() && graphemeCount(text) <= 180 && lineCount(text) <= 5
        && !fontName.isEmpty() && fontName.toUtf8().size() <= 240 && std::isfinite(w) && std::isfinite(h) && w >= 16
        && h >= 16 && w <= 4096 && h <= 4096 && w * h <= 8388608;
    if (!fits)
        throw Creator3DTextError(tooLargeMessage);
    return {text, fontName, configuration, static_cast<int>(Numeric::roundHalfAwayFromZero(w)),
            static_cast<int>(Numeric::roundHalfAwayFromZero(h))};
}

} // namespace

QImage render(const QString& text, const QString& fontName, const Creator3DTextConfiguration& configuration,
              const Geometry::Size& size)
{
    // A request that fails the checks throws here without waiting for the queue. The lambda may
    // hold the key by reference because sync returns only after it has run.
    const ImageKey key = checkedKey(text, fontName, configuration, size);
    return queue().sync([&key] { return worker().render(key); });
}

FrameImage image(const QString& text, const QString& fontName, const Creator3DTextConfiguration& configuration,
                 const Geometry::Size& size)
{
    // Shares the image cache with render, but the conversion to linear light runs again on each
    // call, on the calling thread.
    return ImageConversion::fromQImage(render(text, fontName, configuration, size));
}

void clearCaches()
{
    queue().sync([] { worker().clear(); });
}

CacheStatistics cacheStatistics()
{
    return queue().sync([] { return worker().statistics(); });
}

} // namespace Creator3DTextRenderer
