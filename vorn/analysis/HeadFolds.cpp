#include "HeadFolds.h"

#include "Couche.h"
#include "KorEdge.h"
#include "KorExactPredicates.h"
#include "KorFace.h"
#include "KorMesh.h"
#include "KorVertex.h"
#include "TeteTranchee.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
// How a face is seen flat: the two coordinates kept once its normal's
// largest part is dropped. The normal is the largest turn of a corner, which
// does not vanish, as the sum over the outline does, on a face whose two
// loops turn opposite ways.
struct sView
{
    int U = 0, V = 1;
};

double Coordinate(const LumPoint& p, int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

sView ViewOf(const std::vector<LumPoint>& ring)
{
    LumPoint normal;
    double largest = -1.0;
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k)
    {
        const LumPoint turn = (ring[k] - ring[(k + n - 1) % n]) ^ (ring[(k + 1) % n] - ring[k]);
        if (turn.Norm() > largest)
        {
            largest = turn.Norm();
            normal = turn;
        }
    }
    const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    if (az >= ax && az >= ay)
        return {0, 1};
    return ay >= ax ? sView{2, 0} : sView{1, 2};
}

int Turn(const LumPoint& a, const LumPoint& b, const LumPoint& c, const sView& view)
{
    return Orient2DSign(Coordinate(a, view.U), Coordinate(a, view.V), Coordinate(b, view.U),
                        Coordinate(b, view.V), Coordinate(c, view.U), Coordinate(c, view.V));
}

// Whether the sides a-b and c-d cross strictly inside both, as seen.
bool Cross(const LumPoint& a, const LumPoint& b, const LumPoint& c, const LumPoint& d, const sView& view)
{
    return Turn(a, b, c, view) * Turn(a, b, d, view) < 0 && Turn(c, d, a, view) * Turn(c, d, b, view) < 0;
}

// The first pair of non-adjacent sides (i, i + 1) and (j, j + 1) that
// cross; false for none.
bool FirstCrossing(const std::vector<LumPoint>& ring, const sView& view, size_t& i, size_t& j)
{
    const size_t n = ring.size();
    for (i = 0; i < n; ++i)
        for (j = i + 2; j < n; ++j)
        {
            if ((j + 1) % n == i)
                continue;
            if (Cross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n], view))
                return true;
        }
    return false;
}

// Where the side a-b meets the line c-d as seen, with its height along
// a-b (the face is planar, both sides give the same point).
LumPoint Meeting(const LumPoint& a, const LumPoint& b, const LumPoint& c, const LumPoint& d,
                 const sView& view)
{
    const auto cross = [&view](const LumPoint& o, const LumPoint& p, const LumPoint& q)
    {
        return (Coordinate(p, view.U) - Coordinate(o, view.U)) *
                   (Coordinate(q, view.V) - Coordinate(o, view.V)) -
               (Coordinate(p, view.V) - Coordinate(o, view.V)) *
                   (Coordinate(q, view.U) - Coordinate(o, view.U));
    };
    const double ca = cross(c, d, a), cb = cross(c, d, b);
    return a + (b - a) * (ca / (ca - cb));
}

// A triangle of a face, for the search of faces that cross.
struct sTriangle
{
    // The face it descends from, and the piece of it (a loop or an ear).
    int Face, Piece;
    LumPoint P[3];
    LumPoint Lo, Hi;
    // Its longest side, the scale of the rounding of its corners.
    double Size;
};

// The scale of two triangles together.
double SizeOf(const sTriangle& a, const sTriangle& b)
{
    return std::max(a.Size, b.Size);
}

