#include "ExcavationReference.h"

#include "KorEdge.h"
#include "KorFace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace
{
// The part of the terrain over the head that counts as touching a border.
constexpr double kTouch = 1e-7;

struct sFlat
{
    double X, Y;
};
// A convex polygon of a few corners: a triangle clipped by a few lines.
struct Polygon
{
    sFlat P[16];
    size_t N = 0;
    Polygon() = default;
    Polygon(std::initializer_list<sFlat> corners)
    {
        for (const sFlat& c : corners)
            P[N++] = c;
    }
    size_t size() const { return N; }
    const sFlat& operator[](size_t k) const { return P[k]; }
    void push_back(const sFlat& p)
    {
        if (N < 16)
            P[N++] = p;
    }
    const sFlat* begin() const { return P; }
    const sFlat* end() const { return P + N; }
};

// f(x, y) = A x + B y + C.
struct sLinear
{
    double A = 0.0, B = 0.0, C = 0.0;
    double At(double x, double y) const { return A * x + B * y + C; }
};

// The part of the polygon (a Polygon, or a std::vector<sFlat> of any size)
// where f >= 0.
template <class Ring> Ring Clip(const Ring& poly, const sLinear& f)
{
    Ring out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
    {
        const sFlat& p = poly[i];
        const sFlat& q = poly[(i + 1) % n];
        const double fp = f.At(p.X, p.Y), fq = f.At(q.X, q.Y);
        if (fp >= 0.0)
            out.push_back(p);
        if ((fp >= 0.0) != (fq >= 0.0))
        {
            const double t = fp / (fp - fq);
            out.push_back(sFlat{p.X + t * (q.X - p.X), p.Y + t * (q.Y - p.Y)});
        }
    }
    return out;
}

template <class Ring> double SignedArea(const Ring& poly)
{
    double twice = 0.0;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        twice += poly[j].X * poly[i].Y - poly[i].X * poly[j].Y;
    return poly.size() < 3 ? 0.0 : 0.5 * twice;
}

// The integral of f over the polygon.
double Integral(const Polygon& poly, const sLinear& f)
{
    double total = 0.0;
    for (size_t k = 2; k < poly.size(); ++k)
    {
        const sFlat &a = poly[0], &b = poly[k - 1], &c = poly[k];
        const double twice = (b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y);
        total += 0.5 * std::fabs(twice) * (f.At(a.X, a.Y) + f.At(b.X, b.Y) + f.At(c.X, c.Y)) / 3.0;
    }
    return total;
}

// The half-planes inside a plan triangle; false for one of no area (its
// corners in a line, within rounding).
bool Sides(const sFlat* p, sLinear* sides)
{
    const double area = (p[1].X - p[0].X) * (p[2].Y - p[0].Y) - (p[1].Y - p[0].Y) * (p[2].X - p[0].X);
    double longest = 0.0;
    for (int k = 0; k < 3; ++k)
        longest = std::max(longest, std::hypot(p[(k + 1) % 3].X - p[k].X, p[(k + 1) % 3].Y - p[k].Y));
    if (std::fabs(area) <= 1e-12 * longest * longest)
        return false;
    const double s = area > 0.0 ? 1.0 : -1.0;
    for (int k = 0; k < 3; ++k)
    {
        const sFlat& a = p[k];
        const sFlat& b = p[(k + 1) % 3];
        // Left of a -> b, times the turning.
        sides[k].A = -(b.Y - a.Y) * s;
        sides[k].B = (b.X - a.X) * s;
        sides[k].C = ((b.Y - a.Y) * a.X - (b.X - a.X) * a.Y) * s;
    }
    return true;
}

// The plane z = f(x, y) through three points; false for a vertical one.
bool PlaneOf(const LumPoint& a, const LumPoint& b, const LumPoint& c, sLinear& f)
{
    const LumPoint n = (b - a) ^ (c - a);
    if (std::fabs(n.z) <= 1e-12 * std::sqrt(n * n))
        return false;
    f.A = -n.x / n.z;
    f.B = -n.y / n.z;
    f.C = a.z - f.A * a.x - f.B * a.y;
    return true;
}

struct sTriangle
{
    sFlat P[3];
    double Z[3];
    sLinear Inside[3];
    sLinear Height;
    double Lo[2], Hi[2];
};

} // namespace

// The terrain's triangles, found by plan box through a uniform grid.
class ExcavationReference::TerrainIndex
{
public:
    explicit TerrainIndex(const KorMesh& terrain)
    {
        std::vector<LumPoint> ring;
        for (int id = 0; id < terrain.GetFaceVectorSize(); ++id)
        {
            const KorFace* f = terrain.GetFace(id);
            if (!f)
                continue;
            terrain.GetFacePoints(f, ring);
            for (size_t k = 2; k < ring.size(); ++k)
            {
                sTriangle t;
                const LumPoint corners[3] = {ring[0], ring[k - 1], ring[k]};
                for (int c = 0; c < 3; ++c)
                {
                    t.P[c] = sFlat{corners[c].x, corners[c].y};
                    t.Z[c] = corners[c].z;
                }
                if (!Sides(t.P, t.Inside) || !PlaneOf(corners[0], corners[1], corners[2], t.Height))
                    continue;
                t.Lo[0] = std::min({t.P[0].X, t.P[1].X, t.P[2].X});
                t.Lo[1] = std::min({t.P[0].Y, t.P[1].Y, t.P[2].Y});
                t.Hi[0] = std::max({t.P[0].X, t.P[1].X, t.P[2].X});
                t.Hi[1] = std::max({t.P[0].Y, t.P[1].Y, t.P[2].Y});
                mTriangles.push_back(t);
            }
        }
        if (mTriangles.empty())
            return;
        mLo[0] = mLo[1] = 1e300;
        double hi[2] = {-1e300, -1e300}, area = 0.0;
        for (const sTriangle& t : mTriangles)
            for (int a = 0; a < 2; ++a)
            {
                mLo[a] = std::min(mLo[a], t.Lo[a]);
                hi[a] = std::max(hi[a], t.Hi[a]);
            }
        for (const sTriangle& t : mTriangles)
            area += (t.Hi[0] - t.Lo[0]) * (t.Hi[1] - t.Lo[1]);
        mCell = std::max(1e-9, std::sqrt(area / mTriangles.size()));
        for (int a = 0; a < 2; ++a)
            mCount[a] = std::max(1, std::min(2000, static_cast<int>((hi[a] - mLo[a]) / mCell) + 1));
        mCells.assign(static_cast<size_t>(mCount[0] * mCount[1]), {});
        for (size_t k = 0; k < mTriangles.size(); ++k)
        {
            int i0, j0, i1, j1;
            Range(mTriangles[k].Lo, mTriangles[k].Hi, i0, j0, i1, j1);
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                    mCells[static_cast<size_t>(j * mCount[0] + i)].push_back(static_cast<int>(k));
        }
        mSeen.assign(mTriangles.size(), 0);
    }

