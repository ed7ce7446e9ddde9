#include "PolygonTriangulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace PolygonTriangulation {

namespace {

struct Node {
    int index;
    double x;
    double y;
    Node* prev = nullptr;
    Node* next = nullptr;
};

// > 0 when r lies left of the line p -> q.
double orient(const Node* p, const Node* q, const Node* r)
{
    return (q->x - p->x) * (r->y - p->y) - (q->y - p->y) * (r->x - p->x);
}

bool samePoint(const Node* a, const Node* b)
{
    return a->x == b->x && a->y == b->y;
}

bool insideTriangle(const Node* a, const Node* b, const Node* c, const Node* p)
{
    return orient(a, b, p) >= 0 && orient(b, c, p) >= 0 && orient(c, a, p) >= 0;
}

class Polygon {
public:
    explicit Polygon(std::size_t capacity) { m_nodes.reserve(capacity * 2 + 16); }

    // A closed ring of the points in order; returns one of its nodes.
    Node* ring(const QList<QPointF>& points, int firstIndex)
    {
        Node* first = nullptr;
        Node* last = nullptr;
        for (int i = 0; i < points.size(); ++i) {
            Node* node = make(firstIndex + i, points[i].x(), points[i].y());
            if (!first)
                first = node;
            else {
                last->next = node;
                node->prev = last;
            }
            last = node;
        }
        if (first) {
            last->next = first;
            first->prev = last;
        }
        return first;
    }

    // Joins a to b by a two-way bridge; returns the copy of b that starts the other side.
    Node* split(Node* a, Node* b)
    {
        Node* a2 = make(a->index, a->x, a->y);
        Node* b2 = make(b->index, b->x, b->y);
        Node* an = a->next;
        Node* bp = b->prev;
        a->next = b;
        b->prev = a;
        a2->next = an;
        an->prev = a2;
        b2->next = a2;
        a2->prev = b2;
        bp->next = b2;
        b2->prev = bp;
        return b2;
    }

private:
    Node* make(int index, double x, double y)
    {
        m_nodes.push_back(std::make_unique<Node>(Node{index, x, y}));
        return m_nodes.back().get();
    }