bool Same(const LumPoint& a, const LumPoint& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Whether the fan of the ring from its first corner covers it once: no two
// of its triangles turn opposite ways (flat ones aside). The cut fans every
// face so.
bool FanCoversOnce(const std::vector<LumPoint>& ring, const sView& view)
{
    int turning = 0;
    for (size_t k = 2; k < ring.size(); ++k)
    {
        const int t = Turn(ring[0], ring[k - 1], ring[k], view);
        if (t != 0 && turning != 0 && t != turning)
            return false;
        if (t != 0)
            turning = t;
    }
    return true;
}

// Triangles that cover the ring once, as indices into it: its fan from the
// first corner where that does, else its ears. An ear is a corner turning
// the outline's way with no other corner in it, its sides included (but for
// corners at the very place of one of its own, the two ends of a crossing).
// False, with the fan of what is left, for an outline that has no ear left
// (one that crosses itself).
bool Cover(const std::vector<LumPoint>& ring, const sView& view,
           std::vector<std::array<size_t, 3>>& triangles)
{
    triangles.clear();
    bool covered = true;
    std::vector<size_t> left(ring.size());
    for (size_t k = 0; k < ring.size(); ++k)
        left[k] = k;
    if (!FanCoversOnce(ring, view))
    {
        double twice = 0.0;
        for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
            twice += Coordinate(ring[j], view.U) * Coordinate(ring[i], view.V) -
                     Coordinate(ring[i], view.U) * Coordinate(ring[j], view.V);
        const int sign = twice > 0.0 ? 1 : -1;
        while (left.size() > 3)
        {
            const size_t n = left.size();
            size_t ear = n;
            for (size_t k = 0; k < n && ear == n; ++k)
            {
                const LumPoint &a = ring[left[(k + n - 1) % n]], &b = ring[left[k]],
                               &c = ring[left[(k + 1) % n]];
                if (Turn(a, b, c, view) != sign)
                    continue;
                bool empty = true;
                for (size_t m = 0; m < n && empty; ++m)
                {
                    const LumPoint& p = ring[left[m]];
                    if (m == k || m == (k + 1) % n || m == (k + n - 1) % n || Same(p, a) || Same(p, b) ||
                        Same(p, c))
                        continue;
                    empty = !(Turn(a, b, p, view) * sign >= 0 && Turn(b, c, p, view) * sign >= 0 &&
                              Turn(c, a, p, view) * sign >= 0);
                }
                if (empty)
                    ear = k;
            }
            if (ear == n)
            {
                covered = false;
                break;
            }
            triangles.push_back({left[(ear + n - 1) % n], left[ear], left[(ear + 1) % n]});
            left.erase(left.begin() + static_cast<long>(ear));
        }
    }
    for (size_t k = 2; k < left.size(); ++k)
        triangles.push_back({left[0], left[k - 1], left[k]});
    return covered;
}

// The triangles of a face that cross no other.
void Triangles(int face, int piece, const std::vector<LumPoint>& ring, std::vector<sTriangle>& out)
{
    std::vector<std::array<size_t, 3>> cover;
    Cover(ring, ViewOf(ring), cover);
    for (const std::array<size_t, 3>& corners : cover)
    {
        sTriangle t{face,
                    piece,
                    {ring[corners[0]], ring[corners[1]], ring[corners[2]]},
                    ring[corners[0]],
                    ring[corners[0]],
                    0.0};
        for (int k = 0; k < 3; ++k)
        {
            const LumPoint& p = t.P[k];
            t.Lo = LumPoint(std::min(t.Lo.x, p.x), std::min(t.Lo.y, p.y), std::min(t.Lo.z, p.z));
            t.Hi = LumPoint(std::max(t.Hi.x, p.x), std::max(t.Hi.y, p.y), std::max(t.Hi.z, p.z));
            t.Size = std::max(t.Size, (t.P[(k + 1) % 3] - p).Norm());
        }
        out.push_back(t);
    }
}

// Where the side p-q passes through the triangle t strictly: its ends on
// either side of t's plane, its line strictly inside t.
bool Pierces(const LumPoint& p, const LumPoint& q, const LumPoint* t, LumPoint& at)
{
    if (Orient3DSign(t[0], t[1], t[2], p) * Orient3DSign(t[0], t[1], t[2], q) >= 0)
        return false;
    const int a = Orient3DSign(p, q, t[0], t[1]);
    if (a == 0 || Orient3DSign(p, q, t[1], t[2]) != a || Orient3DSign(p, q, t[2], t[0]) != a)
        return false;
    const double dp = Orient3DValue(t[0], t[1], t[2], p), dq = Orient3DValue(t[0], t[1], t[2], q);
    at = p + (q - p) * (dp / (dp - dq));
    return true;
}

// Whether the point lies in the closed triangle, in its plane.
bool Touches(const LumPoint& p, const LumPoint* t)
{
    if (Orient3DSign(t[0], t[1], t[2], p) != 0)
        return false;
    const sView view = ViewOf({t[0], t[1], t[2]});
    const int a = Turn(t[0], t[1], p, view), b = Turn(t[1], t[2], p, view), c = Turn(t[2], t[0], p, view);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// Whether the corners of each triangle stand within rounding of the
// other's plane: faces of one plane whose corners the builder's and the
// placement's arithmetic left a few units of the last place off it, where
// the exact tests would read the rounding as a crossing or a gap.
bool InOnePlane(const sTriangle& a, const sTriangle& b)
{
    const double size = SizeOf(a, b);
    for (int pass = 0; pass < 2; ++pass)
    {
        const sTriangle& s = pass == 0 ? a : b;
        const sTriangle& t = pass == 0 ? b : a;
        const LumPoint n = (t.P[1] - t.P[0]) ^ (t.P[2] - t.P[0]);
        if (n.Norm() == 0.0)
            return false;
        for (const LumPoint& p : s.P)
            if (std::fabs((p - t.P[0]) * n) > 1e-9 * size * n.Norm())
                return false;
    }
    return true;
}

// Two triangles of one plane overlap where a side of one crosses a side of
// the other, or a corner of one stands strictly inside the other; the
// overlap's corners are then those points and the corners of either that
// the other holds, its sides included (the ends of a shared side).
void Overlap(const sTriangle& a, const sTriangle& b, std::vector<LumPoint>& points)
{
    const sView view = ViewOf({a.P[0], a.P[1], a.P[2]});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (Cross(a.P[i], a.P[(i + 1) % 3], b.P[j], b.P[(j + 1) % 3], view))
                points.push_back(Meeting(a.P[i], a.P[(i + 1) % 3], b.P[j], b.P[(j + 1) % 3], view));
    const auto inside = [&view](const LumPoint& p, const sTriangle& t, bool strictly)
    {
        const int turn = Turn(t.P[0], t.P[1], t.P[2], view);
        const int limit = strictly ? 1 : 0;
        return turn != 0 && Turn(t.P[0], t.P[1], p, view) * turn >= limit &&
               Turn(t.P[1], t.P[2], p, view) * turn >= limit && Turn(t.P[2], t.P[0], p, view) * turn >= limit;
    };
    bool overlap = !points.empty();
    for (int pass = 0; pass < 2; ++pass)
        for (const LumPoint& p : (pass == 0 ? a : b).P)
            overlap = overlap || inside(p, pass == 0 ? b : a, true);
    if (!overlap)
        return;
    for (int pass = 0; pass < 2; ++pass)
        for (const LumPoint& p : (pass == 0 ? a : b).P)
            if (inside(p, pass == 0 ? b : a, false))
                points.push_back(p);
}

// Whether two triangles cross, and where: the points where a side of one
// pierces the other, and the corners of either that the other touches (a
// shared corner a crossing starts from), give the segment they cross along;
// two triangles of one plane give the corners of their overlap. A crossing
// of no length, a part in 1e7 of the triangles' size, is a touch.
bool Crossing(const sTriangle& a, const sTriangle& b, sHeadFold& fold)
{
    const double size = SizeOf(a, b);
    std::vector<LumPoint> points;
    const bool flat = InOnePlane(a, b);
    if (flat)
        Overlap(a, b, points);
    else
    {
        LumPoint at;
        for (int pass = 0; pass < 2; ++pass)
        {
            const sTriangle& s = pass == 0 ? a : b;
            const sTriangle& t = pass == 0 ? b : a;
            for (int k = 0; k < 3; ++k)
                if (Pierces(s.P[k], s.P[(k + 1) % 3], t.P, at))
                    points.push_back(at);
        }
        if (!points.empty())
            for (int pass = 0; pass < 2; ++pass)
                for (const LumPoint& p : (pass == 0 ? a : b).P)
                    if (Touches(p, (pass == 0 ? b : a).P))
                        points.push_back(p);
    }
    if (points.empty())
        return false;
    fold.From = fold.To = points[0];
    double longest = -1.0;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i; j < points.size(); ++j)
            if ((points[i] - points[j]).Norm() > longest)
            {
                longest = (points[i] - points[j]).Norm();
                fold.From = points[i];
                fold.To = points[j];
            }
    if (longest <= 1e-7 * size)
        return false;
    if (flat)
    {
        // The overlap is convex: its corners in order of their angle round
        // their mean, as seen.
        const sView view = ViewOf({a.P[0], a.P[1], a.P[2]});
        LumPoint mean;
        for (const LumPoint& p : points)
            mean += p * (1.0 / static_cast<double>(points.size()));
        const auto angle = [&](const LumPoint& p)
        {
            return std::atan2(Coordinate(p, view.V) - Coordinate(mean, view.V),
                              Coordinate(p, view.U) - Coordinate(mean, view.U));
        };
        std::sort(points.begin(), points.end(),
                  [&](const LumPoint& p, const LumPoint& q) { return angle(p) < angle(q); });
        points.erase(std::unique(points.begin(), points.end(), Same), points.end());
        fold.Corners = points;
    }
    return true;
}

// Whether the point lies within `clear` of the segment a-b.
bool Along(const LumPoint& p, const LumPoint& a, const LumPoint& b, double clear)
{
    const LumPoint ab = b - a;
    const double length = ab * ab;
    const double w = length > 0.0 ? std::clamp(((p - a) * ab) / length, 0.0, 1.0) : 0.0;
    return (p - (a + ab * w)).Norm() <= clear;
}

// Whether a crossing of two pieces of the mesh runs along a side they share,
// within `clear`: a corner placed where two sides cross (a pinch) stands
// off each side by the rounding, and the pieces either side of a side from
// there touch along it rather than cross.
bool AlongSharedSide(const KorMesh& mesh, int first, int second, const sHeadFold& fold, double clear)
{
    std::vector<int> a, b;
    mesh.GetFaceVertices(mesh.GetFace(first), a);
    mesh.GetFaceVertices(mesh.GetFace(second), b);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
        {
            const int p = a[i], q = a[(i + 1) % a.size()];
            if (!(b[j] == q && b[(j + 1) % b.size()] == p))
                continue;
            const KorVertex* u = mesh.GetVertex(p);
            const KorVertex* v = mesh.GetVertex(q);
            const LumPoint from(u->X, u->Y, u->Z), to(v->X, v->Y, v->Z);
            bool along = Along(fold.From, from, to, clear) && Along(fold.To, from, to, clear);
            for (const LumPoint& corner : fold.Corners)
                along = along && Along(corner, from, to, clear);
            if (along)
                return true;
        }
    return false;
}

// The panel's name of a slope of the head and its fields.
struct sSlope
{
    std::string Group;
    bool Front = false;
};

std::string LevelField(const sSlope& slope, int level)
{
    static const char* const kLevels[] = {"inférieur", "supérieur", "final"};
    return slope.Group + " : Inclinaison verticale du " + (slope.Front ? "front " : "talus ") +
           kLevels[std::clamp(level, 0, 2)];
}

std::string SkewField(const sSlope& slope)
{
    return slope.Group + (slope.Front ? " : Biais Horizontal" : " : Biais latéral du talus");
}

// What a face class of the head is: the slope it belongs to (index into
// the stacks), its bench level (0 to 2) or berm (-1 first, -2 second), or
// an outer slope plane (level 3).
struct sClassPart
{
    int Stack = -1;
    int Level = 0;
};

class Namer
{
public:
    explicit Namer(const TeteTranchee& head) : mHead(head)
    {
        const bool left = head.DoubleEntree && head.CoteAvance == 46;
        const std::string first = left ? "Droite" : "Gauche", second = left ? "Gauche" : "Droite";
        // With the symmetry the second column's fields are copies of the
        // first's: the fields to change are those.
        const std::string copied = head.SymetrieGD ? first : second;
        if (head.DoubleEntree)
        {
            // Front 1, platform-1 side, step, front 2, platform-2 side, then
            // the outer slopes on the platform-1 and platform-2 sides.
            mStacks = {{"Front d'attaque reculé", true},
                       {left ? "Talus latéral droite 1" : "Talus latéral gauche 1", false},
                       {"Talus latéraux 2 (" + first + ")", false},
                       {"Front d'attaque avancé", true},
                       {"Talus latéraux 2 (" + copied + ")", false},
                       {"Talus latéraux 3 (" + first + ")", false},
                       {"Talus latéraux 3 (" + copied + ")", false}};
            mNeighbours = {{1, 2}, {0, 5}, {0, 3}, {2, 4}, {3, 6}, {1, 1}, {4, 4}};
            mBerms = "Plateformes / Risbermes";
            // The berm records list the platform-1 side, front 1, the step,
            // front 2 and the platform-2 side.
            mBermStacks = {1, 0, 2, 3, 4};
            const int benches[][4] = {
                {22, 23, 24, 0}, {30, 31, 32, 1}, {34, 35, 36, 2}, {26, 27, 28, 3}, {38, 39, 40, 4}};
            for (const auto& b : benches)
                for (int level = 0; level < 3; ++level)
                    mClasses.push_back({b[level], {b[3], level}});
            mClasses.push_back({42, {5, 3}});
            mClasses.push_back({44, {6, 3}});
        }
        else
        {
            // The front, the left and right slopes 1, the outer slopes 2.
            mStacks = {{"Front d'attaque", true},
                       {"Talus latéraux 1 (Gauche)", false},
                       {"Talus latéraux 1 (" + copied + ")", false},
                       {"Talus latéraux 2 (Gauche)", false},
                       {"Talus latéraux 2 (" + copied + ")", false}};
            mNeighbours = {{1, 2}, {0, 3}, {0, 4}, {1, 1}, {2, 2}};
            mBerms = "Plateforme / Risbermes";
            mBermStacks = {1, 0, 2};
            const int benches[][4] = {{4, 5, 6, 0}, {8, 9, 10, 1}, {14, 15, 16, 2}};
            for (const auto& b : benches)
                for (int level = 0; level < 3; ++level)
                    mClasses.push_back({b[level], {b[3], level}});
            mClasses.push_back({12, {3, 3}});
            mClasses.push_back({18, {4, 3}});
        }
    }

    void Name(int face, std::vector<std::string>& fields) const
    {
        sClassPart part;
        for (const auto& [faceClass, what] : mClasses)
            if (Holds(faceClass, face))
                part = what;
        for (int berm : {1, 2})
        {
            const sClasseFaces record = mHead.GetClassFaces(berm);
            for (size_t k = 0; k < mBermStacks.size(); ++k)
                if (record.Faces[k] == face && face >= 0)
                    part = {mBermStacks[k], -berm};
        }
        // A face of no slope (an end face or a floor) names no field of its
        // own: the head's dimensions as a whole make it.
        if (part.Stack < 0)
            return;
        const sSlope& slope = mStacks[static_cast<size_t>(part.Stack)];
        if (part.Level == 3)
        {
            Add(fields, SkewField(slope));
            Add(fields, slope.Group + " : Inclinaison verticale du talus");
            return;
        }
        if (part.Level < 0)
            Add(fields, mBerms + (part.Level == -1 ? " : Largeur des risbermes"
                                                   : " : Largeur des risbermes supérieures"));
        // A bench face narrows between its neighbours' faces of the same
        // level; a berm between those of the bench under it.
        const int level = part.Level >= 0 ? part.Level : (part.Level == -1 ? 0 : 1);
        Add(fields, SkewField(slope));
        if (part.Level >= 0)
            Add(fields, LevelField(slope, level));
        const std::pair<int, int>& beside = mNeighbours[static_cast<size_t>(part.Stack)];
        for (int neighbour : {beside.first, beside.second})
        {
            const sSlope& other = mStacks[static_cast<size_t>(neighbour)];
            // The outer slope planes have one angle of their own.
            if (static_cast<size_t>(neighbour) >= (mHead.DoubleEntree ? 5u : 3u))
                Add(fields, other.Group + " : Inclinaison verticale du talus");
            else
                Add(fields, LevelField(other, level));
        }
    }

private:
    bool Holds(int faceClass, int face) const
    {
        const sClasseFaces record = mHead.GetClassFaces(faceClass);
        return std::find(std::begin(record.Faces), std::end(record.Faces), face) != std::end(record.Faces) &&
               face >= 0;
    }
    static void Add(std::vector<std::string>& fields, const std::string& field)
    {
        if (std::find(fields.begin(), fields.end(), field) == fields.end())
            fields.push_back(field);
    }

    const TeteTranchee& mHead;
    std::vector<sSlope> mStacks;
    std::vector<std::pair<int, int>> mNeighbours;
    std::string mBerms;
    std::vector<int> mBermStacks;
    std::vector<std::pair<int, sClassPart>> mClasses;
};

// The height by which the terrain may stand over a fold and still only
// touch it.
double TouchOver(double z)
{
    return 1e-9 * std::max(1.0, std::fabs(z));
}

// The faces of the layer's surface whose plan boxes may meet the plan box
// of the points: from the layer's face grid, or every face.
std::vector<int> SurfaceFacesUnder(Couche& layer, const std::vector<LumPoint>& points)
{
    const double far = std::numeric_limits<double>::max();
    LumPoint lo(far, far, -far), hi(-far, -far, far);
    for (const LumPoint& p : points)
    {
        lo = LumPoint(std::min(lo.x, p.x), std::min(lo.y, p.y), -far);
        hi = LumPoint(std::max(hi.x, p.x), std::max(hi.y, p.y), far);
    }
    std::vector<int> faces;
    if (!layer.QuerySurfaceFaces(lo, hi, faces))
    {
        const KorMesh& surface = layer.GetMesh(Couche::Surface);
        faces.clear();
        for (int id = 0; id < surface.GetFaceVectorSize(); ++id)
            faces.push_back(id);
    }
    return faces;
}

// Whether the layer's surface stands above some point of the segment a-b
// (a point when they coincide): over each triangle of the surface the
// segment's plan part is clipped, and the terrain's height over the
// segment, linear there, is looked at on the part's ends. A triangle all
// but vertical gives no height.
bool TerrainAbove(Couche& layer, const LumPoint& a, const LumPoint& b)
{
    const KorMesh& surface = layer.GetMesh(Couche::Surface);
    std::vector<LumPoint> ring;
    for (int id : SurfaceFacesUnder(layer, {a, b}))
    {
        const KorFace* f = surface.GetFace(id);
        if (!f)
            continue;
        surface.GetFacePoints(f, ring);
        for (size_t k = 2; k < ring.size(); ++k)
        {
            const LumPoint t[3] = {ring[0], ring[k - 1], ring[k]};
            const LumPoint n = (t[1] - t[0]) ^ (t[2] - t[0]);
            if (std::fabs(n.z) <= 1e-12 * n.Norm())
                continue;
            const double turn = n.z > 0.0 ? 1.0 : -1.0;
            double w0 = 0.0, w1 = 1.0;
            for (int e = 0; e < 3 && w0 <= w1; ++e)
            {
                const LumPoint& p = t[e];
                const LumPoint& q = t[(e + 1) % 3];
                const auto inside = [&](const LumPoint& x)
                { return turn * ((q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x)); };
                const double fa = inside(a), fb = inside(b);
                if (fa < 0.0 && fb < 0.0)
                    w0 = 2.0;
                else if (fa < 0.0)
                    w0 = std::max(w0, fa / (fa - fb));
                else if (fb < 0.0)
                    w1 = std::min(w1, fa / (fa - fb));
            }
            if (w0 > w1)
                continue;
            for (double w : {w0, w1})
            {
                const LumPoint x = a + (b - a) * w;
                const double terrain = t[0].z - (n.x * (x.x - t[0].x) + n.y * (x.y - t[0].y)) / n.z;
                if (terrain - x.z > TouchOver(x.z))
                    return true;
            }
        }
    }
    return false;
}

// Whether the layer's surface stands above some point of a fold: of its
// segment, or of the overlap of two flat faces. Over the overlap (convex,
// in one plane) the terrain's height over it is linear on each piece of a
// surface triangle: it is highest on the overlap's sides or at a corner of
// the surface inside it.
bool TerrainAbove(Couche& layer, const sHeadFold& fold)
{
    const std::vector<LumPoint>& corners = fold.Corners;
    if (corners.size() < 3)
        return TerrainAbove(layer, fold.From, fold.To);
    for (size_t k = 0; k < corners.size(); ++k)
        if (TerrainAbove(layer, corners[k], corners[(k + 1) % corners.size()]))
            return true;
    // The overlap's plane as z over the plan; a vertical one is its sides.
    LumPoint n;
    for (size_t k = 2; k < corners.size(); ++k)
        n += (corners[k - 1] - corners[0]) ^ (corners[k] - corners[0]);
    if (std::fabs(n.z) <= 1e-12 * n.Norm())
        return false;
    const double turn = n.z > 0.0 ? 1.0 : -1.0;
    // Corners a clip left a rounding apart make sides of no length, whose
    // way is the rounding's: they bound nothing.
    double size = 0.0;
    for (const LumPoint& corner : corners)
        size = std::max(size, (corner - corners[0]).Norm());
    std::vector<std::pair<LumPoint, LumPoint>> sides;
    for (size_t k = 0; k < corners.size(); ++k)
    {
        const LumPoint& a = corners[k];
        const LumPoint& b = corners[(k + 1) % corners.size()];
        if (std::hypot(b.x - a.x, b.y - a.y) > 1e-9 * size)
            sides.emplace_back(a, b);
    }
    const KorMesh& surface = layer.GetMesh(Couche::Surface);
    std::vector<LumPoint> ring;
    for (int id : SurfaceFacesUnder(layer, corners))
    {
        const KorFace* f = surface.GetFace(id);
        if (!f)
            continue;
        surface.GetFacePoints(f, ring);
        for (const LumPoint& p : ring)
        {
            bool inside = true;
            for (size_t k = 0; k < sides.size() && inside; ++k)
            {
                const LumPoint& a = sides[k].first;
                const LumPoint& b = sides[k].second;
                inside = turn * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) >= 0.0;
            }
            const double z = corners[0].z - (n.x * (p.x - corners[0].x) + n.y * (p.y - corners[0].y)) / n.z;
            if (inside && p.z - z > TouchOver(z))
                return true;
        }
    }
    return false;
}
} // namespace

