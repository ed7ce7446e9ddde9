/*
 * Flattens a painter path into polygons, merges them, sorts them into filled regions with holes,
 * and builds faces, walls and chamfers for each region in one triangle mesh. Data runs from
 * extrude through flattened, cleaned and shapes to addShape, which writes through a MeshBuilder
 * shared by the regions. Winding carries meaning after shapes: edgeNormal then points out of the
 * material for outlines and holes alike, so one inset routine serves both. Contours close
 * implicitly, from the last point back to the first, without repeating it.
 */
#include "ExtrudedOutline.h"

#include "platform/scene3d/PolygonTriangulation.h"

#include <algorithm>
#include <cmath>

namespace ExtrudedOutline {

namespace {

using Contour = QList<QPointF>;

// Adjacent edges closer than this in direction share a normal (rounded sides).
const double smoothCosine = std::cos(35.0 * M_PI / 180.0);
// Longest miter of an inset corner, in chamfer radii.
constexpr double miterLimit = 3.0;

// Shoelace sum: positive for a counter-clockwise contour with y up, negative for a clockwise one.
// The unit square gives +1 or -1.
double signedArea(const Contour& c)
{
    double sum = 0;
    for (int i = 0, n = c.size(); i < n; ++i) {
        const QPointF& a = c[i];
        const QPointF& b = c[(i + 1) % n];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

// Counts how often a ray from p towards +x crosses the contour; an odd count means inside.
bool contains(const Contour& c, QPointF p)
{
    bool inside = false;
    for (int i = 0, n = c.size(), j = n - 1; i < n; j = i++) {
        const QPointF& a = c[i];
        const QPointF& b = c[j];
        // An edge counts when exactly one end lies strictly above p, so a corner at the ray's
        // height is not counted twice, and a horizontal edge never reaches the division by its
        // zero height.
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a, zero when the three are in line.
double cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Drops repeated points and points on a straight line through their neighbours.
Contour cleaned(const Contour& input)
{
    Contour c = input;
    bool changed = true;
    // Removing a point can put its neighbours in line with each other, so passes repeat until one
    // removes nothing.
    while (changed && c.size() >= 3) {
        changed = false;
        for (int i = 0; i < c.size() && c.size() >= 3; ++i) {
            const int n = c.size();
            const QPointF& prev = c[(i + n - 1) % n];
            const QPointF& next = c[(i + 1) % n];
            const QPointF d = c[i] - prev;
            if (std::abs(d.x()) + std::abs(d.y()) < 1e-9 || std::abs(cross(prev, c[i], next)) < 1e-9) {
                c.removeAt(i);
                changed = true;
                // The next point has moved into slot i; stepping back makes the loop test it
                // instead of skipping it.
                --i;
            }
        }
    }
    return c.size() >= 3 ? c : Contour{};
}

// Right-hand unit normal of the edge a -> b: outward when the filled area lies on the left.
QPointF edgeNormal(QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    return length > 0 ? QPointF(d.y() / length, -d.x() / length) : QPointF(0, 0);
}

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// One filled region: an outline (counter-clockwise) and its holes (clockwise).
struct Shape {
    QList<Contour> contours; // outline first
};

// Per vertex of a contour: the normals of the edge before and after, and whether they blend.
struct CornerNormals {
    QList<QPointF> before;
    QList<QPointF> after;
    QList<bool> smooth;
    QList<QPointF> blended;
};

// Entry i of each list belongs to c[i], so the result only fits a contour with the same points in
// the same order.
CornerNormals cornerNormals(const Contour& c)
{
    CornerNormals result;
    const int n = c.size();
    for (int i = 0; i < n; ++i) {
        const QPointF before = edgeNormal(c[(i + n - 1) % n], c[i]);
        const QPointF after = edgeNormal(c[i], c[(i + 1) % n]);
        result.before.append(before);
        result.after.append(after);
        // The limit is a 35° turn: a regular 12-gon turns 30° at each corner and is shaded round,
        // while an octagon turns 45° and keeps hard edges.
        result.smooth.append(dot(before, after) > smoothCosine);
        QPointF sum = before + after;
        const double length = std::hypot(sum.x(), sum.y());
        // Opposite normals, where the outline doubles back on itself, sum to zero and have no
        // middle direction, so the later edge's normal stands in.
        result.blended.append(length > 0 ? sum / length : after);
    }
    return result;
}

// Moves each corner so that both of its edges shift by `distance` into the material: outlines
// shrink and holes grow. The result has one point per input point, which lets addShape pair the
// two by index.
Contour inset(const Contour& c, const CornerNormals& normals, double distance)
{
    Contour result;
    result.reserve(c.size());
    for (int i = 0; i < c.size(); ++i) {
        const QPointF a = normals.before[i], b = normals.after[i];
        const double denominator = 1 + dot(a, b);
        // For a right angle with normals (1,0) and (0,1) the miter is (1,1), which moves both
        // edges by exactly one unit. The sharper the corner, the longer the miter; the limit below
        // stops it from shooting far across the shape.
        QPointF miter = denominator > 1e-6 ? (a + b) / denominator : b;
        const double length = std::hypot(miter.x(), miter.y());
        if (length > miterLimit)
            miter *= miterLimit / length;
        result.append(c[i] - miter * distance);
    }
    return result;
}

// Signs are tested strictly, so segments that merely touch or lie along one another do not count
// as crossing.
bool segmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether inset contours keep their turn and cross neither themselves nor each other.
bool insetHolds(const QList<Contour>& originals, const QList<Contour>& insets)
{
    struct Edge {
        QPointF a, b;
        double minX, maxX, minY, maxY;
        int contour, index, count;
    };
    std::vector<Edge> edges;
    for (int k = 0; k < insets.size(); ++k) {
        const Contour& c = insets[k];
        const double before = signedArea(originals[k]), after = signedArea(c);
        // Written as a negation so that a zero or NaN area fails too: a square of side 2 inset by
        // 1 collapses to a point with area 0.
        if (!(before * after > 0))
            return false;
        for (int i = 0; i < c.size(); ++i) {
            const QPointF a = c[i], b = c[(i + 1) % c.size()];
            edges.push_back({a, b, std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()),
                             std::max(a.y(), b.y()), k, i, static_cast<int>(c.size())});
        }
    }
    // With the edges sorted by left end, the inner loop can stop at the first one that starts
    // beyond e's right end, since those after it start no further left. This avoids testing each
    // edge against all others.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.minX < r.minX; });
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& e = edges[i];
        for (std::size_t j = i + 1; j < edges.size() && edges[j].minX <= e.maxX; ++j) {
            const Edge& f = edges[j];
            if (f.minY > e.maxY || f.maxY < e.minY)
                continue;
            if (e.contour == f.contour) {
                // Neighbouring edges share a corner and are skipped; a gap of count - 1 is the
                // closing edge next to the first one.
                const int gap = std::abs(e.index - f.index);
                if (gap == 1 || gap == e.count - 1)
                    continue;
            }
            if (segmentsCross(e.a, e.b, f.a, f.b))
                return false;
        }
    }
    return true;
}

// Sorts contours by how many others contain them: even depth is an outline, odd depth a hole. A
// ring with a dot in its middle has depths 0, 1 and 2 and gives two shapes, the ring with its hole
// and the dot. Needs contours that do not cross and have at least two points.
QList<Shape> shapes(const QList<Contour>& contours)
{
    const int n = contours.size();
    QList<int> depth(n, 0);
    for (int i = 0; i < n; ++i) {
        // The middle of an edge is probed instead of a corner, because separate contours may meet
        // at a corner, where the containment test could go either way.
        const QPointF probe = (contours[i][0] + contours[i][1]) / 2;
        for (int j = 0; j < n; ++j)
            if (j != i && contains(contours[j], probe))
                ++depth[i];
    }
    QList<Shape> result;
    QList<int> shapeOf(n, -1);
    for (int i = 0; i < n; ++i) {
        if (depth[i] % 2 != 0)
            continue;
        Contour c = contours[i];
        if (signedArea(c) < 0)
            std::reverse(c.begin(), c.end());
        shapeOf[i] = result.size();
        result.append(Shape{{c}});
    }
    // Holes need a second pass: their outline may come later in the list, and shapeOf is complete
    // only once the first pass has ended.
    for (int i = 0; i < n; ++i) {
        if (depth[i] % 2 == 0)
            continue;
        // The parent is the containing outline one level up.
        const QPointF probe = (contours[i][0] + contours[i][1]) / 2;
        for (int j = 0; j < n; ++j) {
            if (shapeOf[j] < 0 || depth[j] != depth[i] - 1 || !contains(contours[j], probe))
                continue;
            Contour c = contours[i];
            if (signedArea(c) > 0)
                std::reverse(c.begin(), c.end());
            result[shapeOf[j]].contours.append(c);
            break;
        }
    }
    return result;
}

class MeshBuilder {
public:
    // One index list per Element must exist before triangle() indexes them; lists already in the
    // mesh are replaced.
    explicit MeshBuilder(TriangleMesh& mesh) : m_mesh(mesh) { m_mesh.elements.assign(elementCount, {}); }

    std::uint32_t vertex(QPointF p, double z, const Vector3& normal)
    {
        m_mesh.vertices.push_back({{p.x(), p.y(), z}, normal});
        return static_cast<std::uint32_t>(m_mesh.vertices.size() - 1);
    }

    void triangle(Element element, std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        auto& indices = m_mesh.elements[element];
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }

    // A quad a, b, c, d given counter-clockwise seen from outside.
    void quad(Element element, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        triangle(element, a, b, c);
        triangle(element, a, c, d);
    }

private:
    TriangleMesh& m_mesh;
};

// With a unit normal in the plane, z = 1 or -1 gives the 45° slope of a chamfer: (1,0) and 1
// become about (0.71, 0, 0.71).
Vector3 tilted(QPointF normal, double z)
{
    return Vector3{normal.x(), normal.y(), z}.normalized();
}

void addShape(MeshBuilder& builder, const Shape& shape, double depth, double chamfer)
{
    QList<CornerNormals> normals;
    for (const Contour& c : shape.contours)
        normals.append(cornerNormals(c));

    // The largest chamfer up to the requested one whose inset outline does not fold over.
    QList<Contour> insets = shape.contours;
    double radius = chamfer;
    // Tries the requested radius and then six halvings, so 8 goes down to 0.125. If that fails as
    // well, radius becomes 0, insets stay the original contours and the shape gets no chamfer.
    // Outline and holes share one radius, as they are tested together.
    for (int attempt = 0; radius > 0; ++attempt) {
        QList<Contour> candidate;
        for (int k = 0; k < shape.contours.size(); ++k)
            candidate.append(inset(shape.contours[k], normals[k], radius));
        if (insetHolds(shape.contours, candidate)) {
            insets = candidate;
            break;
        }
        radius = attempt < 6 ? radius / 2 : 0;
    }

    // Faces.
    QList<Contour> holes = insets.mid(1);
    // The triangles index the outline's points followed by each hole's in turn. The loop below
    // adds vertices in that same order, so front[t[0]] and back[t[0]] need no further mapping.
    const auto triangles = PolygonTriangulation::triangulate(insets.front(), holes);
    std::vector<std::uint32_t> front, back;
    for (const Contour& c : insets)
        for (const QPointF& p : c) {
            front.push_back(builder.vertex(p, depth, {0, 0, 1}));
            back.push_back(builder.vertex(p, 0, {0, 0, -1}));
        }
    for (const auto& t : triangles) {
        builder.triangle(frontFace, front[t[0]], front[t[1]], front[t[2]]);
        // The back is seen from -z, so two corners swap to keep the triangle counter-clockwise
        // from outside.
        builder.triangle(backFace, back[t[0]], back[t[2]], back[t[1]]);
    }

    // Sides and chamfers, edge by edge.
    const double bottom = radius, top = depth - radius;
    for (int k = 0; k < shape.contours.size(); ++k) {
        const Contour& outer = shape.contours[k];
        const Contour& inner = insets[k];
        const CornerNormals& corner = normals[k];
        const int n = outer.size();
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const QPointF edge = corner.after[i];
            // At a smooth corner both adjoining quads take the same blended normal and the shading
            // runs on; at a sharp one each keeps its own edge normal. That is why vertices are not
            // shared between quads.
            const QPointF na = corner.smooth[i] ? corner.blended[i] : edge;
            const QPointF nb = corner.smooth[j] ? corner.blended[j] : edge;
            if (top - bottom > 1e-9) {
                const Vector3 sa{na.x(), na.y(), 0}, sb{nb.x(), nb.y(), 0};
                // C++ leaves the order in which these arguments are evaluated open, so the
                // vertices may be stored in any order; the returned indices still put each corner
                // in its place.
                builder.quad(sides, builder.vertex(outer[i], bottom, sa), builder.vertex(outer[j], bottom, sb),
                             builder.vertex(outer[j], top, sb), builder.vertex(outer[i], top, sa));
            }
            if (radius > 0) {
                builder.quad(frontChamfer, builder.vertex(outer[i], top, tilted(na, 1)),
                             builder.vertex(outer[j], top, tilted(nb, 1)), builder.vertex(inner[j], depth, tilted(nb, 1)),
                             builder.vertex(inner[i], depth, tilted(na, 1)));
                builder.quad(backChamfer, builder.vertex(inner[i], 0, tilted(na, -1)),
                             builder.vertex(inner[j], 0, tilted(nb, -1)), builder.vertex(outer[j], bottom, tilted(nb, -1)),
                             builder.vertex(outer[i], bottom, tilted(na, -1)));
            }
        }
    }
}

// Leaves out p0, which the caller has already appended. The points come by value because p0 is the
// last element of `out` in that call, and appending may move the list's storage.
void flattenCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double flatness, Contour& out)
{
    const QPointF d1 = p0 - 2 * p1 + p2, d2 = p1 - 2 * p2 + p3;
    const double d = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    // Uniform steps keep the chord within 3/4 · d / n² of the curve.
    const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(0.75 * d / flatness))), 1, 256);
    for (int s = 1; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps, u = 1 - t;
        out.append(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
}

} // namespace

