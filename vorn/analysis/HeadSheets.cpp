#include "HeadSheets.h"

#include "KorFace.h"
#include "KorMesh.h"

#include <algorithm>
#include <cmath>

namespace
{
// A point seen from above: its two plan coordinates.
struct sFlat
{
    double U, V;
};

// f(u, v) = A u + B v + C.
struct sLinear
{
    double A = 0.0, B = 0.0, C = 0.0;
    double At(const sFlat& p) const { return A * p.U + B * p.V + C; }
    sLinear operator-() const { return {-A, -B, -C}; }
};

// A triangle of a face, in the frame of the vertical: plan coordinates
// (u, v) and height w.
struct sSheet
{
    int Face, Piece;
    sFlat P[3];
    // Its height over the plan, and its sides as inner half-planes.
    sLinear Height, Inside[3];
    // +1 upward, -1 downward, and the plan area it turns by.
    int Turn;
    double Turning;
    double Lo[3], Hi[3];
};

// A piece of a sheet's plan where the same faces lie below it and over it:
// the count of the faces below it, and that of its own face.
struct sCell
{
    std::vector<sFlat> Corners;
    int Below = 0, Own = 0;
};

// The part of the polygon where f >= 0.
std::vector<sFlat> Clip(const std::vector<sFlat>& polygon, const sLinear& f)
{
    std::vector<sFlat> out;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const sFlat& p = polygon[i];
        const sFlat& q = polygon[(i + 1) % n];
        const double fp = f.At(p), fq = f.At(q);
        if (fp >= 0.0)
            out.push_back(p);
        if ((fp >= 0.0) != (fq >= 0.0))
        {
            const double t = fp / (fp - fq);
            out.push_back({p.U + t * (q.U - p.U), p.V + t * (q.V - p.V)});
        }
    }
    return out;
}

// Whether a convex polygon is wider than `clear` across.
bool Wide(const std::vector<sFlat>& polygon, double clear)
{
    if (polygon.size() < 3)
        return false;
    double twice = 0.0, perimeter = 0.0;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    {
        twice += polygon[j].U * polygon[i].V - polygon[i].U * polygon[j].V;
        perimeter += std::hypot(polygon[i].U - polygon[j].U, polygon[i].V - polygon[j].V);
    }
    // A convex polygon's area over half its perimeter is at most its
    // width, and so is half its perimeter.
    return std::fabs(twice) > clear * perimeter && perimeter > 2.0 * clear;
}

bool Overlap(const double* lo, const double* hi, const sSheet& s)
{
    return lo[0] <= s.Hi[0] && s.Lo[0] <= hi[0] && lo[1] <= s.Hi[1] && s.Lo[1] <= hi[1];
}

// The sheets of the unfolded mesh's faces, fanned from their first corner
// (which covers each once), seen along e3; the vertical ones left out.
std::vector<sSheet> Sheets(const KorMesh& apart, const std::vector<int>& floorFaces, const LumPoint& e1,
                           const LumPoint& e2, const LumPoint& e3)
{
    std::vector<sSheet> sheets;
    std::vector<LumPoint> ring;
    for (int id = 0; id < apart.GetFaceVectorSize(); ++id)
    {
        const KorFace* f = apart.GetFace(id);
        if (!f)
            continue;
        apart.GetFacePoints(f, ring);
        for (size_t k = 2; k < ring.size(); ++k)
        {
            const LumPoint corners[3] = {ring[0], ring[k - 1], ring[k]};
            sSheet s;
            s.Face = apart.GetFaceOrigin(id);
            s.Piece = id;
            LumPoint flat[3];
            for (int c = 0; c < 3; ++c)
            {
                flat[c] = LumPoint(corners[c] * e1, corners[c] * e2, corners[c] * e3);
                s.P[c] = {flat[c].x, flat[c].y};
            }
            const LumPoint n = (flat[1] - flat[0]) ^ (flat[2] - flat[0]);
            if (!(std::fabs(n.z) > 1e-12 * n.Norm()))
                continue;
            s.Height = {-n.x / n.z, -n.y / n.z, 0.0};
            s.Height.C = flat[0].z - s.Height.A * flat[0].x - s.Height.B * flat[0].y;
            const double side = n.z > 0.0 ? 1.0 : -1.0;
            for (int c = 0; c < 3; ++c)
            {
                const sFlat& a = s.P[c];
                const sFlat& b = s.P[(c + 1) % 3];
                s.Inside[c] = {-(b.V - a.V) * side, (b.U - a.U) * side,
                               ((b.V - a.V) * a.U - (b.U - a.U) * a.V) * side};
            }
            s.Turn = n.z > 0.0 ? 1 : -1;
            s.Turning = 0.5 * n.z;
            for (int axis = 0; axis < 3; ++axis)
            {
                const auto coordinate = [axis](const LumPoint& p)
                { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); };
                s.Lo[axis] = std::min({coordinate(flat[0]), coordinate(flat[1]), coordinate(flat[2])});
                s.Hi[axis] = std::max({coordinate(flat[0]), coordinate(flat[1]), coordinate(flat[2])});
            }
            sheets.push_back(s);
        }
    }
    // Upward is the way the floor turns in plan; where no face is named
    // the floor, the way of the head as a whole. The outer slopes of a
    // folded head may turn over far more of the plan than the floor holds.
    double floor = 0.0, way = 0.0;
    for (const sSheet& s : sheets)
    {
        way += s.Turning;
        if (std::find(floorFaces.begin(), floorFaces.end(), s.Face) != floorFaces.end())
            floor += s.Turning;
    }
    if (floor != 0.0)
        way = floor;
    if (way < 0.0)
        for (sSheet& s : sheets)
            s.Turn = -s.Turn;
    return sheets;
}

