/*
 * Vertices go to pixel space once, front-facing triangles become fixed-point records with a depth
 * plane, and the indices of those records are binned into bands of rows. Each band is then
 * rasterised into sample buffers that keep the nearest triangle per sample, and only afterwards
 * resolved to colours, so fully hidden triangles cost no shading. The vertex, triangle and bin
 * lists and the shader must be complete before the parallel pass, which only reads them. Bands
 * share no pixel rows, so the workers write the image without locks.
 */
#include "SceneRenderer.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace SceneRenderer {

namespace {

// One pixel is 256 subpixel units, so a sample offset of 32 is 1/8 pixel and one of 96 is 3/8; no
// sample leaves its pixel.
constexpr int subpixelBits = 8;
constexpr std::int64_t subpixel = 1 << subpixelBits;
constexpr int bandRows = 16;
// Sample offsets from the pixel centre in subpixel units (rotated grid).
constexpr std::array<std::array<int, 2>, samplesPerPixel> sampleOffsets{{{-32, -96}, {96, -32}, {-96, 32}, {32, 96}}};

// Unrounded pixel coordinates; z is scaled like x and y, and a larger z is nearer to the viewer.
struct ScreenVertex {
    double x;
    double y;
    double z;
    Vector3 normal;
};

struct RasterTriangle {
    std::array<std::uint32_t, 3> vertex;
    int material;
    std::array<std::int64_t, 3> fx, fy;  // fixed-point screen corners
    int minX, maxX, minY, maxY;           // pixel bounds, inclusive
    double z0, dzdx, dzdy;               // depth plane through corner 0, per pixel
};

// Everything shading needs per material, looked up before the parallel pass.
struct ShadingMaterial {
    Scene3D::Material surface;
    // Reflectance when looking straight at the surface.
    Vector3 f0;
    Vector3 diffuseColor;
    // Stays null without an environment; shade() reads it only when one is set.
    std::shared_ptr<const LightingEnvironment::Map> reflections;
};

struct Shader {
    std::vector<ShadingMaterial> materials;
    std::vector<Scene3D::Light> lights; // directions reversed and normalised: towards the light
    const LightingEnvironment* environment = nullptr;
    double environmentIntensity = 0;