std::vector<sHeadFold> HeadFolds::Find(const KorMesh& mesh)
{
    // The faces whose sides cross, taken apart on a copy: the loops of one
    // face touch only at its crossings. Then the faces that cross others.
    std::vector<sHeadFold> folds;
    KorMesh apart = mesh;
    apart.ClearTracksOfFaces();
    if (!Split(apart, &folds))
        return folds;
    std::vector<sTriangle> triangles;
    std::vector<LumPoint> ring;
    for (int id = 0; id < apart.GetFaceVectorSize(); ++id)
        if (const KorFace* f = apart.GetFace(id))
        {
            apart.GetFacePoints(f, ring);
            Triangles(apart.GetFaceOrigin(id), id, ring, triangles);
        }
    std::sort(triangles.begin(), triangles.end(),
              [](const sTriangle& a, const sTriangle& b) { return a.Lo.x < b.Lo.x; });
    for (size_t i = 0; i < triangles.size(); ++i)
        for (size_t j = i + 1; j < triangles.size() && triangles[j].Lo.x <= triangles[i].Hi.x; ++j)
        {
            const sTriangle& a = triangles[i];
            const sTriangle& b = triangles[j];
            if (a.Face == b.Face || a.Lo.y > b.Hi.y || b.Lo.y > a.Hi.y || a.Lo.z > b.Hi.z || b.Lo.z > a.Hi.z)
                continue;
            sHeadFold fold;
            if (!Crossing(a, b, fold))
                continue;
            if (AlongSharedSide(apart, a.Piece, b.Piece, fold, 1e-9 * SizeOf(a, b)))
                continue;
            fold.Face = std::min(a.Face, b.Face);
            fold.Other = std::max(a.Face, b.Face);
            folds.push_back(fold);
        }
    return folds;
}

