#include "platform/scene3d/ExtrudedOutline.h"
#include "platform/scene3d/TextOutline.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

namespace {

using namespace ExtrudedOutline;

QPainterPath rectangles(const QList<QRectF>& rects)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF& r : rects)
        path.addRect(r);
    return path;
}

// Area of an element's triangles projected on the xy plane (signed: counter-clockwise positive).
double projectedArea(const TriangleMesh& mesh, Element element)
{
    double sum = 0;
    const auto& indices = mesh.elements[element];
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vector3 a = mesh.vertices[indices[i]].position, b = mesh.vertices[indices[i + 1]].position,
                      c = mesh.vertices[indices[i + 2]].position;
        sum += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return sum;
}

// Every triangle winds so that its face normal agrees with its vertex normals (outward).
void expectOutwardWinding(const TriangleMesh& mesh)
{
    for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
        const auto& indices = mesh.elements[e];
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const auto& a = mesh.vertices[indices[i]];
            const auto& b = mesh.vertices[indices[i + 1]];
            const auto& c = mesh.vertices[indices[i + 2]];
            const Vector3 face = (b.position - a.position).cross(c.position - a.position);
            if (face.length() < 1e-9)
                continue;
            ASSERT_GT(face.dot(a.normal + b.normal + c.normal), 0) << "element " << e << " triangle " << i / 3;
        }
    }
}

} // namespace

TEST(ExtrudedOutlineTest, BoxHasChamferedFacesAndOutwardTriangles)
{
    const TriangleMesh mesh = extrude(rectangles({QRectF(0, 0, 20, 10)}), 6, 1, 0.35);
    ASSERT_EQ(mesh.elements.size(), std::size_t(elementCount));
    EXPECT_EQ(mesh.bounds(), (TriangleMesh::Bounds{{0, 0, 0}, {20, 10, 6}}));
    // Faces are inset by the chamfer on every side.
    EXPECT_NEAR(projectedArea(mesh, frontFace), 18 * 8, 1e-9);
    EXPECT_NEAR(projectedArea(mesh, backFace), -18 * 8, 1e-9);
    for (Element e : {sides, frontChamfer, backChamfer})
        EXPECT_EQ(mesh.elements[e].size(), std::size_t(4 * 6)) << e; // two triangles per edge
    for (std::uint32_t i : mesh.elements[frontFace])
        EXPECT_EQ(mesh.vertices[i].position.z, 6);
    expectOutwardWinding(mesh);
}

TEST(ExtrudedOutlineTest, ChamferIsLimitedToHalfTheDepthAndShrinksOnThinStrokes)
{
    // Depth 2 allows a chamfer of 1 at most.
    const TriangleMesh shallow = extrude(rectangles({QRectF(0, 0, 20, 10)}), 2, 5, 0.35);
    EXPECT_NEAR(projectedArea(shallow, frontFace), 18 * 8, 1e-9);
    EXPECT_TRUE(shallow.elements[sides].empty());

    // A stroke 4 wide cannot take an inset of 3 per side: the face keeps a positive area.
    const TriangleMesh thin = extrude(rectangles({QRectF(0, 0, 4, 40)}), 10, 3, 0.35);
    EXPECT_GT(projectedArea(thin, frontFace), 0);
    EXPECT_LT(projectedArea(thin, frontFace), 4 * 40);
    expectOutwardWinding(thin);

    // No chamfer, no depth: just two faces.
    const TriangleMesh flat = extrude(rectangles({QRectF(0, 0, 4, 4)}), 0, 0, 0.35);
    EXPECT_NEAR(projectedArea(flat, frontFace), 16, 1e-9);
    EXPECT_TRUE(flat.elements[sides].empty() && flat.elements[frontChamfer].empty());
}

TEST(ExtrudedOutlineTest, HolesAndOverlapsFollowTheNonZeroRule)
{
    // A ring: the inner contour runs the other way.
    QPainterPath ring;
    ring.addRect(QRectF(0, 0, 10, 10));
    QPainterPath hole;
    hole.addRect(QRectF(3, 3, 4, 4));
    ring.addPath(hole.toReversed());
    const TriangleMesh ringMesh = extrude(ring, 4, 0.5, 0.35);
    EXPECT_NEAR(projectedArea(ringMesh, frontFace), 9 * 9 - 5 * 5, 1e-9);
    expectOutwardWinding(ringMesh);

    // Overlapping contours of one direction merge into one shape.
    const TriangleMesh merged = extrude(rectangles({QRectF(0, 0, 10, 10), QRectF(5, 5, 10, 10)}), 4, 0, 0.35);
    EXPECT_NEAR(projectedArea(merged, frontFace), 175, 1e-9);
}

TEST(ExtrudedOutlineTest, CurvesAreFlattenedWithinTheTolerance)
{
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 50, 50);
    for (double flatness : {0.35, 2.0}) {
        const auto polygons = flattened(circle, flatness);
        ASSERT_EQ(polygons.size(), 1);
        for (const QPointF& p : polygons[0])
            EXPECT_NEAR(std::hypot(p.x(), p.y()), 50, 0.05);
        // Chord midpoints stay within the tolerance of the circle.
        const auto& c = polygons[0];
        for (int i = 0; i < c.size(); ++i) {
            const QPointF mid = (c[i] + c[(i + 1) % c.size()]) / 2;
            EXPECT_LT(50 - std::hypot(mid.x(), mid.y()), flatness + 0.05);
        }
    }
    EXPECT_GT(flattened(circle, 0.35)[0].size(), flattened(circle, 2.0)[0].size());
}

TEST(ExtrudedOutlineTest, TextLinesAreCentredAndStackedDownwards)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_GE(id, 0);
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(100);
    const QRectF one = TextOutline::path(QStringLiteral("HI"), font).boundingRect();
    EXPECT_NEAR(one.center().x(), 0, 8); // side bearings differ a little
    EXPECT_GT(one.top(), -1);            // y up: the caps rise above the baseline
    EXPECT_NEAR(one.height(), 73, 2);    // cap height of the face at 100 px

    const QRectF two = TextOutline::path(QStringLiteral("HI\r\nHI"), font).boundingRect();
    EXPECT_LT(two.top(), -100); // the second line lies one line below
    EXPECT_NEAR(two.width(), one.width(), 1e-6);

    const TriangleMesh mesh = extrude(TextOutline::path(QStringLiteral("HI"), font), 20, 1.2, 0.35);
    EXPECT_TRUE(mesh.bounds().hasArea());
    expectOutwardWinding(mesh);
    EXPECT_FALSE(extrude(TextOutline::path(QStringLiteral("\u200B"), font), 20, 1.2, 0.35).bounds().hasArea());
}