    // Expects a unit normal and a valid index. The view direction is constant because the camera
    // is orthographic.
    Vector3 shade(const Vector3& n, int materialIndex) const
    {
        const ShadingMaterial& m = materials[materialIndex];
        const Vector3 view{0, 0, 1};
        // An interpolated normal can tilt away from the viewer even on a front-facing triangle;
        // the floor keeps the division by nv below finite.
        const double nv = std::max(n.z, 1e-4);
        // At roughness 0, alpha2 would be 0 and a highlight hit exactly (nh = 1) would compute 0 /
        // 0.
        const double roughness = std::clamp(m.surface.roughness, 0.02, 1.0);
        const double alpha = roughness * roughness, alpha2 = alpha * alpha;
        const double k = (roughness + 1) * (roughness + 1) / 8;
        const double gv = nv / (nv * (1 - k) + k);
        Vector3 color;
        for (const Scene3D::Light& light : lights) {
            const double nl = n.dot(light.direction);
            // Written negated so that NaN is skipped too, as is a light whose direction was zero.
            if (!(nl > 0))
                continue;
            const Vector3 h = (light.direction + view).normalized();
            const double nh = std::max(n.dot(h), 0.0), vh = std::max(view.dot(h), 0.0);
            const double denominator = nh * nh * (alpha2 - 1) + 1;
            const double distribution = alpha2 / (M_PI * denominator * denominator);
            const double geometry = gv * nl / (nl * (1 - k) + k);
            const double schlick = std::pow(1 - vh, 5);
            const Vector3 fresnel = m.f0 + (Vector3{1, 1, 1} - m.f0) * schlick;
            const Vector3 specular = fresnel * (distribution * geometry / (4 * nl * nv));
            // Diffuse gets only what the Fresnel term did not reflect. White, non-metal, roughness
            // 1, facing a light of 1000: 0.96 diffuse plus 0.01 specular gives 0.97.
            const Vector3 diffuse = (Vector3{1, 1, 1} - fresnel).scaled(m.diffuseColor) * (1 / M_PI);
            // Irradiance π · intensity / 1000 lights a white matte face to intensity / 1000.
            color += (diffuse + specular).scaled(light.color) * (M_PI * light.intensity / 1000 * nl);
        }
        if (environment && environmentIntensity > 0) {
            // Split-sum reflection weights, analytic fit.
            const double c0[4] = {-1, -0.0275, -0.572, 0.022}, c1[4] = {1, 0.0425, 1.04, -0.04};
            double r[4];
            for (int i = 0; i < 4; ++i)
                r[i] = roughness * c0[i] + c1[i];
            const double a004 = std::min(r[0] * r[0], std::exp2(-9.28 * nv)) * r[0] + r[1];
            const double scale = -1.04 * a004 + r[2], bias = 1.04 * a004 + r[3];
            const Vector3 specularWeight = m.f0 * scale + Vector3{bias, bias, bias};
            // Mirrors the view about the normal, 2(n·v)n − v; the floored nv can leave it off unit
            // length, hence the normalisation below.
            const Vector3 reflected = n * (2 * nv) - view;
            const Vector3 specular = m.reflections->sample(reflected.normalized()).scaled(specularWeight);
            const Vector3 diffuse
                = environment->diffuse(n).scaled(m.diffuseColor).scaled(Vector3{1, 1, 1} - specularWeight);
            color += (specular + diffuse) * environmentIntensity;
        }
        // Clamped per shading, before samples are averaged, so one very bright triangle cannot
        // swamp an edge pixel and no colour exceeds its coverage.
        return {std::clamp(color.x, 0.0, 1.0), std::clamp(color.y, 0.0, 1.0), std::clamp(color.z, 0.0, 1.0)};
    }
};

// The shader keeps a plain pointer to the environment, so the scene must outlive it.
Shader makeShader(const Scene3D& scene)
{
    Shader shader;
    shader.environment = scene.environment.get();
    shader.environmentIntensity = scene.environmentIntensity;
    std::vector<Scene3D::Material> materials = scene.materials;
    // Matches the minimum material count of 1 in render(), which makes index 0 valid even for a
    // scene without materials.
    if (materials.empty())
        materials.push_back({});
    for (const Scene3D::Material& surface : materials) {
        ShadingMaterial m;
        m.surface = surface;
        const double metal = std::clamp(surface.metalness, 0.0, 1.0);
        // Non-metals reflect 4 %, metals their base colour. White at metalness 0.5 gives 0.02 +
        // 0.5 = 0.52 here and 0.5 diffuse.
        m.f0 = Vector3{0.04, 0.04, 0.04} * (1 - metal) + surface.baseColor * metal;
        m.diffuseColor = surface.baseColor * (1 - metal);
        if (shader.environment)
            m.reflections = shader.environment->reflections(surface.roughness);
        shader.materials.push_back(m);
    }
    for (Scene3D::Light light : scene.lights) {
        light.direction = (-light.direction).normalized();
        shader.lights.push_back(light);
    }
    return shader;
}

struct Edge {
    std::int64_t a, b, c; // E(x, y) = a·x + b·y + c, positive inside
    std::int64_t bias;    // 1 where a sample exactly on the edge counts (top-left rule)
};

// Two triangles sharing an edge walk it in opposite directions, so exactly one gets bias 1 and a
// sample on the edge is neither drawn twice nor missed. From (0, 0) to (256, 0): a = 0, b = 256, c
// = 0, bias 1; a point at y = 128 gives 32768, inside.
Edge edge(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by)
{
    const std::int64_t dx = bx - ax, dy = by - ay;
    Edge e{ay - by, dx, 0, (dy < 0 || (dy == 0 && dx > 0)) ? 1 : 0};
    e.c = -e.a * ax - e.b * ay;
    return e;
}

// Sample buffers of one band, reused by the thread that renders it.
struct BandBuffers {
    std::vector<float> depth;
    std::vector<std::int32_t> triangle;