bool HeadFolds::Unfold(KorMesh& mesh)
{
    return Split(mesh, nullptr);
}

bool HeadFolds::Split(KorMesh& mesh, std::vector<sHeadFold>* crossings)
{
    // Splitting a face re-adds its neighbours under new identifiers: the
    // faces are looked at again after each split, which leaves one crossing
    // fewer (the loops meet at the crossing without crossing there).
    std::vector<LumPoint> ring;
    std::vector<int> ids;
    // A face that cannot be taken apart is noted as such.
    const auto fail = [crossings](int origin, const LumPoint& at)
    {
        if (crossings)
        {
            sHeadFold fold;
            fold.Face = origin;
            fold.From = fold.To = at;
            fold.Separable = false;
            crossings->push_back(fold);
        }
        return false;
    };
    const int faces = mesh.GetNumberOfFaces();
    for (bool split = true; split;)
    {
        split = false;
        for (int id = 0; id < mesh.GetFaceVectorSize() && !split; ++id)
        {
            const KorFace* face = mesh.GetFace(id);
            if (!face)
                continue;
            mesh.GetFacePoints(face, ring);
            const sView view = ViewOf(ring);
            const size_t n = ring.size();
            size_t i = 0, j = 0;
            if (n < 4 || !FirstCrossing(ring, view, i, j))
                continue;
            const LumPoint crossing = Meeting(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n], view);
            const int origin = mesh.GetFaceOrigin(id);
            if (mesh.GetNumberOfFaces() > 2 * faces)
                return fail(origin, crossing);
            mesh.GetFaceVertices(face, ids);
            const auto edge = [&mesh](int a, int b)
            {
                const KorEdge* e = mesh.GetEdgeBetween(mesh.GetVertex(a), mesh.GetVertex(b));
                return e ? e->GetID() : -1;
            };
            // Sides i and j each take a vertex at the crossing, and so do
            // the neighbours beyond them; the face, re-added, is then
            // replaced by its two loops, from side i to side j and back.
            const int vi = ids[i], vi1 = ids[(i + 1) % n], vi2 = ids[(i + 2) % n];
            const int a = mesh.AddVertexOnEdge(edge(vi, vi1), crossing, true);
            const int b = a < 0 ? -1 : mesh.AddVertexOnEdge(edge(ids[j], ids[(j + 1) % n]), crossing, true);
            const KorEdge* inside =
                b < 0 ? nullptr : mesh.GetEdgeBetween(mesh.GetVertex(vi1), mesh.GetVertex(vi2));
            if (!inside || inside->Face < 0)
                return fail(origin, crossing);
            std::vector<int> first{a}, second{b};
            for (size_t k = i + 1; k <= j; ++k)
                first.push_back(ids[k]);
            first.push_back(b);
            for (size_t k = j + 1; k < i + 1 + n; ++k)
                second.push_back(ids[k % n]);
            second.push_back(a);
            mesh.DeleteFace(inside->Face, false);
            if (mesh.AddFaceFrom(first, origin, true) < 0 || mesh.AddFaceFrom(second, origin, true) < 0)
                return fail(origin, crossing);
            if (crossings)
            {
                sHeadFold fold;
                fold.Face = origin;
                fold.From = fold.To = crossing;
                crossings->push_back(fold);
            }
            split = true;
        }
    }
    // The cut fans each face from its first corner: a face whose fan would
    // cover part of it twice (a loop concave at the wrong corner) is made
    // its ears, each traced back to it.
    for (int id = 0; id < mesh.GetFaceVectorSize(); ++id)
    {
        const KorFace* face = mesh.GetFace(id);
        if (!face)
            continue;
        mesh.GetFacePoints(face, ring);
        const sView view = ViewOf(ring);
        if (ring.size() < 4 || FanCoversOnce(ring, view))
            continue;
        mesh.GetFaceVertices(face, ids);
        const int origin = mesh.GetFaceOrigin(id);
        std::vector<std::array<size_t, 3>> ears;
        if (!Cover(ring, view, ears))
            return fail(origin, ring[0]);
        mesh.DeleteFace(id, false);
        for (const std::array<size_t, 3>& ear : ears)
            if (mesh.AddFaceFrom({ids[ear[0]], ids[ear[1]], ids[ear[2]]}, origin, true) < 0)
                return fail(origin, ring[0]);
    }
    return true;
}