// Splits the cells of sheet t by sheet s: outside s they stay as they are;
// inside, where s lies below t, s adds to the count below t; a triangle of
// t's own face adds to its own. Where the two lie in one plane, an upward sheet comes before a downward one
// (a face folded flat back onto itself bounds nothing), and of two that turn alike the one sorted first
// (sFirst). `clear`: the width of a cell, and the height between two sheets, that the rounding blurs.
void SplitBy(std::vector<sCell>& cells, const sSheet& t, const sSheet& s, bool sFirst, double clear)
{
    const bool tiedBelow = s.Turn > t.Turn || (s.Turn == t.Turn && sFirst);
    std::vector<sCell> next;
    for (sCell& cell : cells)
    {
        double lo[2] = {cell.Corners[0].U, cell.Corners[0].V}, hi[2] = {lo[0], lo[1]};
        for (const sFlat& p : cell.Corners)
        {
            lo[0] = std::min(lo[0], p.U);
            lo[1] = std::min(lo[1], p.V);
            hi[0] = std::max(hi[0], p.U);
            hi[1] = std::max(hi[1], p.V);
        }
        if (!Overlap(lo, hi, s))
        {
            next.push_back(std::move(cell));
            continue;
        }
        std::vector<sFlat> rest = cell.Corners;
        for (int k = 0; k < 3 && !rest.empty(); ++k)
        {
            std::vector<sFlat> out = Clip(rest, -s.Inside[k]);
            if (Wide(out, clear))
                next.push_back({std::move(out), cell.Below, cell.Own});
            rest = Clip(rest, s.Inside[k]);
            if (!Wide(rest, clear))
                rest.clear();
        }
        if (rest.empty())
            continue;
        if (s.Piece == t.Piece)
        {
            next.push_back({std::move(rest), cell.Below, cell.Own + s.Turn});
            continue;
        }
        // Where s passes t, each side is a cell of its own.
        const sLinear over{s.Height.A - t.Height.A, s.Height.B - t.Height.B, s.Height.C - t.Height.C};
        bool under = false, above = false;
        for (const sFlat& p : rest)
        {
            under = under || over.At(p) < -clear;
            above = above || over.At(p) > clear;
        }
        if (under && above)
        {
            std::vector<sFlat> lower = Clip(rest, -over), upper = Clip(rest, over);
            if (Wide(lower, clear))
                next.push_back({std::move(lower), cell.Below + s.Turn, cell.Own});
            if (Wide(upper, clear))
                next.push_back({std::move(upper), cell.Below, cell.Own});
        }
        else
            next.push_back(
                {std::move(rest), cell.Below + (under || (!above && tiedBelow) ? s.Turn : 0), cell.Own});
    }
    cells.swap(next);
}
} // namespace

std::vector<sHeadFold> HeadSheets::Find(const KorMesh& mesh, const std::vector<int>& floor,
                                        const LumPoint& up)
{
    std::vector<sHeadFold> places;
    KorMesh apart = mesh;
    apart.ClearTracksOfFaces();
    // A face that cannot be taken apart is a fold of its own.
    if (!HeadFolds::Unfold(apart) || !(up.Norm() > 0.0))
        return places;
    // A frame whose third axis is the vertical; a level head's is its own.
    const LumPoint e3 = up * (1.0 / up.Norm());
    LumPoint e1 = std::fabs(e3.x) < 0.9 ? LumPoint(1, 0, 0) : LumPoint(0, 1, 0);
    e1 = e1 - e3 * (e1 * e3);
    e1 = e1 * (1.0 / e1.Norm());
    const LumPoint e2 = e3 ^ e1;
    std::vector<sSheet> sheets = Sheets(apart, floor, e1, e2, e3);
    if (sheets.empty())
        return places;
    double size = 0.0;
    {
        double lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            lo[axis] = sheets[0].Lo[axis];
            hi[axis] = sheets[0].Hi[axis];
        }
        for (const sSheet& s : sheets)
            for (int axis = 0; axis < 3; ++axis)
            {
                lo[axis] = std::min(lo[axis], s.Lo[axis]);
                hi[axis] = std::max(hi[axis], s.Hi[axis]);
            }
        for (int axis = 0; axis < 3; ++axis)
            size = std::max(size, hi[axis] - lo[axis]);
    }
    const double clear = 1e-9 * size;
    std::sort(sheets.begin(), sheets.end(),
              [](const sSheet& a, const sSheet& b) { return a.Lo[0] < b.Lo[0]; });
    for (size_t i = 0; i < sheets.size(); ++i)
    {
        const sSheet& t = sheets[i];
        std::vector<sCell> cells{{{t.P[0], t.P[1], t.P[2]}, 0, t.Turn}};
        if (!Wide(cells[0].Corners, clear))
            continue;
        for (size_t j = 0; j < sheets.size() && sheets[j].Lo[0] <= t.Hi[0]; ++j)
        {
            const sSheet& s = sheets[j];
            // A sheet above t wherever both are cannot count below it; one
            // within rounding of t's height may be tied with it.
            if (j == i || !Overlap(t.Lo, t.Hi, s) || s.Lo[2] > t.Hi[2] + clear)
                continue;
            SplitBy(cells, t, s, j < i, clear);
        }
        for (const sCell& cell : cells)
        {
            const int after = cell.Below + cell.Own;
            if (cell.Own == 0 || (after >= 0 && after <= 1))
                continue;
            sHeadFold place;
            place.Face = t.Face;
            for (const sFlat& p : cell.Corners)
                place.Corners.push_back(e1 * p.U + e2 * p.V + e3 * t.Height.At(p));
            place.From = place.Corners[0];
            place.To = place.Corners[1];
            places.push_back(place);
        }
    }
    return places;
}