    // The triangles whose plan box meets the box lo-hi, each once.
    const std::vector<int>& Near(const double* lo, const double* hi)
    {
        mFound.clear();
        if (mTriangles.empty())
            return mFound;
        ++mStamp;
        int i0, j0, i1, j1;
        Range(lo, hi, i0, j0, i1, j1);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                for (int k : mCells[static_cast<size_t>(j * mCount[0] + i)])
                {
                    const sTriangle& t = mTriangles[static_cast<size_t>(k)];
                    if (mSeen[static_cast<size_t>(k)] == mStamp || t.Lo[0] > hi[0] || t.Hi[0] < lo[0] ||
                        t.Lo[1] > hi[1] || t.Hi[1] < lo[1])
                        continue;
                    mSeen[static_cast<size_t>(k)] = mStamp;
                    mFound.push_back(k);
                }
        return mFound;
    }
    const sTriangle& Get(int k) const { return mTriangles[static_cast<size_t>(k)]; }

private:
    void Range(const double* lo, const double* hi, int& i0, int& j0, int& i1, int& j1) const
    {
        const auto cell = [this](double v, int a)
        { return std::max(0, std::min(mCount[a] - 1, static_cast<int>(std::floor((v - mLo[a]) / mCell)))); };
        i0 = cell(lo[0], 0);
        i1 = cell(hi[0], 0);
        j0 = cell(lo[1], 1);
        j1 = cell(hi[1], 1);
    }

    std::vector<sTriangle> mTriangles;
    std::vector<std::vector<int>> mCells;
    std::vector<unsigned> mSeen;
    std::vector<int> mFound;
    unsigned mStamp = 0;
    double mLo[2] = {0.0, 0.0};
    double mCell = 1.0;
    int mCount[2] = {1, 1};
};