    // Any finite depth beats minus infinity, and −1 marks a sample without a triangle. A shorter
    // last band reuses the memory already held.
    void reset(std::size_t samples)
    {
        depth.assign(samples, -std::numeric_limits<float>::infinity());
        triangle.assign(samples, -1);
    }
};

// Draws the part of one counter-clockwise triangle that falls in rows bandBottom to bandTop − 1.
// Buffer rows count from bandBottom, columns from the left image border.
void rasterize(const RasterTriangle& t, std::int32_t id, int bandBottom, int bandTop, int width,
               BandBuffers& buffers)
{
    const int y0 = std::max(t.minY, bandBottom), y1 = std::min(t.maxY, bandTop - 1);
    const int x0 = std::max(t.minX, 0), x1 = std::min(t.maxX, width - 1);
    if (y0 > y1 || x0 > x1)
        return;
    const std::array<Edge, 3> edges{edge(t.fx[0], t.fy[0], t.fx[1], t.fy[1]), edge(t.fx[1], t.fy[1], t.fx[2], t.fy[2]),
                                    edge(t.fx[2], t.fy[2], t.fx[0], t.fy[0])};
    std::array<std::array<std::int64_t, samplesPerPixel>, 3> sampleStep{};
    std::array<float, samplesPerPixel> depthStep{};
    for (int s = 0; s < samplesPerPixel; ++s) {
        for (int i = 0; i < 3; ++i)
            sampleStep[i][s] = edges[i].a * sampleOffsets[s][0] + edges[i].b * sampleOffsets[s][1] + edges[i].bias;
        depthStep[s] = static_cast<float>((t.dzdx * sampleOffsets[s][0] + t.dzdy * sampleOffsets[s][1]) / subpixel);
    }
    // The depth plane is anchored at the rounded corner, the same one the edges use.
    const double firstX = t.fx[0] / static_cast<double>(subpixel), firstY = t.fy[0] / static_cast<double>(subpixel);
    for (int y = y0; y <= y1; ++y) {
        // Centre of the pixel in subpixel units: column 3 gives 3 · 256 + 128 = 896.
        const std::int64_t cy = y * subpixel + subpixel / 2, cx = x0 * subpixel + subpixel / 2;
        std::array<std::int64_t, 3> e{};
        for (int i = 0; i < 3; ++i)
            e[i] = edges[i].a * cx + edges[i].b * cy + edges[i].c;
        double z = t.z0 + t.dzdx * (x0 + 0.5 - firstX) + t.dzdy * (y + 0.5 - firstY);
        const std::size_t rowBase = (static_cast<std::size_t>(y - bandBottom) * width) * samplesPerPixel;
        for (int x = x0; x <= x1; ++x) {
            const std::size_t base = rowBase + static_cast<std::size_t>(x) * samplesPerPixel;
            for (int s = 0; s < samplesPerPixel; ++s) {
                // With integers, E + 1 > 0 means E ≥ 0, so the bias inside sampleStep admits
                // samples exactly on an edge.
                if (e[0] + sampleStep[0][s] > 0 && e[1] + sampleStep[1][s] > 0 && e[2] + sampleStep[2][s] > 0) {
                    const float depth = static_cast<float>(z) + depthStep[s];
                    // On equal depth the earlier triangle stays. Bins hold ascending indices, so
                    // the result does not depend on how bands are spread over threads.
                    if (depth > buffers.depth[base + s]) {
                        buffers.depth[base + s] = depth;
                        buffers.triangle[base + s] = id;
                    }
                }
            }
            // One pixel to the right adds a · 256; integer steps stay exact along the row.
            for (int i = 0; i < 3; ++i)
                e[i] += edges[i].a * subpixel;
            z += t.dzdx;
        }
    }
}

} // namespace

