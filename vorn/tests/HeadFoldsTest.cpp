#include "HeadFolds.h"
#include "HeadSheets.h"
#include "KorFace.h"
#include "KorMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
int Add(KorMesh& mesh, const std::vector<LumPoint>& ring)
{
    std::vector<int> ids;
    for (const LumPoint& p : ring)
        ids.push_back(mesh.AddVertex(p));
    return mesh.AddFace(ids);
}

bool Near(const LumPoint& a, const LumPoint& b)
{
    return (a - b).Norm() < 1e-12;
}

double SurfaceFrom(const KorMesh& mesh, int face)
{
    std::vector<int> pieces;
    mesh.GetNewFacesFrom(face, pieces);
    double surface = 0.0;
    for (int piece : pieces)
        surface += mesh.GetFaceSurface(mesh.GetFace(piece));
    return pieces.size() == 2 ? surface : -1.0;
}
} // namespace

// Faces on their own: on the plane z = y a quadrilateral whose far corners
// swapped, its slanted sides crossing at (1, 1, 1); a vertical wall whose
// top and bottom sides cross at (6, 0, 1); a triangle turned the other way
// in plan and a plain vertical face, which cross nothing. The two whose
// sides cross are folds at their crossings and split into two triangles of
// their planes, traced back to them; a concave face, into its ears.
TEST(HeadFolds, FacesWhoseSidesCrossAreFoundAndSplit)
{
    KorMesh mesh;
    const int pinched =
        Add(mesh, {LumPoint(0, 0, 0), LumPoint(2, 0, 0), LumPoint(0, 2, 2), LumPoint(2, 2, 2)});
    const int bowtie =
        Add(mesh, {LumPoint(5, 0, 0), LumPoint(7, 0, 2), LumPoint(7, 0, 0), LumPoint(5, 0, 2)});
    Add(mesh, {LumPoint(3, -1, -1), LumPoint(3, 0, 0), LumPoint(4, -1, -1)});
    Add(mesh, {LumPoint(8, 0, 0), LumPoint(9, 0, 0), LumPoint(9, 0, 1), LumPoint(8, 0, 1)});

    const std::vector<sHeadFold> folds = HeadFolds::Find(mesh);
    ASSERT_EQ(folds.size(), 2u);
    EXPECT_EQ(folds[0].Face, pinched);
    EXPECT_EQ(folds[0].Other, -1);
    EXPECT_TRUE(Near(folds[0].From, LumPoint(1, 1, 1)) && Near(folds[0].To, LumPoint(1, 1, 1)));
    EXPECT_EQ(folds[1].Face, bowtie);
    EXPECT_TRUE(Near(folds[1].From, LumPoint(6, 0, 1)));

    // A face concave at a corner that its fan from the first would cover
    // twice (area 10), which the cut could not take: it is made its ears.
    const int dart = Add(mesh, {LumPoint(10, 0, 0), LumPoint(14, 0, 0), LumPoint(14, 4, 0),
                                LumPoint(12, 1, 0), LumPoint(10, 4, 0)});
    EXPECT_EQ(HeadFolds::Find(mesh).size(), 2u);

    ASSERT_TRUE(HeadFolds::Unfold(mesh));
    EXPECT_TRUE(HeadFolds::Find(mesh).empty());
    // Two triangles of plan area 1 in a plane rising at 45 degrees; two of
    // area 1 in the wall.
    EXPECT_NEAR(SurfaceFrom(mesh, pinched), 2.0 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(SurfaceFrom(mesh, bowtie), 2.0, 1e-12);
    std::vector<int> ears;
    mesh.GetNewFacesFrom(dart, ears);
    double area = 0.0;
    std::vector<LumPoint> corners;
    for (int ear : ears)
    {
        mesh.GetFacePoints(mesh.GetFace(ear), corners);
        EXPECT_EQ(corners.size(), 3u);
        area += mesh.GetFaceSurface(mesh.GetFace(ear));
    }
    EXPECT_EQ(ears.size(), 3u);
    EXPECT_NEAR(area, 10.0, 1e-12);
}

// Faces that only share a side do not cross, however they turn; a face
// that passes through another gives the segment along which it does.
TEST(HeadFolds, FacesThatCrossGiveTheirSegment)
{
    KorMesh mesh;
    // A floor, a wall overhanging it (turned down in plan) and a second
    // floor on the wall's top: an overhang, no fold.
    const int a = mesh.AddVertex(LumPoint(0, 0, 0)), b = mesh.AddVertex(LumPoint(4, 0, 0));
    const int c = mesh.AddVertex(LumPoint(4, 4, 0)), d = mesh.AddVertex(LumPoint(0, 4, 0));
    const int e = mesh.AddVertex(LumPoint(3, 0, 2)), f = mesh.AddVertex(LumPoint(3, 4, 2));
    const int g = mesh.AddVertex(LumPoint(8, 0, 2)), h = mesh.AddVertex(LumPoint(8, 4, 2));
    mesh.AddFace({a, b, c, d});
    const int wall = mesh.AddFace({b, e, f, c});
    mesh.AddFace({e, g, h, f});
    EXPECT_TRUE(HeadFolds::Find(mesh).empty());
    // Along any vertical its faces alternate from the floor up.
    EXPECT_TRUE(HeadSheets::Find(mesh, {}, LumPoint(0, 0, 1)).empty());

    // A blade standing in x = 3.5, through the overhanging wall only: it
    // meets the wall's plane x = 4 - z / 2 at z = 1, where it is 1 wide.
    const int blade = Add(mesh, {LumPoint(3.5, 1, 0.5), LumPoint(3.5, 3, 0.5), LumPoint(3.5, 2, 1.5)});
    // One segment for each triangle of the wall it crosses.
    const std::vector<sHeadFold> folds = HeadFolds::Find(mesh);
    ASSERT_FALSE(folds.empty());
    double length = 0.0;
    for (const sHeadFold& fold : folds)
    {
        EXPECT_EQ(fold.Face, wall);
        EXPECT_EQ(fold.Other, blade);
        EXPECT_NEAR(fold.From.z, 1.0, 1e-12);
        EXPECT_NEAR(fold.To.z, 1.0, 1e-12);
        length += (fold.To - fold.From).Norm();
    }
    EXPECT_NEAR(length, 1.0, 1e-12);
}

// A bench face on the plane z = y whose corner lines cross at its pinch,
// between two walls rising outward from those lines. The pinch's corner
// stands off each line by the rounding: the face touches its walls along
// them and crosses neither, the walls only meet there too.
TEST(HeadFolds, PinchedFaceOnlyTouchesTheWallsAlongItsSides)
{
    KorMesh mesh;
    const double w = 7.0 / 3.0, h = 26.0 / 3.0, shift = -5.0 / 3.0;
    const LumPoint q0(0, 0, 0), q1(w, 0, 0), q2(shift, h, h), q3(shift + w, h, h);
    const int a = mesh.AddVertex(q0), b = mesh.AddVertex(q1), c = mesh.AddVertex(q2), d = mesh.AddVertex(q3);
    const int face = mesh.AddFace({a, b, c, d});
    mesh.AddFace({c, b, mesh.AddVertex(q1 + LumPoint(2, 0, 3)), mesh.AddVertex(q2 + LumPoint(2, 0, 7))});
    mesh.AddFace({a, d, mesh.AddVertex(q3 + LumPoint(-2, 0, 7)), mesh.AddVertex(q0 + LumPoint(-2, 0, 3))});
    const std::vector<sHeadFold> folds = HeadFolds::Find(mesh);
    ASSERT_EQ(folds.size(), 1u);
    EXPECT_EQ(folds[0].Face, face);
    EXPECT_EQ(folds[0].Other, -1);
    EXPECT_NEAR((folds[0].From - LumPoint(w / 7.0, h / 2.0, h / 2.0)).Norm(), 0.0, 1e-12);
}

// Faces under one another along a vertical, seen from above: a floor 10 m
// square, a face turned down over it (an overhang), a face turned down
// beside it with nothing under it, 40 m square, and a face turned up over
// the floor, 2 m square: the last two miscount wherever they are, the
// overhang nowhere, though the faces turned down cover more of the plan
// than the floor. The same faces turned as a whole (a grade and a bearing),
// seen along the turned vertical, miscount alike.
TEST(HeadFolds, FacesAlongAVerticalAlternateFromTheFloorUp)
{
    const auto pieces = [](const std::vector<sHeadFold>& places, int face, const LumPoint& up)
    {
        double area = 0.0;
        for (const sHeadFold& place : places)
        {
            if (place.Face != face)
                continue;
            LumPoint twice;
            for (size_t k = 2; k < place.Corners.size(); ++k)
                twice += (place.Corners[k - 1] - place.Corners[0]) ^ (place.Corners[k] - place.Corners[0]);
            area += std::fabs(twice * up) / (2.0 * up.Norm());
        }
        return area;
    };
    const double turns[][2] = {{0.0, 0.0}, {0.08, 0.6}};
    for (const auto& turn : turns)
    {
        // A turn about x by the grade, then about z by the bearing.
        const double cg = std::cos(turn[0]), sg = std::sin(turn[0]), cb = std::cos(turn[1]),
                     sb = std::sin(turn[1]);
        const auto place = [&](double x, double y, double z)
        {
            const LumPoint p(x, cg * y - sg * z, sg * y + cg * z);
            return LumPoint(cb * p.x - sb * p.y, sb * p.x + cb * p.y, p.z);
        };
        const LumPoint up = place(0, 0, 1);
        const auto square = [&](double x0, double y0, double z, double side, bool down)
        {
            std::vector<LumPoint> ring{place(x0, y0, z), place(x0 + side, y0, z),
                                       place(x0 + side, y0 + side, z), place(x0, y0 + side, z)};
            if (down)
                std::reverse(ring.begin(), ring.end());
            return ring;
        };
        KorMesh mesh;
        Add(mesh, square(0, 0, 0, 10, false));
        const int overhang = Add(mesh, square(2, 2, 1, 2, true));
        const int beside = Add(mesh, square(12, 0, 1, 40, true));
        const int stacked = Add(mesh, square(6, 6, 2, 2, false));
        const std::vector<sHeadFold> places = HeadSheets::Find(mesh, {0}, up);
        EXPECT_NEAR(pieces(places, beside, up), 1600.0, 1e-9);
        EXPECT_NEAR(pieces(places, stacked, up), 4.0, 1e-9);
        EXPECT_EQ(pieces(places, overhang, up) + pieces(places, 0, up), 0.0);
        // On the faces themselves.
        for (const sHeadFold& p : places)
            for (const LumPoint& corner : p.Corners)
                EXPECT_NEAR((corner * up) / up.Norm(), p.Face == beside ? 1.0 : 2.0, 1e-9);
    }

    // A floor 10 m square and one 6 m square over it within a rounding,
    // above or below: one of the two counts as over the other, whichever
    // the search takes first.
    for (double lift : {1e-13, -1e-13})
    {
        KorMesh stacked;
        const int floor = Add(stacked, {LumPoint(0, 0, lift), LumPoint(10, 0, lift), LumPoint(10, 10, lift),
                                        LumPoint(0, 10, lift)});
        const int inner =
            Add(stacked, {LumPoint(2, 2, 0), LumPoint(8, 2, 0), LumPoint(8, 8, 0), LumPoint(2, 8, 0)});
        const std::vector<sHeadFold> places = HeadSheets::Find(stacked, {floor}, LumPoint(0, 0, 1));
        EXPECT_NEAR(pieces(places, floor, LumPoint(0, 0, 1)) + pieces(places, inner, LumPoint(0, 0, 1)), 36.0,
                    1e-9)
            << lift;
    }

    // A face rising along z = x, turned up, and one falling along z = 2 - x,
    // turned down, cross along x = 1 from side to side: each end of the
    // crossing lies on a side of both, which no side passes through, and
    // the search misses it. Before it the faces alternate, beyond it the
    // falling face is under the rising one, 1 m2 of it with nothing under
    // it.
    KorMesh crossed;
    const int rising =
        Add(crossed, {LumPoint(0, 0, 0), LumPoint(2, 0, 2), LumPoint(2, 1, 2), LumPoint(0, 1, 0)});
    const int falling =
        Add(crossed, {LumPoint(0, 1, 2), LumPoint(2, 1, 0), LumPoint(2, 0, 0), LumPoint(0, 0, 2)});
    const std::vector<sHeadFold> beyond = HeadSheets::Find(crossed, {rising}, LumPoint(0, 0, 1));
    EXPECT_NEAR(pieces(beyond, falling, LumPoint(0, 0, 1)), 1.0, 1e-9);
    EXPECT_EQ(pieces(beyond, rising, LumPoint(0, 0, 1)), 0.0);
}