namespace
{

// Whether the triangle's corners lie on or under the plane z = f(x, y):
// over it, the triangle's height above the plane never turns positive.
bool BelowPlane(const sTriangle& t, const sLinear& f)
{
    for (int c = 0; c < 3; ++c)
        if (t.Z[c] - f.At(t.P[c].X, t.P[c].Y) > 0.0)
            return false;
    return true;
}

// The range [w0, w1] of the plan segment a + w (b - a), w in [0, 1], over
// the triangle; false when empty.
bool SegmentOver(const sFlat& a, const sFlat& b, const sLinear* inside, double& w0, double& w1)
{
    w0 = 0.0;
    w1 = 1.0;
    for (int k = 0; k < 3; ++k)
    {
        const double fa = inside[k].At(a.X, a.Y), fb = inside[k].At(b.X, b.Y);
        if (fa < 0.0 && fb < 0.0)
            return false;
        if (fa < 0.0)
            w0 = std::max(w0, fa / (fa - fb));
        else if (fb < 0.0)
            w1 = std::min(w1, fa / (fa - fb));
    }
    return w0 <= w1;
}

// Whether above(w) - z(w), linear along the segment from a (height za) to
// b (zb), exceeds kTouch somewhere over [w0, w1], with above the plane.
bool RisesOver(const LumPoint& a, const LumPoint& b, const sLinear& plane, double w0, double w1,
               bool planeAbove)
{
    for (double w : {w0, w1})
    {
        const double x = a.x + w * (b.x - a.x), y = a.y + w * (b.y - a.y), z = a.z + w * (b.z - a.z);
        const double d = planeAbove ? plane.At(x, y) - z : z - plane.At(x, y);
        if (d > kTouch)
            return true;
    }
    return false;
}

// The faces' rings and the half-edges without a twin face, as segments.
void BorderSegments(const KorMesh& mesh, std::vector<std::pair<LumPoint, LumPoint>>& out)
{
    out.clear();
    for (int id = 0; id < mesh.GetEdgeVectorSize(); ++id)
    {
        const KorEdge* e = mesh.GetEdge(id);
        if (!e || e->Face < 0)
            continue;
        const KorEdge* twin = mesh.GetEdge(e->Opp);
        if (twin && twin->Face >= 0)
            continue;
        const KorVertex* a = mesh.GetVertex(e->Vertex);
        const KorVertex* b = twin ? mesh.GetVertex(twin->Vertex) : nullptr;
        if (a && b)
            out.emplace_back(LumPoint(a->X, a->Y, a->Z), LumPoint(b->X, b->Y, b->Z));
    }
}

double Axis(const LumPoint& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// The two coordinates a face is seen flat in: those left once the largest
// part of the normal of its sharpest corner is dropped.
void FlatAxes(const std::vector<LumPoint>& ring, int& u, int& v)
{
    LumPoint normal;
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k)
    {
        const LumPoint turn = (ring[k] - ring[(k + n - 1) % n]) ^ (ring[(k + 1) % n] - ring[k]);
        if (turn * turn > normal * normal)
            normal = turn;
    }
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    u = az >= ax && az >= ay ? 0 : (ay >= ax ? 2 : 1);
    v = az >= ax && az >= ay ? 1 : (ay >= ax ? 0 : 2);
}

double FlatCross(const LumPoint& o, const LumPoint& p, const LumPoint& q, int u, int v)
{
    return (Axis(p, u) - Axis(o, u)) * (Axis(q, v) - Axis(o, v)) -
           (Axis(p, v) - Axis(o, v)) * (Axis(q, u) - Axis(o, u));
}

using Triangle = std::array<LumPoint, 3>;

// The triangles of a face, in its turning: its outline is split where two
// of its sides cross into loops, again until none crosses (a quadrilateral
// whose opposite sides cross is the two triangles either side of the
// crossing), and each loop is cut into ears as seen flat (a face's corners
// need not be exactly coplanar, each triangle keeps its own plane). The
// crossings go to pinches.
std::vector<Triangle> FaceTriangles(const std::vector<LumPoint>& ring, std::vector<LumPoint>& pinches)
{
    int u = 0, v = 1;
    FlatAxes(ring, u, v);
    std::vector<std::vector<LumPoint>> open{ring}, loops;
    while (!open.empty() && loops.size() < 4 * ring.size())
    {
        const std::vector<LumPoint> loop = open.back();
        open.pop_back();
        const size_t n = loop.size();
        bool crossed = false;
        for (size_t i = 0; i < n && !crossed; ++i)
            for (size_t j = i + 2; j < n && !crossed; ++j)
            {
                if ((j + 1) % n == i)
                    continue;
                const LumPoint &a = loop[i], &b = loop[(i + 1) % n], &c = loop[j], &d = loop[(j + 1) % n];
                const double c1 = FlatCross(a, b, c, u, v), c2 = FlatCross(a, b, d, u, v);
                const double c3 = FlatCross(c, d, a, u, v), c4 = FlatCross(c, d, b, u, v);
                // Sides in one line (corners of a face along a straight
                // edge) touch, within rounding, rather than cross.
                const double tiny = 1e-9 * (b - a).Norm() * (d - c).Norm();
                if (!(c1 * c2 < 0.0 && c3 * c4 < 0.0) ||
                    std::min({std::fabs(c1), std::fabs(c2), std::fabs(c3), std::fabs(c4)}) <= tiny)
                    continue;
                crossed = true;
                const LumPoint x = a + (b - a) * (c3 / (c3 - c4));
                pinches.push_back(x);
                std::vector<LumPoint> first{x}, second{x};
                for (size_t k = i + 1; k <= j; ++k)
                    first.push_back(loop[k]);
                for (size_t k = j + 1; k <= i + n; ++k)
                    second.push_back(loop[k % n]);
                open.push_back(first);
                open.push_back(second);
            }
        if (!crossed)
            loops.push_back(loop);
    }
    std::vector<Triangle> triangles;
    for (std::vector<LumPoint> left : loops)
    {
        double twice = 0.0;
        for (size_t k = 2; k < left.size(); ++k)
            twice += FlatCross(left[0], left[k - 1], left[k], u, v);
        const double sign = twice < 0.0 ? -1.0 : 1.0;
        // Of the ears, the roundest: corners along a straight side would
        // otherwise make slivers whose planes the rounding blurs.
        while (left.size() > 3)
        {
            const size_t n = left.size();
            size_t ear = n;
            double best = 0.0;
            for (size_t k = 0; k < n; ++k)
            {
                const LumPoint &a = left[(k + n - 1) % n], &b = left[k], &c = left[(k + 1) % n];
                const double turn = FlatCross(a, b, c, u, v) * sign;
                const double round = turn / ((b - a) * (b - a) + (c - b) * (c - b) + (a - c) * (a - c));
                if (turn <= 0.0 || round <= best)
                    continue;
                bool empty = true;
                for (size_t m = 0; m < n && empty; ++m)
                    if (m != k && m != (k + 1) % n && m != (k + n - 1) % n)
                        empty = !(FlatCross(a, b, left[m], u, v) * sign >= 0.0 &&
                                  FlatCross(b, c, left[m], u, v) * sign >= 0.0 &&
                                  FlatCross(c, a, left[m], u, v) * sign >= 0.0);
                if (empty)
                {
                    ear = k;
                    best = round;
                }
            }
            if (ear == n)
                break;
            triangles.push_back({left[(ear + n - 1) % n], left[ear], left[(ear + 1) % n]});
            left.erase(left.begin() + static_cast<long>(ear));
        }
        for (size_t k = 2; k < left.size(); ++k)
            triangles.push_back({left[0], left[k - 1], left[k]});
    }
    return triangles;
}

// A triangle of the head with the face it belongs to.
struct sFaceTriangle
{
    int Face;
    Triangle P;
};

// Where two triangles cross, in floating point: the segment through the
// points where a side of one passes through the other, clear of its plane
// and of its sides by more than a part in 1e9 of the triangles' size, and
// the corners of either lying on the other (a crossing that starts at a
// shared corner); for two triangles of one plane, the corners of their
// overlap, in order round it. False when they do not cross along a segment
// of some length.
bool TrianglesCross(const Triangle& a, const Triangle& b, std::vector<LumPoint>& place)
{
    double size = 0.0;
    for (const Triangle* t : {&a, &b})
    {
        double perimeter = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            size = std::max(size, ((*t)[(k + 1) % 3] - (*t)[k]).Norm());
            perimeter += ((*t)[(k + 1) % 3] - (*t)[k]).Norm();
        }
        // A sliver's plane is lost in the rounding; the face's other
        // triangles stand for it.
        if ((((*t)[1] - (*t)[0]) ^ ((*t)[2] - (*t)[0])).Norm() < 1e-6 * perimeter * perimeter)
            return false;
    }
    const double clear = 1e-9 * size;
    std::vector<LumPoint> points;
    bool through = false;
    for (int pass = 0; pass < 2; ++pass)
    {
        const Triangle& s = pass == 0 ? a : b;
        const Triangle& t = pass == 0 ? b : a;
        LumPoint n = (t[1] - t[0]) ^ (t[2] - t[0]);
        if (n.Norm() == 0.0)
            return false;
        n = n * (1.0 / n.Norm());
        // Whether p, in t's plane, stands inside t by more than `margin`.
        const auto inside = [&](const LumPoint& p, double margin)
        {
            for (int k = 0; k < 3; ++k)
            {
                const LumPoint side = t[(k + 1) % 3] - t[k];
                if (((side ^ (p - t[k])) * n) / side.Norm() < margin)
                    return false;
            }
            return true;
        };
        double d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = (s[k] - t[0]) * n;
        for (int k = 0; k < 3; ++k)
        {
            const int m = (k + 1) % 3;
            if (std::fabs(d[k]) <= clear && inside(s[k], -clear))
                points.push_back(s[k]);
            if (!(d[k] * d[m] < 0.0 && std::fabs(d[k]) > clear && std::fabs(d[m]) > clear))
                continue;
            const LumPoint x = s[k] + (s[m] - s[k]) * (d[k] / (d[k] - d[m]));
            if (inside(x, clear))
            {
                through = true;
                points.push_back(x);
            }
        }
    }
    if (!through)
    {
        // Two triangles of one plane cross where they overlap: a side of
        // one crosses a side of the other, or a corner stands inside.
        LumPoint n = (a[1] - a[0]) ^ (a[2] - a[0]);
        n = n * (1.0 / n.Norm());
        for (const LumPoint& p : b)
            if (std::fabs((p - a[0]) * n) > clear)
                return false;
        std::vector<LumPoint> ring{a[0], a[1], a[2]};
        int u = 0, v = 1;
        FlatAxes(ring, u, v);
        const double tiny = clear * size;
        points.clear();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
            {
                const LumPoint &p = a[i], &q = a[(i + 1) % 3], &c = b[j], &d = b[(j + 1) % 3];
                const double c1 = FlatCross(p, q, c, u, v), c2 = FlatCross(p, q, d, u, v);
                const double c3 = FlatCross(c, d, p, u, v), c4 = FlatCross(c, d, q, u, v);
                if (c1 * c2 < 0.0 && c3 * c4 < 0.0 &&
                    std::min({std::fabs(c1), std::fabs(c2), std::fabs(c3), std::fabs(c4)}) > tiny)
                    points.push_back(p + (q - p) * (c3 / (c3 - c4)));
            }
        // Inside by more than `margin` (on the sides too, below 0).
        const auto inside = [&](const LumPoint& p, const Triangle& t, double margin)
        {
            const double turn = FlatCross(t[0], t[1], t[2], u, v) < 0.0 ? -1.0 : 1.0;
            return FlatCross(t[0], t[1], p, u, v) * turn > margin &&
                   FlatCross(t[1], t[2], p, u, v) * turn > margin &&
                   FlatCross(t[2], t[0], p, u, v) * turn > margin;
        };
        for (int pass = 0; pass < 2; ++pass)
            for (const LumPoint& p : pass == 0 ? a : b)
                if (inside(p, pass == 0 ? b : a, tiny))
                    points.push_back(p);
        if (points.empty())
            return false;
        // The overlap's corners: those and the corners either holds.
        for (int pass = 0; pass < 2; ++pass)
            for (const LumPoint& p : pass == 0 ? a : b)
                if (inside(p, pass == 0 ? b : a, -tiny))
                    points.push_back(p);
    }
    LumPoint from = points[0], to = points[0];
    for (const LumPoint& p : points)
        for (const LumPoint& q : points)
            if ((p - q).Norm() > (from - to).Norm())
            {
                from = p;
                to = q;
            }
    // A crossing of no length is where a sliver of a triangle, whose plane
    // the rounding blurs, meets its neighbour's corner: a touch.
    if ((from - to).Norm() <= 1e-7 * size)
        return false;
    place = {from, to};
    if (!through)
    {
        int u = 0, v = 1;
        FlatAxes({a[0], a[1], a[2]}, u, v);
        LumPoint mean;
        for (const LumPoint& p : points)
            mean = mean + p * (1.0 / static_cast<double>(points.size()));
        std::sort(points.begin(), points.end(),
                  [&](const LumPoint& p, const LumPoint& q)
                  {
                      return std::atan2(Axis(p, v) - Axis(mean, v), Axis(p, u) - Axis(mean, u)) <
                             std::atan2(Axis(q, v) - Axis(mean, v), Axis(q, u) - Axis(mean, u));
                  });
        place = points;
    }
    return true;
}