FrameImage render(const Scene3D& scene, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    FrameImage image({0, 0, width, height});
    if (!scene.mesh || scene.mesh->vertices.empty())
        return image;
    const TriangleMesh& mesh = *scene.mesh;

    // Vertices into pixel space: x right, y up, z towards the camera.
    const double pixelsPerUnit = height / (2 * std::max(scene.camera.orthographicScale, 1e-12));
    std::vector<ScreenVertex> screen;
    screen.reserve(mesh.vertices.size());
    for (const TriangleMesh::Vertex& v : mesh.vertices) {
        // The pivot is subtracted before rotating, so the mesh turns about it and it lands at the
        // scene origin.
        const Vector3 p = scene.rotation * (v.position - scene.pivot);
        // Height 200 and scale 2 give 50 pixels per unit, so a point one unit above the camera
        // position lands at y = 150. The camera's z is not used; only relative depth matters.
        screen.push_back({(p.x - scene.camera.position.x) * pixelsPerUnit + width / 2.0,
                          (p.y - scene.camera.position.y) * pixelsPerUnit + height / 2.0, p.z * pixelsPerUnit,
                          (scene.rotation * v.normal).normalized()});
    }

    // Front-facing triangles that touch the image.
    const int materialCount = std::max<int>(scene.materials.size(), 1);
    std::vector<RasterTriangle> triangles;
    triangles.reserve(mesh.triangleCount());
    const double limit = 1 << 22;
    for (std::size_t element = 0; element < mesh.elements.size(); ++element) {
        const auto& indices = mesh.elements[element];
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            RasterTriangle t;
            t.vertex = {indices[i], indices[i + 1], indices[i + 2]};
            t.material = std::min<int>(element, materialCount - 1);
            bool usable = true;
            for (int k = 0; k < 3; ++k) {
                const ScreenVertex& v = screen[t.vertex[k]];
                // Below 2^22 pixels, fixed-point corners stay within 2^30 and the products in the
                // area within 2^62, which fits 64 bits. NaN fails the test as well.
                if (!(std::abs(v.x) < limit && std::abs(v.y) < limit)) {
                    usable = false;
                    break;
                }
                t.fx[k] = std::llround(v.x * subpixel);
                t.fy[k] = std::llround(v.y * subpixel);
            }
            if (!usable)
                continue;
            // Twice the signed area, taken from the rounded corners. Positive is counter-clockwise
            // with y up; zero covers triangles that collapse on rounding.
            const std::int64_t area = (t.fx[1] - t.fx[0]) * (t.fy[2] - t.fy[0]) - (t.fy[1] - t.fy[0]) * (t.fx[2] - t.fx[0]);
            if (area <= 0)
                continue;
            const auto [minX, maxX] = std::minmax({t.fx[0], t.fx[1], t.fx[2]});
            const auto [minY, maxY] = std::minmax({t.fy[0], t.fy[1], t.fy[2]});
            // Division truncates towards zero, so the bounds get a pixel of margin: −300 / 256 is
            // −1, and subtracting 1 reaches the true pixel −2.
            t.minX = static_cast<int>(minX / subpixel) - 1;
            t.maxX = static_cast<int>(maxX / subpixel) + 1;
            t.minY = static_cast<int>(minY / subpixel) - 1;
            t.maxY = static_cast<int>(maxY / subpixel) + 1;
            if (t.maxX < 0 || t.maxY < 0 || t.minX >= width || t.minY >= height)
                continue;
            const ScreenVertex &a = screen[t.vertex[0]], &b = screen[t.vertex[1]], &c = screen[t.vertex[2]];
            const double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
            const double determinant = e1x * e2y - e1y * e2x;
            // The unrounded corners can still be collinear where the rounded ones were not; both
            // the slopes and the resolve step divide by this value.
            if (!(std::abs(determinant) > 0))
                continue;
            t.z0 = a.z;
            // Solves the plane through the three corners. Corners (0, 0), (10, 0), (0, 10) with z
            // 0, 5, 0 give dzdx = 50 / 100 = 0.5 and dzdy = 0.
            t.dzdx = ((b.z - a.z) * e2y - (c.z - a.z) * e1y) / determinant;
            t.dzdy = ((c.z - a.z) * e1x - (b.z - a.z) * e2x) / determinant;
            triangles.push_back(t);
        }
    }

    // Triangles binned into bands of rows.
    const int bands = (height + bandRows - 1) / bandRows;
    // Rounded up: 40 rows make 3 bands, the last with 8 rows.
    std::vector<std::vector<std::int32_t>> binned(bands);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        // A triangle over rows 14 to 33 goes into bands 0, 1 and 2. The clamps matter because the
        // bounds may reach past the image.
        const int first = std::max(triangles[i].minY, 0) / bandRows;
        const int last = std::min(triangles[i].maxY, height - 1) / bandRows;
        for (int band = first; band <= last; ++band)
            binned[band].push_back(static_cast<std::int32_t>(i));
    }

    const Shader shader = makeShader(scene);
    cv::Mat& pixels = image.mutableMat();
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
        // One set per range, so a worker's bands share the allocation.
        BandBuffers buffers;
        for (int band = range.start; band < range.end; ++band) {
            const int bottom = band * bandRows, top = std::min(bottom + bandRows, height);
            if (binned[band].empty())
                continue;
            buffers.reset(static_cast<std::size_t>(top - bottom) * width * samplesPerPixel);
            for (std::int32_t id : binned[band])
                rasterize(triangles[id], id, bottom, top, width, buffers);

            // Resolve: shade each visible triangle once per pixel at the pixel centre.
            for (int y = bottom; y < top; ++y) {
                // Matrix row y is pixel row y with y up, so row 0 holds the bottom of the view.
                Rgba* out = pixels.ptr<Rgba>(y);
                const std::size_t rowBase = static_cast<std::size_t>(y - bottom) * width * samplesPerPixel;
                for (int x = 0; x < width; ++x) {
                    const std::int32_t* ids = &buffers.triangle[rowBase + static_cast<std::size_t>(x) * samplesPerPixel];
                    Vector3 sum;
                    int covered = 0;
                    // Triangles already shaded for this pixel, in the first doneCount slots.
                    std::array<std::int32_t, samplesPerPixel> done{};
                    int doneCount = 0;
                    for (int s = 0; s < samplesPerPixel; ++s) {
                        const std::int32_t id = ids[s];
                        if (id < 0)
                            continue;
                        ++covered;
                        if (std::find(done.begin(), done.begin() + doneCount, id) != done.begin() + doneCount)
                            continue;
                        done[doneCount++] = id;
                        // This is the first sample with this id, so counting from s finds them
                        // all. Ids {7, 9, 7, −1} shade 7 with weight 2 and 9 with weight 1, and
                        // alpha becomes 0.75.
                        const int count = static_cast<int>(std::count(ids + s, ids + samplesPerPixel, id));
                        const RasterTriangle& t = triangles[id];
                        const ScreenVertex &a = screen[t.vertex[0]], &b = screen[t.vertex[1]], &c = screen[t.vertex[2]];
                        const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
                        const double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
                        const double inverse = 1 / (e1x * e2y - e1y * e2x);
                        // Barycentric weights of corners b and c. The pixel centre can lie outside
                        // a triangle that covers only some samples, so the weights are forced back
                        // into range instead of extrapolating the normals.
                        double l1 = std::clamp((px * e2y - py * e2x) * inverse, 0.0, 1.0);
                        double l2 = std::clamp((e1x * py - e1y * px) * inverse, 0.0, 1.0);
                        // Weights 0.9 and 0.6 become 0.6 and 0.4, leaving nothing for corner a.
                        if (l1 + l2 > 1) {
                            const double total = l1 + l2;
                            l1 /= total;
                            l2 /= total;
                        }
                        const Vector3 normal = (a.normal * (1 - l1 - l2) + b.normal * l1 + c.normal * l2).normalized();
                        sum += shader.shade(normal, t.material) * count;
                    }
                    if (covered == 0)
                        continue;
                    const float scale = 1.0f / samplesPerPixel;
                    // Dividing by all samples rather than the covered ones is what premultiplies
                    // the colour by alpha.
                    out[x] = {static_cast<float>(sum.x) * scale, static_cast<float>(sum.y) * scale,
                              static_cast<float>(sum.z) * scale, covered * scale};
                }
            }
        }
    });
    return image;
}

} // namespace SceneRenderer