    std::vector<std::unique_ptr<Node>> m_nodes;
};

void unlink(Node* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

// Whether the direction a -> b starts inside the polygon's angle at a.
bool locallyInside(const Node* a, const Node* b)
{
    if (orient(a->prev, a, a->next) >= 0)
        return orient(a, a->next, b) >= 0 && orient(a->prev, a, b) >= 0;
    return orient(a, a->next, b) >= 0 || orient(a->prev, a, b) >= 0;
}

// The outline node that the hole's rightmost node m can see along the ray towards +x.
Node* findBridge(Node* m, Node* outline)
{
    double bestX = std::numeric_limits<double>::infinity();
    Node* edgeStart = nullptr;
    Node* p = outline;
    do {
        Node* q = p->next;
        // Edges that cross the ray going up (the interior lies on their left).
        if (p->y <= m->y && q->y >= m->y && q->y > p->y) {
            const double x = p->x + (m->y - p->y) * (q->x - p->x) / (q->y - p->y);
            if (x >= m->x && x < bestX) {
                bestX = x;
                edgeStart = p;
            }
        }
        p = q;
    } while (p != outline);
    if (!edgeStart)
        return nullptr;

    Node* candidate = edgeStart->x >= edgeStart->next->x ? edgeStart : edgeStart->next;
    if (edgeStart->y == m->y && edgeStart->x == bestX)
        candidate = edgeStart;
    else if (edgeStart->next->y == m->y && edgeStart->next->x == bestX)
        candidate = edgeStart->next;

    // Reflex nodes inside the triangle (m, hit, candidate) hide the candidate; take the one
    // closest in angle to the ray.
    const Node hit{-1, bestX, m->y};
    Node* best = candidate;
    double bestTangent = std::numeric_limits<double>::infinity();
    p = outline;
    do {
        if (p != candidate && p->x >= m->x && p->x <= candidate->x && !samePoint(p, m)) {
            const bool inside = insideTriangle(m, &hit, candidate, p) || insideTriangle(m, candidate, &hit, p);
            if (inside && locallyInside(p, m)) {
                const double tangent = std::abs(m->y - p->y) / std::max(p->x - m->x, 1e-12);
                if (tangent < bestTangent || (tangent == bestTangent && p->x < best->x)) {
                    bestTangent = tangent;
                    best = p;
                }
            }
        }
        p = p->next;
    } while (p != outline);

    // Of several nodes at the same place (earlier bridges), take one whose angle holds m.
    if (!locallyInside(best, m)) {
        p = outline;
        do {
            if (samePoint(p, best) && locallyInside(p, m))
                return p;
            p = p->next;
        } while (p != outline);
    }
    return best;
}

// Removes repeated points and straight-through points; returns a node of what is left.
Node* filter(Node* start)
{
    Node* p = start;
    bool again;
    do {
        again = false;
        if (p->next == p || p->next == p->prev)
            return p;
        if (samePoint(p, p->next) || orient(p->prev, p, p->next) == 0) {
            Node* prev = p->prev;
            unlink(p);
            p = start = prev;
            again = true;
        } else {
            p = p->next;
        }
    } while (again || p != start);
    return p;
}

bool isEar(const Node* b)
{
    const Node* a = b->prev;
    const Node* c = b->next;
    if (orient(a, b, c) <= 0)
        return false;
    for (const Node* p = c->next; p != a; p = p->next) {
        if (samePoint(p, a) || samePoint(p, b) || samePoint(p, c))
            continue;
        if (insideTriangle(a, b, c, p))
            return false;
    }
    return true;
}

void clip(Node* ear, std::vector<std::array<int, 3>>& triangles)
{
    int stage = 0;
    Node* stop = ear;
    while (ear->prev != ear->next) {
        Node* prev = ear->prev;
        Node* next = ear->next;
        if (isEar(ear)) {
            triangles.push_back({prev->index, ear->index, next->index});
            unlink(ear);
            ear = next->next;
            stop = ear;
            continue;
        }
        ear = next;
        if (ear != stop)
            continue;
        // A full turn without an ear.
        if (stage == 0) {
            ear = stop = filter(ear);
            stage = 1;
            continue;
        }
        // Still stuck (touching or crossing contours): cut a corner anyway so the loop ends.
        if (orient(ear->prev, ear, ear->next) > 0)
            triangles.push_back({ear->prev->index, ear->index, ear->next->index});
        Node* after = ear->next;
        unlink(ear);
        ear = stop = after;
        stage = 0;
    }
}

} // namespace

std::vector<std::array<int, 3>> triangulate(const QList<QPointF>& outline, const QList<QList<QPointF>>& holes)
{
    std::vector<std::array<int, 3>> triangles;
    if (outline.size() < 3)
        return triangles;
    std::size_t total = outline.size();
    for (const auto& hole : holes)
        total += hole.size();
    Polygon polygon(total);
    triangles.reserve(total);

    Node* outer = polygon.ring(outline, 0);
    struct HoleStart {
        Node* rightmost;
    };
    std::vector<HoleStart> starts;
    int offset = outline.size();
    for (const auto& hole : holes) {
        if (hole.size() >= 3) {
            Node* ring = polygon.ring(hole, offset);
            Node* rightmost = ring;
            for (Node* p = ring->next; p != ring; p = p->next)
                if (p->x > rightmost->x || (p->x == rightmost->x && p->y < rightmost->y))
                    rightmost = p;
            starts.push_back({rightmost});
        }
        offset += hole.size();
    }
    // Bridges from the rightmost hole first, so later bridges can cross no earlier one.
    std::sort(starts.begin(), starts.end(), [](const HoleStart& a, const HoleStart& b) {
        return a.rightmost->x > b.rightmost->x;
    });
    for (const HoleStart& start : starts) {
        Node* bridge = findBridge(start.rightmost, outer);
        if (!bridge)
            continue; // a hole outside the outline: left out
        polygon.split(bridge, start.rightmost);
        outer = bridge;
    }
    clip(filter(outer), triangles);
    return triangles;
}

} // namespace PolygonTriangulation