// The height by which the terrain may stand over a fold and still only
// touch it.
double TouchOver(double z)
{
    return 1e-9 * std::max(1.0, std::fabs(z));
}

// Whether the terrain triangle stands above the plan segment a-b somewhere.
bool StandsOverSegment(const sTriangle& g, const LumPoint& a, const LumPoint& b)
{
    double w0, w1;
    if (!SegmentOver(sFlat{a.x, a.y}, sFlat{b.x, b.y}, g.Inside, w0, w1))
        return false;
    for (double w : {w0, w1})
    {
        const LumPoint p = a + (b - a) * w;
        if (g.Height.At(p.x, p.y) - p.z > TouchOver(p.z))
            return true;
    }
    return false;
}

// Whether the terrain triangle stands above some point of a place where the
// head crosses itself: a point, a segment, or a flat convex polygon, whose
// plan part over the triangle is clipped and looked at on its corners.
bool StandsOver(const sTriangle& g, const std::vector<LumPoint>& place)
{
    // The plane through the corners farthest apart: a search may give a
    // corner twice.
    sLinear plane;
    size_t far = 0, third = 0;
    double widest = 0.0;
    for (size_t k = 0; k < place.size(); ++k)
        if ((place[k] - place[0]).Norm() > (place[far] - place[0]).Norm())
            far = k;
    for (size_t k = 0; k < place.size(); ++k)
    {
        const double turn = ((place[far] - place[0]) ^ (place[k] - place[0])).Norm();
        if (turn > widest)
        {
            widest = turn;
            third = k;
        }
    }
    if (place.size() < 3 || widest == 0.0 || !PlaneOf(place[0], place[far], place[third], plane))
    {
        for (size_t k = 0; k < place.size(); ++k)
            if (StandsOverSegment(g, place[k], place[(k + 1) % place.size()]))
                return true;
        return false;
    }
    Polygon piece;
    for (const LumPoint& p : place)
        piece.push_back(sFlat{p.x, p.y});
    for (int side = 0; side < 3 && piece.size() >= 3; ++side)
        piece = Clip(piece, g.Inside[side]);
    for (const sFlat& p : piece)
        if (g.Height.At(p.X, p.Y) - plane.At(p.X, p.Y) > TouchOver(plane.At(p.X, p.Y)))
            return true;
    return false;
}

