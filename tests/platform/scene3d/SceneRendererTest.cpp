#include "platform/scene3d/SceneRenderer.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A square facing +z of side `size` centred at the origin, at depth z.
void addSquare(TriangleMesh& mesh, int element, double size, double z)
{
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const double h = size / 2;
    for (const auto& [x, y] : std::initializer_list<std::pair<double, double>>{{-h, -h}, {h, -h}, {h, h}, {-h, h}})
        mesh.vertices.push_back({{x, y, z}, {0, 0, 1}});
    if (mesh.elements.size() <= std::size_t(element))
        mesh.elements.resize(element + 1);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.elements[element].push_back(base + i);
}

// 64 × 64 pixels showing -16 ... 16 units: 2 pixels per unit.
Scene3D sceneOf(TriangleMesh mesh)
{
    Scene3D scene;
    scene.mesh = std::make_shared<TriangleMesh>(std::move(mesh));
    scene.camera.orthographicScale = 16;
    scene.camera.position = {0, 0, 1000};
    scene.materials = {{{1, 0, 0}, 0, 0.8}, {{0, 1, 0}, 0, 0.8}};
    scene.lights = {{{0, 0, -1}, {1, 1, 1}, 1000}};
    return scene;
}

} // namespace

TEST(SceneRendererTest, CoversTheSquareWithAntialiasedEdgesOnClear)
{
    TriangleMesh mesh;
    addSquare(mesh, 0, 10.25, 0); // 20.5 pixels: the edges fall inside pixels
    const FrameImage image = SceneRenderer::render(sceneOf(mesh), 64, 64);
    ASSERT_EQ(image.extent(), (PixelRect{0, 0, 64, 64}));
    EXPECT_EQ(image.pixel(0, 0), Rgba{});
    EXPECT_EQ(image.pixel(63, 40), Rgba{});
    EXPECT_NEAR(image.pixel(32, 32).a, 1, 1e-6);
    EXPECT_GT(image.pixel(32, 32).r, 0.5);
    EXPECT_NEAR(image.pixel(32, 32).g, 0, 0.05);
    // Opaque inside, partly covered along the edges, nothing beyond.
    int opaque = 0, partial = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float a = image.pixel(x, y).a;
            opaque += a == 1;
            partial += a > 0 && a < 1;
        }
    EXPECT_EQ(opaque, 20 * 20);
    EXPECT_EQ(partial, 4 * 20); // the corners are a quarter covered: no sample falls in them
}

TEST(SceneRendererTest, NearerSurfaceWinsWhateverTheOrder)
{
    // Green (element 1) lies in front of red (element 0); the mesh lists them both ways round.
    for (bool greenFirst : {true, false}) {
        TriangleMesh mesh;
        mesh.elements.resize(2);
        if (greenFirst)
            addSquare(mesh, 1, 8, 5);
        addSquare(mesh, 0, 16, -5);
        if (!greenFirst)
            addSquare(mesh, 1, 8, 5);
        const FrameImage image = SceneRenderer::render(sceneOf(mesh), 64, 64);
        EXPECT_GT(image.pixel(32, 32).g, 0.5f) << greenFirst;
        EXPECT_LT(image.pixel(32, 32).r, 0.1f) << greenFirst;
        EXPECT_GT(image.pixel(32, 18).r, 0.5f) << greenFirst; // red beyond the green square
    }
}

TEST(SceneRendererTest, BackFacesAreCulledAndLightFollowsTheNormal)
{
    TriangleMesh mesh;
    addSquare(mesh, 0, 10, 0);
    Scene3D scene = sceneOf(mesh);
    scene.rotation = Matrix3::rotationY(M_PI); // seen from behind
    EXPECT_EQ(SceneRenderer::render(scene, 64, 64).pixel(32, 32), Rgba{});

    // Head-on light is brighter than grazing light.
    scene.rotation = {};
    const float headOn = SceneRenderer::render(scene, 64, 64).pixel(32, 32).r;
    scene.lights[0].direction = Vector3{1, 0, -0.2}.normalized();
    const float grazing = SceneRenderer::render(scene, 64, 64).pixel(32, 32).r;
    EXPECT_GT(headOn, 2 * grazing);
    // No light: black but covered.
    scene.lights.clear();
    EXPECT_PIXEL_NEAR(SceneRenderer::render(scene, 64, 64).pixel(32, 32), (Rgba{0, 0, 0, 1}), 1e-6f);
}