QList<QList<QPointF>> flattened(const QPainterPath& path, double flatness)
{
    // The lower bound keeps the division in flattenCubic away from zero.
    flatness = std::max(flatness, 1e-3);
    QList<Contour> result;
    Contour current;
    // Ends the current contour: drops an end point that repeats the start, and discards anything
    // with fewer than three points, which encloses no area.
    const auto flush = [&] {
        if (current.size() >= 2 && current.front() == current.back())
            current.removeLast();
        if (current.size() >= 3)
            result.append(current);
        current.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            flush();
            current.append(e);
            break;
        case QPainterPath::LineToElement: current.append(e); break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic as three elements: this one is the first control point, the next
            // two are the second control point and the end. They are consumed together; an
            // incomplete triple is ignored.
            if (i + 2 < path.elementCount() && !current.isEmpty()) {
                flattenCubic(current.back(), e, path.elementAt(i + 1), path.elementAt(i + 2), flatness, current);
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    // No move follows the last contour, so it is stored here.
    flush();
    return result;
}

TriangleMesh extrude(const QPainterPath& outline, double depth, double chamfer, double flatness)
{
    TriangleMesh mesh;
    depth = std::max(depth, 0.0);
    // Depth has to be made non-negative first, since std::clamp requires its lower bound not to
    // exceed the upper one.
    chamfer = std::clamp(chamfer, 0.0, depth / 2);

    // Overlapping contours (common in fonts) are merged into one non-overlapping set first.
    QPainterPath polygons;
    // Under the winding rule overlapping contours of the same direction unite; the odd-even rule
    // would cut a hole where they overlap.
    polygons.setFillRule(Qt::WindingFill);
    for (const Contour& c : flattened(outline, flatness)) {
        polygons.addPolygon(QPolygonF(c));
        polygons.closeSubpath();
    }
    QList<Contour> contours;
    for (const QPolygonF& polygon : polygons.simplified().toSubpathPolygons()) {
        Contour c(polygon.begin(), polygon.end());
        if (c.size() >= 2 && c.front() == c.back())
            c.removeLast();
        c = cleaned(c);
        // Slivers without real area are dropped, and so are the empty contours cleaned returns,
        // because shapes reads the first two points of each one.
        if (!c.isEmpty() && std::abs(signedArea(c)) > 1e-9)
            contours.append(c);
    }

    MeshBuilder builder(mesh);
    for (const Shape& shape : shapes(contours))
        addShape(builder, shape, depth, chamfer);
    return mesh;
}

} // namespace ExtrudedOutline