// The head's triangles face by face, where the sides of its faces cross,
// and its turning in plan: a triangle turned the other way faces down (an
// overhang).
struct sHeadShape
{
    std::vector<sFaceTriangle> Triangles;
    std::vector<LumPoint> Pinches;
    double Turning = 0.0;
};

// floor: the faces whose turning is the head's, when they turn at all;
// otherwise the head's turning is that of all its faces.
sHeadShape ShapeOf(const KorMesh& head, const std::vector<int>& floor)
{
    sHeadShape shape;
    std::vector<LumPoint> ring;
    double floorTurning = 0.0;
    for (int id = 0; id < head.GetFaceVectorSize(); ++id)
        if (const KorFace* face = head.GetFace(id))
        {
            head.GetFacePoints(face, ring);
            double turning = 0.0;
            for (size_t k = 2; k < ring.size(); ++k)
                turning += (ring[k - 1].x - ring[0].x) * (ring[k].y - ring[0].y) -
                           (ring[k - 1].y - ring[0].y) * (ring[k].x - ring[0].x);
            shape.Turning += turning;
            if (std::find(floor.begin(), floor.end(), id) != floor.end())
                floorTurning += turning;
        }
    if (floorTurning != 0.0)
        shape.Turning = floorTurning;
    for (int id = 0; id < head.GetFaceVectorSize(); ++id)
        if (const KorFace* face = head.GetFace(id))
        {
            head.GetFacePoints(face, ring);
            for (const Triangle& triangle : FaceTriangles(ring, shape.Pinches))
                shape.Triangles.push_back({id, triangle});
        }
    return shape;
}

// Where the head crosses itself: the sides of a face, or two faces.
std::vector<std::vector<LumPoint>> CrossingsOf(const sHeadShape& shape)
{
    std::vector<std::vector<LumPoint>> places;
    for (const LumPoint& p : shape.Pinches)
        places.push_back({p});
    const std::vector<sFaceTriangle>& all = shape.Triangles;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
        {
            std::vector<LumPoint> place;
            if (all[i].Face != all[j].Face && TrianglesCross(all[i].P, all[j].P, place))
                places.push_back(place);
        }
    return places;
}

// A triangle of the head seen in plan: its face, corners, the half-planes
// inside it, its plane, its plan box and its way: +1 for one that faces up
// (turns as the head does), -1 for one that faces down.
struct sHeadTriangle
{
    int Face;
    sFlat P[3];
    sLinear Inside[3];
    sLinear Height;
    double Lo[2], Hi[2];
    int Turn;
};

// The triangle in plan; false for one that stands vertical.
bool InPlan(int face, const Triangle& triangle, double turning, sHeadTriangle& t)
{
    const LumPoint &a = triangle[0], &b = triangle[1], &c = triangle[2];
    t.Face = face;
    for (int m = 0; m < 3; ++m)
        t.P[m] = sFlat{triangle[m].x, triangle[m].y};
    t.Lo[0] = std::min({a.x, b.x, c.x});
    t.Lo[1] = std::min({a.y, b.y, c.y});
    t.Hi[0] = std::max({a.x, b.x, c.x});
    t.Hi[1] = std::max({a.y, b.y, c.y});
    t.Turn = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * turning < 0.0 ? -1 : 1;
    return Sides(t.P, t.Inside) && PlaneOf(a, b, c, t.Height);
}

using Corners = std::vector<sFlat>;

sLinear Negated(const sLinear& f)
{
    return sLinear{-f.A, -f.B, -f.C};
}

sFlat MeanOf(const Corners& corners)
{
    sFlat mean{0.0, 0.0};
    for (const sFlat& p : corners)
    {
        mean.X += p.X / static_cast<double>(corners.size());
        mean.Y += p.Y / static_cast<double>(corners.size());
    }
    return mean;
}

// A sheet of the head over a cell of the overlay: the plane of a face's
// triangle there, and its way.
struct sSheet
{
    sLinear Height;
    int Turn;
    int Face;
};

// A convex cell of the plan overlay, over which the head's sheets keep one
// order: its corners, a point inside it and the sheets, bottom up.
struct sCell
{
    Corners Outline;
    sFlat Inner;
    std::vector<sSheet> Sheets;
};

// The sheets of the triangles over a cell, bottom up: a face counts once,
// by the sign of its net way over the cell (triangles of one face overlap
// in plan only where the face is not flat or its outline is not simple), at
// its lowest triangle of that way. Sheets within `tie` of each other at the
// cell's inner point lie in one plane, within rounding: the upward ones
// come first, so that such a pair reads up, down.
std::vector<sSheet> SheetsOver(const std::vector<sHeadTriangle>& plan, const std::vector<size_t>& over,
                               const sFlat& at, double tie)
{
    std::vector<sSheet> all;
    for (size_t k : over)
        all.push_back({plan[k].Height, plan[k].Turn, plan[k].Face});
    const auto height = [&at](const sSheet& s) { return s.Height.At(at.X, at.Y); };
    std::sort(all.begin(), all.end(),
              [&](const sSheet& p, const sSheet& q)
              { return p.Face != q.Face ? p.Face < q.Face : height(p) < height(q); });
    std::vector<sSheet> sheets;
    for (size_t first = 0, last = 0; first < all.size(); first = last)
    {
        int net = 0;
        for (last = first; last < all.size() && all[last].Face == all[first].Face; ++last)
            net += all[last].Turn;
        for (size_t k = first; k < last; ++k)
            if (all[k].Turn * net > 0)
            {
                sheets.push_back(all[k]);
                break;
            }
    }
    std::sort(sheets.begin(), sheets.end(),
              [&](const sSheet& p, const sSheet& q)
              {
                  if (height(p) != height(q))
                      return height(p) < height(q);
                  return p.Turn != q.Turn ? p.Turn > q.Turn : p.Face < q.Face;
              });
    for (size_t first = 0, last = 0; first < sheets.size(); first = last)
    {
        for (last = first + 1;
             last < sheets.size() && height(sheets[last]) - height(sheets[last - 1]) <= tie;)
            ++last;
        std::stable_partition(sheets.begin() + static_cast<long>(first),
                              sheets.begin() + static_cast<long>(last),
                              [](const sSheet& s) { return s.Turn > 0; });
    }
    return sheets;
}