std::vector<std::string> HeadFolds::Fields(const TeteTranchee& head, const std::vector<sHeadFold>& folds)
{
    const Namer namer(head);
    const KorMesh& mesh = head.GetMesh();
    std::vector<std::string> fields;
    for (const sHeadFold& fold : folds)
        for (int face : {fold.Face, fold.Other})
        {
            const size_t named = fields.size();
            if (face >= 0)
                namer.Name(face, fields);
            // A floor or an end face is shaped by the slopes around it.
            const KorFace* f = mesh.GetFace(face);
            if (fields.size() > named || !f)
                continue;
            const KorEdge* start = mesh.GetEdge(f->Edge);
            const KorEdge* e = start;
            for (int steps = 0; e && steps < mesh.GetEdgeVectorSize(); ++steps)
            {
                if (const KorEdge* twin = mesh.GetEdge(e->Opp); twin && twin->Face >= 0)
                    namer.Name(twin->Face, fields);
                e = mesh.GetEdge(e->Next);
                if (e == start)
                    break;
            }
        }
    return fields;
}

std::vector<sHeadFold> HeadFolds::Reached(Couche& layer, const std::vector<sHeadFold>& folds)
{
    std::vector<sHeadFold> reached;
    if (folds.empty())
        return reached;
    // A fold wholly above the layer's highest point needs no look at its
    // faces: the outer slopes of a folded head rise far above any terrain.
    LumPoint lo, hi;
    layer.GetBoundingBox(lo, hi);
    for (const sHeadFold& fold : folds)
    {
        double lowest = std::min(fold.From.z, fold.To.z);
        for (const LumPoint& corner : fold.Corners)
            lowest = std::min(lowest, corner.z);
        if (lowest < hi.z && TerrainAbove(layer, fold))
            reached.push_back(fold);
    }
    return reached;
}