// The plan overlay of the head's triangles that do not stand vertical: each
// triangle is cut by every other one whose plan overlaps it (the part
// inside it, and the parts beyond each of its sides in turn), a part under
// a triangle of a lower index dropped, as that triangle's own overlay holds
// it; each part is then cut where the planes of two triangles over it meet,
// so that their order stays one over the part. Parts of no width (under a
// part in 1e9 of the head's plan size: slivers along sides that the
// rounding leaves) are dropped, or not cut off; planes whose heights part
// by less than that over a part lie one on the other. Cost: for n
// triangles, n^2 box tests, and for each pair that overlaps a few clips
// per part; k triangles over one part cut it by k (k - 1) / 2 lines.
std::vector<sCell> Overlay(const std::vector<sHeadTriangle>& plan)
{
    std::vector<sCell> cells;
    if (plan.empty())
        return cells;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const sHeadTriangle& t : plan)
        for (int a = 0; a < 2; ++a)
        {
            lo[a] = std::min(lo[a], t.Lo[a]);
            hi[a] = std::max(hi[a], t.Hi[a]);
        }
    const double thin = 1e-9 * std::max(hi[0] - lo[0], hi[1] - lo[1]);
    // Whether a part has some width: twice its area over its diameter, the
    // area taken from its first corner, as the rounding of coordinates far
    // from the origin would swamp a small part's.
    const auto wide = [thin](const Corners& c)
    {
        if (c.size() < 3)
            return false;
        double diameter = 0.0, twice = 0.0;
        for (const sFlat& p : c)
            for (const sFlat& q : c)
                diameter = std::max(diameter, std::hypot(q.X - p.X, q.Y - p.Y));
        for (size_t k = 2; k < c.size(); ++k)
            twice += (c[k - 1].X - c[0].X) * (c[k].Y - c[0].Y) - (c[k - 1].Y - c[0].Y) * (c[k].X - c[0].X);
        return diameter > thin && std::fabs(twice) > thin * diameter;
    };
    struct sPart
    {
        Corners C;
        std::vector<size_t> Over;
    };
    for (size_t t = 0; t < plan.size(); ++t)
    {
        const sHeadTriangle& own = plan[t];
        std::vector<sPart> parts{{{own.P[0], own.P[1], own.P[2]}, {t}}};
        if (!wide(parts[0].C))
            continue;
        for (size_t u = 0; u < plan.size() && !parts.empty(); ++u)
        {
            const sHeadTriangle& other = plan[u];
            if (u == t || other.Lo[0] >= own.Hi[0] || other.Hi[0] <= own.Lo[0] || other.Lo[1] >= own.Hi[1] ||
                other.Hi[1] <= own.Lo[1])
                continue;
            std::vector<sPart> next;
            for (sPart& part : parts)
            {
                Corners inside = part.C;
                for (int side = 0; side < 3 && inside.size() >= 3; ++side)
                    inside = Clip(inside, other.Inside[side]);
                if (!wide(inside))
                {
                    next.push_back(std::move(part));
                    continue;
                }
                Corners rest = part.C;
                for (int side = 0; side < 3 && rest.size() >= 3; ++side)
                {
                    Corners beyond = Clip(rest, Negated(other.Inside[side]));
                    if (wide(beyond))
                        next.push_back({std::move(beyond), part.Over});
                    rest = Clip(rest, other.Inside[side]);
                }
                if (u > t)
                {
                    part.Over.push_back(u);
                    next.push_back({std::move(inside), std::move(part.Over)});
                }
            }
            parts.swap(next);
        }
        for (sPart& part : parts)
        {
            std::vector<Corners> pieces{std::move(part.C)};
            for (size_t i = 0; i < part.Over.size(); ++i)
                for (size_t j = i + 1; j < part.Over.size(); ++j)
                {
                    const sLinear& p = plan[part.Over[i]].Height;
                    const sLinear& q = plan[part.Over[j]].Height;
                    const sLinear apart{p.A - q.A, p.B - q.B, p.C - q.C};
                    std::vector<Corners> split;
                    for (Corners& piece : pieces)
                    {
                        // Planes that meet nowhere over the piece, or lie
                        // one on the other within rounding, leave it whole.
                        double least = 0.0, most = 0.0;
                        for (const sFlat& corner : piece)
                        {
                            least = std::min(least, apart.At(corner.X, corner.Y));
                            most = std::max(most, apart.At(corner.X, corner.Y));
                        }
                        Corners above, below;
                        if (most > thin && least < -thin)
                        {
                            above = Clip(piece, apart);
                            below = Clip(piece, Negated(apart));
                        }
                        if (wide(above) && wide(below))
                        {
                            split.push_back(std::move(above));
                            split.push_back(std::move(below));
                        }
                        else
                            split.push_back(std::move(piece));
                    }
                    pieces.swap(split);
                }
            for (Corners& piece : pieces)
            {
                sCell cell;
                cell.Inner = MeanOf(piece);
                cell.Sheets = SheetsOver(plan, part.Over, cell.Inner, thin);
                cell.Outline = std::move(piece);
                cells.push_back(std::move(cell));
            }
        }
    }
    return cells;
}

// The first sheet of a cell after which the count of its ways, bottom up,
// leaves 0 and 1 (+1 for a sheet facing up, -1 for one facing down); -1
// when they alternate up, down, up, ... from the bottom.
int FirstTurnedSheet(const sCell& cell)
{
    int count = 0;
    for (size_t k = 0; k < cell.Sheets.size(); ++k)
    {
        count += cell.Sheets[k].Turn;
        if (count != 0 && count != 1)
            return static_cast<int>(k);
    }
    return -1;
}
} // namespace

ExcavationReference::ExcavationReference(const KorMesh& terrain)
    : mTerrain(terrain), mIndex(std::make_unique<TerrainIndex>(terrain))
{
}

ExcavationReference::~ExcavationReference() = default;

sReferenceCut ExcavationReference::Cut(const KorMesh& head, const std::vector<int>& floor) const
{
    const KorMesh& terrain = mTerrain;
    sReferenceCut cut;
    cut.FaceAreas.assign(static_cast<size_t>(std::max(head.GetFaceVectorSize(), 0)), 0.0);
    TerrainIndex& index = *mIndex;
    // The head's triangles that do not stand vertical, in plan, for the
    // terrain's border and the count of its sheets.
    std::vector<sHeadTriangle> plan;
    double footLo[2] = {1e300, 1e300}, footHi[2] = {-1e300, -1e300};
    // Every triangle of the head, where the sides of a face cross, and the
    // head's turning in plan: a triangle turned the other way faces down (an
    // overhang), and the terrain over it is taken away from the volume of
    // the triangles under it.
    const sHeadShape shape = ShapeOf(head, floor);
    for (const sFaceTriangle& triangle : shape.Triangles)
    {
        double& area = cut.FaceAreas[static_cast<size_t>(triangle.Face)];
        const LumPoint a = triangle.P[0], b = triangle.P[1], c = triangle.P[2];
        const LumPoint n = (b - a) ^ (c - a);
        const double length = std::sqrt(n * n);
        if (length == 0.0)
            continue;
        for (const LumPoint& corner : triangle.P)
        {
            footLo[0] = std::min(footLo[0], corner.x);
            footLo[1] = std::min(footLo[1], corner.y);
            footHi[0] = std::max(footHi[0], corner.x);
            footHi[1] = std::max(footHi[1], corner.y);
        }
        const double lo[2] = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
        const double hi[2] = {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
        // A steep triangle's area is taken in its own plane; another's in
        // plan too, with the volume.
        const bool steep = std::fabs(n.z) < 0.5 * length;
        // The volume, in plan, over the triangles seen from above.
        sHeadTriangle t;
        if (InPlan(triangle.Face, triangle.P, shape.Turning, t))
        {
            plan.push_back(t);
            for (int g : index.Near(lo, hi))
            {
                const sTriangle& terrainTriangle = index.Get(g);
                // Over a terrain triangle wholly under the face's plane the
                // terrain stands nowhere above the face.
                if (BelowPlane(terrainTriangle, t.Height))
                    continue;
                Polygon piece{t.P[0], t.P[1], t.P[2]};
                for (int side = 0; side < 3 && piece.size() >= 3; ++side)
                    piece = Clip(piece, terrainTriangle.Inside[side]);
                const sLinear over{terrainTriangle.Height.A - t.Height.A,
                                   terrainTriangle.Height.B - t.Height.B,
                                   terrainTriangle.Height.C - t.Height.C};
                if (piece.size() >= 3)
                    piece = Clip(piece, over);
                if (piece.size() < 3)
                    continue;
                cut.Volume += t.Turn * Integral(piece, over);
                if (t.Turn < 0)
                    cut.Overhang += Integral(piece, over);
                if (steep)
                    continue;
                // Where the terrain lies on the face, it does not stand
                // above it.
                double highest = 0.0;
                for (const sFlat& p : piece)
                    highest = std::max(highest, over.At(p.X, p.Y));
                if (highest > kTouch)
                    area += std::fabs(SignedArea(piece)) * length / std::fabs(n.z);
            }
        }
        if (!steep)
            continue;
        // The area of a steep one, in its own plane: (u, v) along unit
        // vectors e1, e2 of it from a, where the plan position and the
        // terrain's height over the point are linear too.
        const LumPoint e1 = (b - a) * (1.0 / std::sqrt((b - a) * (b - a)));
        const LumPoint e2 = (n * (1.0 / length)) ^ e1;
        const Polygon own{{0.0, 0.0}, {(b - a) * e1, (b - a) * e2}, {(c - a) * e1, (c - a) * e2}};
        sLinear height;
        const bool seenFromAbove = PlaneOf(a, b, c, height);
        for (int g : index.Near(lo, hi))
        {
            const sTriangle& terrainTriangle = index.Get(g);
            if (seenFromAbove && BelowPlane(terrainTriangle, height))
                continue;
            // f(x, y) = A x + B y + C pulled back to (u, v).
            const auto pull = [&](const sLinear& f, double dz)
            {
                return sLinear{f.A * e1.x + f.B * e1.y - dz * e1.z, f.A * e2.x + f.B * e2.y - dz * e2.z,
                               f.At(a.x, a.y) - dz * a.z};
            };
            Polygon piece = own;
            for (int side = 0; side < 3 && piece.size() >= 3; ++side)
                piece = Clip(piece, pull(terrainTriangle.Inside[side], 0.0));
            const sLinear over = pull(terrainTriangle.Height, 1.0);
            if (piece.size() >= 3)
                piece = Clip(piece, over);
            if (piece.size() < 3)
                continue;
            // Where the terrain lies on the face, it does not stand above
            // it.
            double highest = 0.0;
            for (const sFlat& p : piece)
                highest = std::max(highest, over.At(p.X, p.Y));
            if (highest > kTouch)
                area += std::fabs(SignedArea(piece));
        }
    }

    const std::vector<std::vector<LumPoint>> folds = CrossingsOf(shape);
    for (const std::vector<LumPoint>& place : folds)
    {
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
        for (const LumPoint& p : place)
        {
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
        }
        for (int k : index.Near(lo, hi))
            if (!cut.Folded && StandsOver(index.Get(k), place))
            {
                cut.Folded = true;
                cut.FoldWhy = "terrain over a fold of the head at (" + std::to_string(place[0].x) + ", " +
                              std::to_string(place[0].y) + ", " + std::to_string(place[0].z) + ")";
            }
    }

    // The count of the sheets along each vertical line: a head that does
    // not cross itself is, below any terrain, a surface whose sheets
    // alternate, and is not looked at. Over a cell of the overlay the
    // sheets under the first one that takes the count out of 0 and 1 lie
    // under it, so the terrain rejects the cell's lines where it stands
    // over that sheet: the cell is clipped by each terrain triangle over it
    // and the height between them looked at on the corners.
    if (!folds.empty())
        for (const sCell& cell : Overlay(plan))
        {
            if (cut.Turned)
                break;
            const int turned = FirstTurnedSheet(cell);
            if (turned < 0)
                continue;
            const sLinear& sheet = cell.Sheets[static_cast<size_t>(turned)].Height;
            double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
            for (const sFlat& p : cell.Outline)
            {
                lo[0] = std::min(lo[0], p.X);
                lo[1] = std::min(lo[1], p.Y);
                hi[0] = std::max(hi[0], p.X);
                hi[1] = std::max(hi[1], p.Y);
            }
            for (int k : index.Near(lo, hi))
            {
                const sTriangle& g = index.Get(k);
                Corners piece = cell.Outline;
                for (int side = 0; side < 3 && piece.size() >= 3; ++side)
                    piece = Clip(piece, g.Inside[side]);
                const auto over = [&](const sFlat& p)
                { return g.Height.At(p.X, p.Y) - sheet.At(p.X, p.Y) > TouchOver(sheet.At(p.X, p.Y)); };
                if (piece.size() < 3 || std::none_of(piece.begin(), piece.end(), over))
                    continue;
                // A line inside the part of the piece the terrain stands
                // over.
                const sFlat at = MeanOf(
                    Clip(piece, sLinear{g.Height.A - sheet.A, g.Height.B - sheet.B, g.Height.C - sheet.C}));
                std::string sheets;
                for (const sSheet& s : cell.Sheets)
                    sheets += " " + std::to_string(s.Height.At(at.X, at.Y)) + (s.Turn > 0 ? " up" : " down") +
                              " (face " + std::to_string(s.Face) + ")";
                cut.Turned = true;
                cut.TurnedWhy = "terrain at " + std::to_string(g.Height.At(at.X, at.Y)) +
                                " over sheets that do not alternate at (" + std::to_string(at.X) + ", " +
                                std::to_string(at.Y) + "), bottom up:" + sheets;
                break;
            }
        }

    // The head's border under the terrain anywhere.
    std::vector<std::pair<LumPoint, LumPoint>> border;
    BorderSegments(head, border);
    for (const auto& [a, b] : border)
    {
        const sFlat fa{a.x, a.y}, fb{b.x, b.y};
        const double lo[2] = {std::min(a.x, b.x), std::min(a.y, b.y)},
                     hi[2] = {std::max(a.x, b.x), std::max(a.y, b.y)};
        for (int k : index.Near(lo, hi))
        {
            const sTriangle& g = index.Get(k);
            double w0, w1;
            bool under = false;
            if (std::hypot(b.x - a.x, b.y - a.y) == 0.0)
                // A vertical border edge: its foot against the terrain.
                under = SegmentOver(fa, fa, g.Inside, w0, w1) &&
                        g.Height.At(a.x, a.y) - std::min(a.z, b.z) > kTouch;
            else
                under = SegmentOver(fa, fb, g.Inside, w0, w1) && RisesOver(a, b, g.Height, w0, w1, true);
            if (under && cut.Inside)
            {
                cut.Inside = false;
                cut.Why = "head border under the terrain from (" + std::to_string(a.x) + ", " +
                          std::to_string(a.y) + ", " + std::to_string(a.z) + ") to (" + std::to_string(b.x) +
                          ", " + std::to_string(b.y) + ", " + std::to_string(b.z) + ")";
            }
        }
    }
    // The terrain's border over the head anywhere.
    BorderSegments(terrain, border);
    for (const auto& [a, b] : border)
    {
        if (std::max(a.x, b.x) < footLo[0] || std::min(a.x, b.x) > footHi[0] ||
            std::max(a.y, b.y) < footLo[1] || std::min(a.y, b.y) > footHi[1])
            continue;
        const sFlat fa{a.x, a.y}, fb{b.x, b.y};
        for (const sHeadTriangle& t : plan)
        {
            double w0, w1;
            if (SegmentOver(fa, fb, t.Inside, w0, w1) && RisesOver(a, b, t.Height, w0, w1, false) &&
                cut.Inside)
            {
                cut.Inside = false;
                cut.Why = "terrain border over head face " + std::to_string(t.Face) + " from (" +
                          std::to_string(a.x) + ", " + std::to_string(a.y) + ") to (" + std::to_string(b.x) +
                          ", " + std::to_string(b.y) + ")";
            }
        }
    }
    return cut;
}

std::vector<sReferenceColumn> ExcavationReference::Columns(const KorMesh& head, const std::vector<int>& floor)
{
    const sHeadShape shape = ShapeOf(head, floor);
    std::vector<sHeadTriangle> plan;
    for (const sFaceTriangle& triangle : shape.Triangles)
    {
        sHeadTriangle t;
        if (InPlan(triangle.Face, triangle.P, shape.Turning, t))
            plan.push_back(t);
    }
    std::vector<sReferenceColumn> columns;
    for (const sCell& cell : Overlay(plan))
    {
        sReferenceColumn column;
        column.X = cell.Inner.X;
        column.Y = cell.Inner.Y;
        for (const sSheet& sheet : cell.Sheets)
        {
            column.Heights.push_back(sheet.Height.At(column.X, column.Y));
            column.Turns.push_back(sheet.Turn);
        }
        for (const sFlat& p : cell.Outline)
            column.Cell.emplace_back(p.X, p.Y);
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<std::vector<LumPoint>> ExcavationReference::Crossings(const KorMesh& head)
{
    return CrossingsOf(ShapeOf(head, {}));
}
