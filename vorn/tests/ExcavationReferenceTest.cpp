#include "ExcavationReference.h"
#include "Axe.h"
#include "CalculSeries.h"
#include "Couche.h"
#include "Excavation.h"
#include "HeadFolds.h"
#include "ModelTestSupport.h"
#include "ResultatsOVX.h"
#include "SceneCoordinates.h"
#include "TeteTestHelpers.h"
#include "TeteTranchee.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <tuple>
#include <utility>

namespace
{
using Height = std::function<double(double, double)>;

// What the program and the reference make of one layer: the volume
// between the head and the layer's surface, and the head's area under it
// for "PF" and each face class, in world units.
struct sLayerMeasure
{
    double Volume = 0.0;
    std::vector<double> Surfaces;
    // The first layer whose cut must fail.
    bool Fails = false;
};

// The axis of a scene: straight, or an arc of radius 1000 m, rising along
// the way by Grade (a fraction) at the head's place.
struct sAxisForm
{
    bool Arc = false;
    double Grade = 0.0;
};

// The scene of the checks, at scale 100 (scene units are metres): layers
// sampled on grids, an axis through the origin on a bearing (degrees from
// +y toward +x), a straight polyline 600 m long in plan or an arc, the head
// at the origin moved along it and across it.
class ExcavationReferenceTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        Head(false, false, 45);
    }

    static void Head(bool doubleEntree, bool doubleRisberme, int cote)
    {
        TeteTranchee& head = GetModelUi().GetTete();
        head = TeteTranchee();
        head.DoubleEntree = doubleEntree;
        head.DoubleRisberme = doubleRisberme;
        head.CoteAvance = cote;
        ASSERT_TRUE(head.BuildMesh());
    }

    // The head of a random scene: the default one of its kind, its fields
    // at their extremes where the scene says.
    template <typename RandomScene> static void SceneHead(const RandomScene& scene)
    {
        Head(scene.DoubleEntree, scene.DoubleRisberme, scene.Cote);
        if (scene.Fields.empty())
            return;
        TeteTranchee& head = GetModelUi().GetTete();
        if (scene.DoubleEntree)
        {
            DoubleSet set;
            set.SymetrieGD = scene.Symmetric;
            set.CoteAvance = scene.Cote;
            set.DoubleRisberme = scene.DoubleRisberme;
            for (const auto& [index, value] : scene.Fields)
                set.v[index] = value;
            set.Apply(head);
            return;
        }
        SingleSet set;
        set.Flags(scene.Symmetric, scene.DoubleRisberme);
        for (const auto& [index, value] : scene.Fields)
            set.v[index] = value;
        set.Apply(head);
    }

    void Scene(double bearing, const sAxisForm& form = {})
    {
        ForgetReferences();
        gProjet.GetUndoManager().Clear();
        gProjet.Close();
        gProjet.Echelle = 100.0;
        Axis(bearing, form);
    }

    static void Axis(double bearing, const sAxisForm& form = {})
    {
        const double a = bearing * M_PI / 180.0;
        Axe& axe = gProjet.GetAxe();
        if (form.Arc)
        {
            // The arc runs from its first point the way opposite to its
            // orientation; its frame is tilted about the world's x axis.
            axe.Type = 0;
            axe.Origine = LumPoint(0, 0, 0);
            axe.Rayon = 1000.0;
            axe.Orientation = bearing + 180.0;
            axe.Inclinaison = std::atan(form.Grade) * 180.0 / M_PI;
            axe.PositionTeteAngle = 45.0;
            return;
        }
        const LumPoint d(std::sin(a), std::cos(a), form.Grade);
        axe.Type = 1;
        axe.ReplacePolyline({d * -300.0, d * 300.0});
        axe.SetHeadPositionAtDistance(300.0 * d.Norm());
    }

    // A layer over [-half, half]^2 on a grid of `step`, moved by the shift,
    // with extra points.
    static Couche* AddLayer(int index, const Height& z, double step = 5.0, double half = 100.0,
                            double sx = 0.0, double sy = 0.0, const std::vector<LumPoint>& extra = {})
    {
        Couche* layer = gProjet.AddCouche("Couche" + std::to_string(index), static_cast<unsigned>(index));
        const int n = static_cast<int>(std::lround(2.0 * half / step));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
            {
                const double x = -half + step * i + sx, y = -half + step * j + sy;
                layer->AddPoint(LumPoint(x, y, z(x, y)), 1, 0, false, false);
            }
        for (const LumPoint& p : extra)
            layer->AddPoint(p, 1, 0, false, false);
        return layer;
    }

    // The head moved along the axis and across it (to the right of its
    // way), as a series moves it.
    static void Place(double bearing, double along, double across, const sAxisForm& form = {})
    {
        Axe& axe = gProjet.GetAxe();
        const double a = bearing * M_PI / 180.0;
        axe.Translate(LumPoint(std::cos(a), -std::sin(a), 0.0) * across);
        if (form.Arc)
            axe.PositionTeteAngle = 45.0 - along * 180.0 / (M_PI * axe.Rayon);
        else
            axe.SetHeadPositionAtDistance(300.0 * std::hypot(1.0, form.Grade) + along);
    }

    static sLayerMeasure FromReference(const TeteTranchee& head, const sReferenceCut& cut)
    {
        sLayerMeasure m;
        m.Volume = SceneToWorldVolume(gProjet, cut.Volume);
        const auto sum = [&cut](const std::vector<int>& faces)
        {
            double total = 0.0;
            for (int f : faces)
                if (f >= 0 && static_cast<size_t>(f) < cut.FaceAreas.size())
                    total += cut.FaceAreas[static_cast<size_t>(f)];
            return total;
        };
        m.Surfaces.push_back(SceneToWorldArea(gProjet, sum(head.GetUpFaces()) - sum(head.GetDownFaces())));
        for (int faceClass : GetMeasuredFaceClasses(head.DoubleEntree))
        {
            const sClasseFaces record = head.GetClassFaces(faceClass);
            m.Surfaces.push_back(
                SceneToWorldArea(gProjet, sum(std::vector<int>(record.Faces, record.Faces + 5))));
        }
        return m;
    }

    static sLayerMeasure FromProgram(const Couche& layer, const TeteTranchee& head)
    {
        sLayerMeasure m;
        const KorMesh& cut = layer.GetMesh(Couche::Tete);
        // A mirrored head's faces turn the other way round.
        const double headPart = head.GetMesh().AreFacesFlipped() ? -cut.GetVolume() : cut.GetVolume();
        m.Volume = SceneToWorldVolume(
            gProjet, std::fabs(layer.GetMesh(Couche::TerrainSurTete).GetVolume() - headPart));
        const auto from = [&cut](const std::vector<int>& faces)
        {
            double total = 0.0;
            std::vector<int> pieces;
            for (int f : faces)
            {
                if (f < 0)
                    continue;
                cut.GetNewFacesFrom(f, pieces);
                for (int p : pieces)
                    total += cut.GetFaceSurface(cut.GetFace(p));
            }
            return total;
        };
        m.Surfaces.push_back(SceneToWorldArea(gProjet, from(head.GetUpFaces()) - from(head.GetDownFaces())));
        for (int faceClass : GetMeasuredFaceClasses(head.DoubleEntree))
            m.Surfaces.push_back(
                SceneToWorldArea(gProjet, ComputeFaceClassSurface(faceClass, head, cut, -1)));
        return m;
    }

    // The reference of every layer at the head's position, and what the
    // program must answer there: the measures (None), the cause of the
    // first layer whose terrain reaches a fold of the head or stands over a
    // line along which its faces miscount (Fold), or rises over its border
    // (Intersection), or Placement for a head that cannot
    // be built. Each layer's surface is indexed once for the positions over
    // it. The cuts of the layers go to `cuts` when given.
    std::vector<sLayerMeasure> Reference(eCalculationError& expected, std::string* why = nullptr,
                                         std::vector<sReferenceCut>* cuts = nullptr)
    {
        KorMesh placed;
        TeteTranchee head;
        LumPoint at;
        std::vector<sLayerMeasure> layers;
        // Fields whose lines never meet (a side parallel to the front)
        // leave no head to build.
        expected = eCalculationError::Placement;
        if (!gProjet.GetAxe().PlaceHead(at, placed, &head))
            return layers;
        expected = eCalculationError::None;
        for (int i = 0; i < gProjet.GetNumberOfCouches(); ++i)
        {
            Couche* layer = gProjet.GetCouche(i);
            if (layer->NeedsTriangulation())
                layer->Triangulate();
            auto& known = mReferences[layer];
            if (!known)
                known = std::make_unique<ExcavationReference>(layer->GetMesh(Couche::Surface));
            const sReferenceCut cut = known->Cut(placed, GetPlatformFaces(head));
            if (cuts)
                cuts->push_back(cut);
            layers.push_back(FromReference(head, cut));
            // A fold reached, or a line along which the head's sheets
            // miscount, is told before a terrain that does not hold the
            // head.
            const bool folded = cut.Folded || cut.Turned;
            if (expected == eCalculationError::None && (folded || !cut.Inside))
            {
                expected = folded ? eCalculationError::Fold : eCalculationError::Intersection;
                layers.back().Fails = true;
                if (why)
                    *why = "layer " + std::to_string(i) + ": " +
                           (cut.Folded ? cut.FoldWhy : (cut.Turned ? cut.TurnedWhy : cut.Why));
            }
        }
        return layers;
    }
    // Forgets the layers' references, before they are closed.
    void ForgetReferences() { mReferences.clear(); }

    std::map<const Couche*, std::unique_ptr<ExcavationReference>> mReferences;

    // Where the program's cut differs from the reference, in words; empty
    // when it agrees.
    static std::string Compare(const std::vector<sLayerMeasure>& reference, eCalculationError expected,
                               eCutRoute route)
    {
        static const char* const kCauses[] = {
            "measures",           "the intersection error", "the placement error",
            "the overflow error", "the memory error",       "the fold error"};
        const auto cause = [](eCalculationError c) { return kCauses[static_cast<int>(c)]; };
        std::ostringstream off;
        ComputeExcavation(route);
        if (expected != eCalculationError::None)
        {
            if (gCalculationError != expected)
                off << " " << cause(gCalculationError)
                    << (gCalculationErrors == 0 ? " (" + std::to_string(gResults.Volumes.at(0)) + " m3)"
                                                : std::string())
                    << " where the reference gives " << cause(expected);
            // The failed layer and the one above it, whose difference with
            // it is unknown, hold the marker, and so does every layer below.
            const size_t failed =
                static_cast<size_t>(std::find_if(reference.begin(), reference.end(),
                                                 [](const sLayerMeasure& m) { return m.Fails; }) -
                                    reference.begin());
            for (size_t i = 0; i < gResults.Volumes.size() && failed < reference.size(); ++i)
                if ((gResults.Volumes[i] == FailedResult) != (i + 1 >= failed))
                    off << " layer " << i << " holds " << gResults.Volumes[i] << " where layer " << failed
                        << " fails";
            return off.str();
        }
        if (gCalculationErrors != 0)
        {
            off << " " << cause(gCalculationError) << " where the reference gives " << reference.at(0).Volume
                << " m3";
            return off.str();
        }
        KorMesh placed;
        TeteTranchee head;
        LumPoint at;
        gProjet.GetAxe().PlaceHead(at, placed, &head);
        for (size_t i = 0; i < reference.size(); ++i)
        {
            const sLayerMeasure program = FromProgram(*gProjet.GetCouche(static_cast<int>(i)), head);
            const sLayerMeasure& r = reference[i];
            if (std::fabs(program.Volume - r.Volume) > std::max(1e-6, 1e-6 * r.Volume))
                off << " layer " << i << " volume " << program.Volume << " for " << r.Volume;
            for (size_t k = 0; k < r.Surfaces.size(); ++k)
                if (std::fabs(program.Surfaces[k] - r.Surfaces[k]) >
                    std::max(1e-6, 1e-5 * std::fabs(r.Surfaces[k])))
                    off << " layer " << i << " surface " << k << " " << program.Surfaces[k] << " for "
                        << r.Surfaces[k];
        }
        return off.str();
    }

    // The cut on the local road against the reference at one position, and
    // on the whole road too when asked: where they differ, a line each
    // ending with `what`. A fold is told with the fields to change.
    static std::string CompareRoads(const std::vector<sLayerMeasure>& reference, eCalculationError expected,
                                    const std::string& what, bool whole)
    {
        std::string off;
        const std::string local = Compare(reference, expected, eCutRoute::Local);
        if (gCalculationError == eCalculationError::Fold && gFoldedFields.empty())
            off += " fold naming no field" + what + "\n";
        if (!local.empty())
            off += local + what + "\n";
        const std::string other = whole ? Compare(reference, expected, eCutRoute::Whole) : std::string();
        if (!other.empty())
            off += other + what + " whole\n";
        return off;
    }
};

} // namespace

// Scenes where a cut that follows one region from a seed goes wrong,
// against the reference, which is itself checked against values worked out
// apart (an exact clip of the head's faces against the plane): several
// regions of terrain over the head, a corner of the head standing above the
// terrain inside the excavation, a line masked by another on the head's
// side, a pit of a rock layer below the platform, level ground, and a head
// well inside the terrain.
TEST_F(ExcavationReferenceTest, CasesOfTheWalkAgainstTheReference)
{
    struct Case
    {
        const char* Name;
        bool Double;
        double Bearing, Along, Step, Shift;
        Height Terrain;
        std::vector<LumPoint> Extra;
        double Exact;
    };
    const Case cases[] = {
        {"several regions",
         false,
         0,
         1.25,
         5,
         0,
         [](double x, double y) { return -0.15 * x + 0.6 * y + 8; },
         {},
         2318.40},
        {"island", true, 45, 0, 5, 0, [](double x, double y) { return 0.2 * x + 0.5 * y + 5; }, {}, 20390.7},
        {"masked line", true, 45, 0, 5, 0.5, [](double, double y) { return 0.5 * y; }, {}, 3996.9},
        {"level ground", false, 0, 0, 5, 0, [](double, double) { return 0.0; }, {}, 0.0},
        {"pit 1 m under the platform",
         false,
         0,
         0,
         5,
         0,
         [](double, double y) { return 0.5 * (y + 10); },
         {LumPoint(1.3, -4.1, -1)},
         796.9},
        {"pit 60 m under the platform",
         false,
         0,
         0,
         5,
         0,
         [](double, double y) { return 0.5 * (y + 10); },
         {LumPoint(1.3, -4.1, -60)},
         742.5},
        {"refused double head",
         true,
         0,
         0,
         2.5,
         0,
         [](double x, double y) { return -0.15 * x + 0.6 * y + 8; },
         {},
         41595.7},
    };
    for (const Case& c : cases)
    {
        Head(c.Double, false, 45);
        Scene(c.Bearing);
        AddLayer(0, c.Terrain, c.Step, 100.0, 0.0, c.Shift, c.Extra);
        Place(c.Bearing, c.Along, 0.0);
        eCalculationError expected;
        const std::vector<sLayerMeasure> reference = Reference(expected);
        EXPECT_EQ(expected, eCalculationError::None) << c.Name;
        // The values apart come from a clip to 0.01 m3, or from a midpoint
        // integration at 0.05 m for the pits.
        EXPECT_NEAR(reference[0].Volume, c.Exact, c.Extra.empty() ? 0.05 : 0.5) << c.Name;
        for (eCutRoute route : {eCutRoute::Local, eCutRoute::Whole})
            EXPECT_EQ(Compare(reference, expected, route), "")
                << c.Name << (route == eCutRoute::Whole ? " (whole)" : "");
        if (std::string(c.Name) == "island")
        {
            // F1I, the first class after PF, worked out apart: the part of
            // its faces round the corner that stands above the terrain is
            // not excavated (the whole faces hold 514 m2).
            EXPECT_NEAR(reference[0].Surfaces[1], 450.0, 1.0);
        }
    }

    // A lens of a second layer, 2 x 2 m, standing over the platform without
    // meeting the head: the head does not meet that layer, whose volume is
    // 0; its material is the first layer's.
    Head(false, false, 45);
    Scene(0);
    AddLayer(0, [](double, double y) { return 0.5 * (y + 10); });
    Couche* lens = gProjet.AddCouche("Lentille", 1);
    for (const LumPoint& p :
         {LumPoint(-1, -6, 1), LumPoint(1, -6, 1), LumPoint(1, -4, 1), LumPoint(-1, -4, 1)})
        lens->AddPoint(p, 1, 0, false, false);
    eCalculationError expected;
    const double alone = Reference(expected)[0].Volume;
    ComputeExcavation();
    EXPECT_EQ(gCalculationErrors, 0);
    ASSERT_EQ(gResults.Volumes.size(), 2u);
    EXPECT_NEAR(gResults.Volumes[0], alone, 0.5);
    EXPECT_EQ(gResults.Volumes[1], 0.0);

    // The sample with its axis at the usual grades, either way: the head,
    // pitched with the axis, tilts its walls past the vertical and must be
    // measured all the same.
    for (double grade : {-0.04, -0.02, -0.005, 0.005, 0.01, 0.02, 0.04})
    {
        ForgetReferences();
        gProjet.Close();
        gProjet.Open(VORN_SAMPLE);
        ASSERT_EQ(gProjet.GetNumberOfCouches(), 2);
        gProjet.GetAxe().ReplacePolyline({LumPoint(0, -200, -200 * grade), LumPoint(0, 200, 200 * grade)});
        const std::vector<sLayerMeasure> sample = Reference(expected);
        EXPECT_EQ(expected, eCalculationError::None) << "grade " << grade;
        for (eCutRoute route : {eCutRoute::Local, eCutRoute::Whole})
            EXPECT_EQ(Compare(sample, expected, route), "") << "grade " << grade;
    }
}

// A trench of a square floor 10 m wide whose wall x = 0 leans over it,
// reaching x = 2 at its top, 20 m up; the others stand vertical. Under a
// terrain rising across it, z = 4 + y / 5, the excavation's section at a
// height z is 10 - z / 10 wide: its volume is the integral over y of
// 10 T - T^2 / 20, 1462 / 3 m3. The wall's area under the terrain, slanted
// by sqrt(1.01), is sqrt(1.01) times the 50 m2 of its plan strip's height
// integral. The part of the overhang the terrain stands over is taken away
// from the volume under the floor, both by the reference and by the cut.
// Along the vertical the overhang's sheets alternate, floor up and wall
// down; a loop of a floor turned over beyond a pinch, and two upward
// floors one over the other, do not, and the reference rejects a terrain
// over them even below every crossing.
TEST_F(ExcavationReferenceTest, OverhangingWallAgainstItsAnalyticVolume)
{
    Scene(0);
    Couche* layer = AddLayer(
        0, [](double, double y) { return 4.0 + 0.2 * y; }, 5.0, 25.0, 5.0, 5.0);
    layer->Triangulate();
    KorMesh head;
    const int b0 = head.AddVertex(LumPoint(0, 0, 0)), b1 = head.AddVertex(LumPoint(10, 0, 0));
    const int b2 = head.AddVertex(LumPoint(10, 10, 0)), b3 = head.AddVertex(LumPoint(0, 10, 0));
    const int t0 = head.AddVertex(LumPoint(2, 0, 20)), t1 = head.AddVertex(LumPoint(10, 0, 20));
    const int t2 = head.AddVertex(LumPoint(10, 10, 20)), t3 = head.AddVertex(LumPoint(2, 10, 20));
    head.AddFace({b0, b1, b2, b3});
    head.AddFace({b1, b0, t0, t1});
    head.AddFace({b2, b1, t1, t2});
    head.AddFace({b3, b2, t2, t3});
    const int overhang = head.AddFace({b0, b3, t3, t0});
    const double volume = 1462.0 / 3.0;
    const double wall = std::sqrt(1.01) * 50.0;

    const sReferenceCut reference = ExcavationReference(layer->GetMesh(Couche::Surface)).Cut(head);
    EXPECT_TRUE(reference.Inside);
    EXPECT_FALSE(reference.Folded);
    EXPECT_NEAR(reference.Volume, volume, 1e-9);
    EXPECT_NEAR(reference.FaceAreas.at(static_cast<size_t>(overhang)), wall, 1e-9);

    ASSERT_TRUE(CutTerrainMesh(*layer, head, LumPoint(), eCutRoute::Whole));
    const KorMesh& cut = layer->GetMesh(Couche::Tete);
    EXPECT_NEAR(std::fabs(layer->GetMesh(Couche::TerrainSurTete).GetVolume() - cut.GetVolume()), volume,
                1e-9);
    std::vector<int> pieces;
    cut.GetNewFacesFrom(overhang, pieces);
    double area = 0.0;
    for (int piece : pieces)
        area += cut.GetFaceSurface(cut.GetFace(piece));
    EXPECT_NEAR(area, wall, 1e-9);

    // The floor's cells over the strip 0 < x < 2 hold the wall above it,
    // z = 10 x, facing down; the rest of the floor is alone.
    EXPECT_FALSE(reference.Turned);
    double strip = 0.0, alone = 0.0;
    for (const sReferenceColumn& column : ExcavationReference::Columns(head))
    {
        double twice = 0.0;
        for (size_t i = 0, j = column.Cell.size() - 1; i < column.Cell.size(); j = i++)
            twice +=
                column.Cell[j].first * column.Cell[i].second - column.Cell[i].first * column.Cell[j].second;
        if (column.X < 2.0)
        {
            strip += std::fabs(twice) / 2.0;
            EXPECT_EQ(column.Turns, std::vector<int>({1, -1})) << column.X << " " << column.Y;
            ASSERT_EQ(column.Heights.size(), 2u);
            EXPECT_NEAR(column.Heights[1], 10.0 * column.X, 1e-9);
        }
        else
        {
            alone += std::fabs(twice) / 2.0;
            EXPECT_EQ(column.Turns, std::vector<int>({1})) << column.X << " " << column.Y;
        }
        EXPECT_NEAR(column.Heights.at(0), 0.0, 1e-9);
    }
    EXPECT_NEAR(strip, 20.0, 1e-9);
    EXPECT_NEAR(alone, 80.0, 1e-9);

    // A terrain of two triangles over a rectangle of the plan.
    const auto patch = [](double x0, double y0, double x1, double y1, const Height& z)
    {
        KorMesh terrain;
        const double xs[] = {x0, x1, x1, x0}, ys[] = {y0, y0, y1, y1};
        std::vector<int> corners;
        for (int k = 0; k < 4; ++k)
            corners.push_back(terrain.AddVertex(LumPoint(xs[k], ys[k], z(xs[k], ys[k]))));
        terrain.AddFace({corners[0], corners[1], corners[2]});
        terrain.AddFace({corners[0], corners[2], corners[3]});
        return terrain;
    };
    // One face in the plane z = -y / 3 whose sides cross at X (5, 7.5):
    // the floor, the loop (0, 0) (10, 0) X, turns the head's way; beyond
    // the pinch the loop X (2, 12) (8, 12) turns the other way, facing down
    // with nothing under it.
    //
    //   (2, 12) ______ (8, 12)
    //           \    /          flap, facing down
    //            \  /
    //             X (5, 7.5)
    //            /  \           floor, facing up
    //   (0, 0)  /____\  (10, 0)
    KorMesh flap;
    flap.AddFace({flap.AddVertex(LumPoint(0, 0, 0)), flap.AddVertex(LumPoint(10, 0, 0)),
                  flap.AddVertex(LumPoint(2, 12, -4)), flap.AddVertex(LumPoint(8, 12, -4))});
    // A terrain over 3 < x < 7, 6 < y < 11.8 that rises from the face's
    // plane at y = 11 by 4 per metre along y stands over the flap alone,
    // beyond y = 11: a strip of its one cell that holds neither the cell's
    // inner point nor its corners, with the pinch 14 m above the terrain.
    // Moved back by 5 m along y, it stands over the floor alone, beyond
    // y = 6.42.
    for (const double back : {0.0, 5.0})
    {
        const KorMesh terrain =
            patch(3, 6 - back, 7, 11.8 - back,
                  [back](double, double y) { return -(y + back) / 3.0 + 4.0 * (y + back - 11.0); });
        const sReferenceCut over = ExcavationReference(terrain).Cut(flap);
        EXPECT_FALSE(over.Folded) << back << over.FoldWhy;
        EXPECT_EQ(over.Turned, back == 0.0) << back << over.TurnedWhy;
    }

    // A floor 10 m square at z = 0 and, over 3 < x < 8, 2 < y < 8, a second
    // one facing up, z = (x - 4) / 2, that passes through it along x = 4. A
    // level terrain over 6 < x < 9, 3 < y < 7 stands at z = 3 over both
    // floors, away from the crossing, and at z = 0.5 over the lower one
    // alone.
    KorMesh floors;
    floors.AddFace({floors.AddVertex(LumPoint(0, 0, 0)), floors.AddVertex(LumPoint(10, 0, 0)),
                    floors.AddVertex(LumPoint(10, 10, 0)), floors.AddVertex(LumPoint(0, 10, 0))});
    floors.AddFace({floors.AddVertex(LumPoint(3, 2, -0.5)), floors.AddVertex(LumPoint(8, 2, 2)),
                    floors.AddVertex(LumPoint(8, 8, 2)), floors.AddVertex(LumPoint(3, 8, -0.5))});
    for (const double level : {3.0, 0.5})
    {
        const KorMesh terrain = patch(6, 3, 9, 7, [level](double, double) { return level; });
        const sReferenceCut over = ExcavationReference(terrain).Cut(floors);
        EXPECT_FALSE(over.Folded) << level << over.FoldWhy;
        EXPECT_EQ(over.Turned, level == 3.0) << level << over.TurnedWhy;
    }
}

// The sample's series runs in parts, side by side, each a test of its own.
class ExcavationReferenceSampleTest : public ExcavationReferenceTest,
                                      public ::testing::WithParamInterface<int>
{
};

// The sample's default series: both its layers are planes rising along the
// axis, so every row across the axis holds the same volume at each position
// along it, whatever the grid's points the head's edges pass through. Each
// part computes seven of the 21 positions along the axis, every row across.
TEST_P(ExcavationReferenceSampleTest, SampleSeriesHoldsOneVolumePerRow)
{
    gProjet.Open(VORN_SAMPLE);
    ui.FrameHook = []
    {
        if (gProjet.m3DAffichageTete && gProjet.IsExcavationStale())
            ComputeExcavation();
    };
    std::vector<double> along, across;
    for (int k = -10; k <= 10; ++k)
    {
        if ((k + 10) / 7 == GetParam())
            along.push_back(k);
        across.push_back(k);
    }
    ComputeSeries(90.0, along, across, {}, 0.0);
    const ResultatsOVX& r = gProjet.GetResultats();
    for (size_t column = 0; column < along.size(); ++column)
        for (size_t row = 1; row < across.size(); ++row)
            EXPECT_EQ(r.GetValue("V", static_cast<int>(row), static_cast<int>(column)),
                      r.GetValue("V", 0, static_cast<int>(column)))
                << "along " << along[column] << " across " << across[row];
}

INSTANTIATE_TEST_SUITE_P(Part, ExcavationReferenceSampleTest, ::testing::Range(0, 3));

// The random scenes below, drawn all at once from one seed, so that each
// part of the test checks the same scenes and positions whichever parts run.
struct sRandomScene
{
    int Kind = 0;
    bool DoubleEntree = false, DoubleRisberme = false;
    int Cote = 45;
    double Bearing = 0.0, Step = 5.0, ShiftX = 0.0, ShiftY = 0.0;
    sAxisForm Axis;
    // Fields of the panel pushed to an extreme (index in SingleSet's or
    // DoubleSet's values, value), and the symmetry.
    std::vector<std::pair<int, double>> Fields;
    bool Symmetric = false;
    Height Top, Second, Rock;
    std::vector<LumPoint> Extra;
    std::vector<std::pair<double, double>> Positions; // along, across
};

// The fields of the panels with their two extremes: the setters' bounds
// for the angles, 0.1 or most of the terrain's width (-1 here) for the
// lengths.
struct sFieldRange
{
    int Index;
    double Low, High;
};
// clang-format off
const sFieldRange kSingleFields[] = {
    {SingleSet::lp, 0.1, -1},       {SingleSet::hp, 0.1, -1},        {SingleSet::AlphaFi, 0, 70},
    {SingleSet::Thetaf, -70, 70},   {SingleSet::AlphaFs, 0.1, 70},   {SingleSet::AlphaFss, 0.1, 70},
    {SingleSet::Alphagi1, 0.1, 70}, {SingleSet::Alphags1, 0.1, 70},  {SingleSet::Thetag1, 0.1, 89},
    {SingleSet::Alphagss1, 0.1, 70}, {SingleSet::Alphag2, 3, 85},    {SingleSet::Thetag2, -70, 89},
    {SingleSet::Alphadi1, 0.1, 70}, {SingleSet::Alphads1, 0.1, 70},  {SingleSet::Thetad1, 0.1, 89},
    {SingleSet::Distanced1, 0.1, -1}, {SingleSet::Alphadss1, 0.1, 70}, {SingleSet::Alphad2, 3, 85},
    {SingleSet::Thetad2, -70, 89},  {SingleSet::hr, 0.1, -1},        {SingleSet::lr, 0.1, -1},
    {SingleSet::hr2, 0.1, -1},      {SingleSet::lr2, 0.1, -1}};
// lp1, hp1, lp2, hp2, Thetaf1, Alphafi1, Alphafs1, Alphafss1, Thetaf2, Lf2,
// Alphafi2, Alphafs2, Alphafss2, Thetar1, Alphari1, Alphars1, Alpharss1,
// Thetar2, Alphari2, Alphars2, Alpharss2, Thetaa2, Alphaai2, Alphaas2,
// Alphaass2, Thetar3, Alphar3, Thetaa3, Alphaa3, hr, lr, then hr2 and lr2.
const sFieldRange kDoubleFields[] = {
    {0, 0.1, -1},   {1, 0.1, -1},   {2, 0.1, -1},   {3, 0.1, -1},   {4, -70, 70},   {5, 0.1, 70},
    {6, 0.1, 70},   {7, 0.1, 70},   {8, -70, 70},   {9, 0.1, -1},   {10, 0.1, 70},  {11, 0.1, 70},
    {12, 0.1, 70},  {13, 0.1, 89},  {14, 0.1, 70},  {15, 0.1, 70},  {16, 0.1, 70},  {17, 0.1, 89},
    {18, 0.1, 70},  {19, 0.1, 70},  {20, 0.1, 70},  {21, 0.1, 89},  {22, 0.1, 70},  {23, 0.1, 70},
    {24, 0.1, 70},  {25, -70, 89},  {26, 3, 85},    {27, -70, 89},  {28, 3, 85},    {29, 0.1, -1},
    {30, 0.1, -1},  {34, 0.1, -1},  {35, 0.1, -1}};
// clang-format on

std::vector<sRandomScene> DrawRandomScenes()
{
    std::mt19937 random(20261211);
    const auto uniform = [&random](double lo, double hi)
    { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const double bearings[] = {0.0, 30.0, 45.0, 90.0, -20.0};
    const double steps[] = {5.0, 2.5, 5.0, 4.7, 5.0};
    const std::pair<double, double> shifts[] = {{0, 0}, {0.5, 0}, {0, 0.5}, {0.37, 0.61}, {2.5, 0}};
    std::vector<sRandomScene> scenes(105);
    for (int s = 0; s < static_cast<int>(scenes.size()); ++s)
    {
        sRandomScene& scene = scenes[static_cast<size_t>(s)];
        const int kind = s % 7;
        scene.Kind = kind;
        scene.DoubleEntree = s % 3 == 2;
        scene.DoubleRisberme = s % 3 == 1;
        scene.Cote = s % 2 == 0 ? 45 : 46;
        scene.Bearing = bearings[s % 5];
        scene.Step = steps[(s / 5) % 5];
        std::tie(scene.ShiftX, scene.ShiftY) = shifts[(s / 3) % 5];
        // A plane rising along the axis and tilted across it.
        const double a = scene.Bearing * M_PI / 180.0;
        const double rise = uniform(0.35, 0.6), tilt = uniform(-0.2, 0.2), lift = uniform(2.0, 12.0);
        const Height plane = [=](double x, double y) {
            return lift + rise * (x * std::sin(a) + y * std::cos(a)) +
                   tilt * (x * std::cos(a) - y * std::sin(a));
        };
        Height top = plane;
        if (kind == 1)
            scene.Extra.push_back(LumPoint(uniform(-6, 6), uniform(-12, 0), -uniform(0.3, 8.0)));
        if (kind == 2)
        {
            const double cx = uniform(-15, 15), cy = uniform(-25, 10), h = uniform(-4, 4), w = uniform(4, 12);
            top = [=](double x, double y)
            { return plane(x, y) + h * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (w * w)); };
        }
        if (kind == 3)
            top = [=](double x, double y) { return std::max(0.0, plane(x, y)); };
        scene.Top = top;
        if (kind >= 4)
        {
            const double gap = uniform(1.0, 6.0);
            scene.Second = [=](double x, double y) { return top(x, y) - gap; };
        }
        if (kind == 4 || kind == 6)
        {
            // A rock layer under the platform, rising through it here and
            // there.
            const double depth = uniform(-1.5, 0.2), wave = uniform(0.5, 1.5);
            scene.Rock = [=](double x, double y)
            { return depth + wave * std::sin(x / 7.0) * std::sin(y / 9.0); };
        }
        for (int p = 0; p < 20; ++p)
        {
            const double across = uniform(-8.0, 8.0);
            const double along = uniform(-8.0, 8.0);
            scene.Positions.emplace_back(along, across);
        }
    }

    // The same scenes again on axes that rise or fall, straight (grades up
    // to 6 % either way) or arcs with an inclination; then the last third
    // with heads of one to four fields at their extremes, on every axis.
    const size_t level = scenes.size();
    for (size_t s = 0; s < level; ++s)
    {
        sRandomScene scene = scenes[s];
        scene.Axis.Arc = s % 2 == 1;
        scene.Axis.Grade = uniform(-0.06, 0.06);
        if (s % 3 == 2)
        {
            // Both heads, each way of the symmetry and of the second berm.
            scene.DoubleEntree = s % 4 >= 2;
            scene.DoubleRisberme = s % 8 >= 4;
            scene.Symmetric = s % 16 >= 8;
            scene.Axis.Grade = (s / 3) % 3 == 0 ? 0.0 : scene.Axis.Grade;
            const double width = 40.0 * scene.Step;
            const int count = 1 + static_cast<int>(uniform(0.0, 4.0));
            for (int k = 0; k < count; ++k)
            {
                const sFieldRange& field =
                    scene.DoubleEntree
                        ? kDoubleFields[static_cast<size_t>(uniform(0.0, std::size(kDoubleFields)))]
                        : kSingleFields[static_cast<size_t>(uniform(0.0, std::size(kSingleFields)))];
                const double high = field.High < 0.0 ? uniform(0.4, 0.9) * width : field.High;
                scene.Fields.emplace_back(field.Index, uniform(0.0, 1.0) < 0.5 ? field.Low : high);
            }
        }
        scenes.push_back(scene);
    }
    return scenes;
}

// The random scenes run in parts, side by side, each a test of its own.
class ExcavationReferenceRandomTest : public ExcavationReferenceTest,
                                      public ::testing::WithParamInterface<int>
{
protected:
    static constexpr int Parts = 14;
#if defined(__SANITIZE_ADDRESS__)
    // Memory checks run some ten times slower: the sanitizer build takes
    // every fifth position of each scene, the two that also take the whole
    // road among them. The Release build checks every position.
    static constexpr int PositionStride = 5;
#else
    static constexpr int PositionStride = 1;
#endif
};

// The cut against the reference at random positions over terrains of every
// shape the cut must take: planes rising along the axis, pits of a point
// below the platform, mounds, terraces flat at the platform's height, an
// undulating rock layer under the platform, two and three layers; grids of
// at most 41 x 41 points of round and odd steps and shifts (points then
// fall on the head's edges and vertices and in its faces' planes); single,
// two-berm and double heads on either side; five bearings; level, rising
// and falling straight axes and inclined arcs; heads with fields at their
// extremes. Wherever the reference has the head inside the terrain and
// the terrain below every place where the head crosses itself, the cut
// must give its volumes and surfaces; elsewhere the error of that cause
// (a fold told with the fields to change). The whole road is checked on a
// tenth of the positions. The first half of the parts holds the level
// scenes, the second the others; each part takes its own run of scenes, of
// every kind.
TEST_P(ExcavationReferenceRandomTest, RandomPositionsAgreeWithTheReference)
{
    const std::vector<sRandomScene> scenes = DrawRandomScenes();
    const int count = static_cast<int>(scenes.size());
    const int first = count * GetParam() / Parts, last = count * (GetParam() + 1) / Parts;
    std::ostringstream off;
    int computed = 0, total = 0;
    for (int s = first; s < last; ++s)
    {
        const sRandomScene& scene = scenes[static_cast<size_t>(s)];
        SceneHead(scene);
        Scene(scene.Bearing, scene.Axis);
        const double half = scene.Step * 20.0;
        AddLayer(0, scene.Top, scene.Step, half, scene.ShiftX, scene.ShiftY, scene.Extra);
        if (scene.Second)
            AddLayer(1, scene.Second, scene.Step, half, scene.ShiftX, scene.ShiftY);
        if (scene.Rock)
            AddLayer(scene.Kind == 4 ? 2 : 1, scene.Rock, scene.Step, half, scene.ShiftX, scene.ShiftY);
        for (int p = 0; p < static_cast<int>(scene.Positions.size()); p += PositionStride)
        {
            Axis(scene.Bearing, scene.Axis);
            Place(scene.Bearing, scene.Positions[static_cast<size_t>(p)].first,
                  scene.Positions[static_cast<size_t>(p)].second, scene.Axis);
            eCalculationError expected;
            std::string why;
            const std::vector<sLayerMeasure> reference = Reference(expected, &why);
            computed += expected == eCalculationError::None ? 1 : 0;
            ++total;
            const std::string what = " (scene " + std::to_string(s) + ", position " + std::to_string(p) +
                                     (why.empty() ? "" : ", " + why) + ")";
            off << CompareRoads(reference, expected, what, p % 10 == 0);
        }
        // The next scene makes its own layers.
        ForgetReferences();
        gProjet.Close();
    }
    EXPECT_EQ(off.str(), "");
    // A third of the positions at least are excavations, not errors.
    EXPECT_GT(computed, total / 3) << computed << " of " << total;
}

INSTANTIATE_TEST_SUITE_P(Part, ExcavationReferenceRandomTest, ::testing::Range(0, 14));

// A double head whose step, between its two fronts, narrows to nothing
// below the top of the placed head's last bench and opens again reversed
// above: the terrain stays below the pinch, and the cut measures the head
// as the reference does, on both roads. A terrain raised over the pinch is
// refused for the fold, with the fields that shape the step. The heads
// every other test places do not fold.
TEST_F(ExcavationReferenceTest, HeadPinchedAboveTheTerrainIsMeasured)
{
    const auto pinchedHead = []
    {
        TeteTranchee& head = GetModelUi().GetTete();
        head.SetDoubleParameters(true, 45, false, 40.909, 20.5789, 11.9964, 29.0508, 11.8286, 22.7703,
                                 18.9567, 11.2746, 18.5985, 25.3584, 41.4252, 16.0737, 9.1335, 12.2888,
                                 25.6851, 19.9131, 11.0135, 21.4372, 35.8702, 16.5025, 10.0363, 45.7219,
                                 20.284, 27.5694, 12.9678, 12.7244, 28.6733, 16.667, 23.0711, 20.0423, 6.569,
                                 15.4648, 34.3563, 5.0556, 21.9744, 4.1246, 4.2666, 4.101, false);
    };
    const auto placedFolds = []
    {
        KorMesh placed;
        LumPoint at;
        EXPECT_TRUE(gProjet.GetAxe().PlaceHead(at, placed));
        return HeadFolds::Find(placed);
    };
    const Height plane = [](double, double y) { return 0.5 * (y + 10); };
    Scene(0);
    pinchedHead();
    AddLayer(0, plane, 5.0, 100.0, 0.37, 0.21);
    // One face pinched, its two loops touching at the pinch; no two faces
    // cross.
    const std::vector<sHeadFold> folds = placedFolds();
    ASSERT_EQ(folds.size(), 1u);
    EXPECT_EQ(folds[0].Other, -1);
    const LumPoint pinch = folds[0].From;
    eCalculationError expected;
    const std::vector<sLayerMeasure> reference = Reference(expected);
    EXPECT_EQ(expected, eCalculationError::None);
    for (eCutRoute route : {eCutRoute::Local, eCutRoute::Whole})
        EXPECT_EQ(Compare(reference, expected, route), "") << (route == eCutRoute::Whole ? "whole" : "local");

    // The same plane lifted over the pinch, on a terrain wide enough to
    // hold it.
    Scene(0);
    AddLayer(
        0, [&](double x, double y) { return plane(x, y) + pinch.z; }, 10.0, 200.0, 0.37, 0.21);
    ComputeExcavation();
    EXPECT_EQ(gCalculationError, eCalculationError::Fold);
    ASSERT_EQ(gResults.Volumes.size(), 1u);
    EXPECT_EQ(gResults.Volumes[0], -1.0);
    const std::string text = CalculationErrorText(gCalculationError);
    EXPECT_NE(text.find("se replient les unes sur les autres"), std::string::npos) << text;
    for (const char* field : {"Talus latéraux 2 (Gauche) : Biais latéral du talus",
                              "Front d'attaque reculé : Inclinaison verticale du front supérieur",
                              "Front d'attaque avancé : Inclinaison verticale du front supérieur"})
        EXPECT_NE(text.find(field), std::string::npos) << text;

    // The randomized test's heads, then their symmetric forms.
    for (int s = 0; s < 12; ++s)
    {
        Head(s % 3 == 2, s % 3 == 1, s % 2 == 0 ? 45 : 46);
        TeteTranchee& head = GetModelUi().GetTete();
        DoubleSet symmetric;
        symmetric.SymetrieGD = true;
        symmetric.CoteAvance = head.CoteAvance;
        if (s >= 6 && head.DoubleEntree)
            symmetric.Apply(head);
        else if (s >= 6)
            SingleSet().Flags(true, head.DoubleRisberme).Apply(head);
        Scene(0);
        AddLayer(0, plane, 5.0, 100.0);
        EXPECT_TRUE(placedFolds().empty()) << "head " << s;
        // Their platforms, whose way round the reference and the count take
        // for upward, are floors facing up.
        const std::vector<int> platforms = GetPlatformFaces(head);
        EXPECT_EQ(platforms.size(), head.DoubleEntree ? 2u : 1u) << "head " << s;
        for (int face : platforms)
            EXPECT_NE(std::find(head.GetUpFaces().begin(), head.GetUpFaces().end(), face),
                      head.GetUpFaces().end())
                << "head " << s << " face " << face;
    }
}

// A single head whose front pinches 12.1 m up and opens again beyond,
// turned over: there it faces down, with the slopes' faces above it. A
// hill of 1.5 m spread over that loop, below every crossing, stands over
// lines along which the only face under the terrain faces down, where the
// head bounds no volume: refused for the fold, naming the front's fields.
// The same hill off the folded part is measured as the reference
// measures it.
TEST_F(ExcavationReferenceTest, HillOverAHeadTurnedOverIsRefused)
{
    const auto turnedHead = []
    {
        GetModelUi().GetTete().SetSingleParameters(
            true, false, 14.1303, 34.7917, 63.7167, 7.6619, 17.4811, 9.1409, 17.8041, 18.8110, 24.5459,
            10.1368, 37.9757, 18.0797, 14.6875, 18.0468, 25.8351, 26.6971, 60.4463, 28.5122, -62.8774,
            14.6529, 3.5882, 12.1266, 22.1344, 6.3739, 31.4321, 2.2367, 10.3701, 10.9251, false);
    };
    // Level ground 0.5 m under the platform, a hill 14.8 m high at (cx, cy)
    // sampled every 0.25 m round it.
    const double top = 14.3;
    const auto hilly = [&](double cx, double cy)
    {
        Scene(0);
        turnedHead();
        const Height z = [=](double x, double y)
        { return -0.5 + (top + 0.5) * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 4.5); };
        std::vector<LumPoint> fine;
        for (int i = -24; i <= 24; ++i)
            for (int j = -24; j <= 24; ++j)
                fine.push_back(LumPoint(cx + 0.25 * i, cy + 0.25 * j, z(cx + 0.25 * i, cy + 0.25 * j)));
        return AddLayer(0, z, 5.0, 100.0, 0.0, 0.0, fine);
    };

    // Where the reference's overlay of the head has a face turned down
    // under the hill's top and the next face over it: the widest such cell.
    Scene(0);
    turnedHead();
    AddLayer(0, [](double, double) { return -0.5; });
    KorMesh placed;
    TeteTranchee head;
    LumPoint at;
    ASSERT_TRUE(gProjet.GetAxe().PlaceHead(at, placed, &head));
    double widest = 0.0, cx = 0.0, cy = 0.0;
    for (const sReferenceColumn& column : ExcavationReference::Columns(placed, GetPlatformFaces(head)))
    {
        double twice = 0.0;
        for (size_t i = 0, j = column.Cell.size() - 1; i < column.Cell.size(); j = i++)
            twice +=
                column.Cell[j].first * column.Cell[i].second - column.Cell[i].first * column.Cell[j].second;
        if (column.Turns[0] < 0 && column.Heights[0] < top - 0.2 &&
            (column.Heights.size() == 1 || column.Heights[1] > top + 0.2) && std::fabs(twice) > widest)
        {
            widest = std::fabs(twice);
            cx = column.X;
            cy = column.Y;
        }
    }
    ASSERT_GT(widest, 0.0);

    Couche* layer = hilly(cx, cy);
    layer->Triangulate();
    ASSERT_TRUE(gProjet.GetAxe().PlaceHead(at, placed, &head));
    const sReferenceCut cut =
        ExcavationReference(layer->GetMesh(Couche::Surface)).Cut(placed, GetPlatformFaces(head));
    EXPECT_TRUE(cut.Inside);
    EXPECT_FALSE(cut.Folded) << cut.FoldWhy;
    EXPECT_TRUE(cut.Turned);
    EXPECT_TRUE(HeadFolds::Reached(*layer, HeadFolds::Find(placed)).empty());
    for (eCutRoute route : {eCutRoute::Local, eCutRoute::Whole})
    {
        ComputeExcavation(route);
        EXPECT_EQ(gCalculationError, eCalculationError::Fold);
        ASSERT_EQ(gResults.Volumes.size(), 1u);
        EXPECT_EQ(gResults.Volumes[0], FailedResult);
        const std::string text = CalculationErrorText(gCalculationError);
        EXPECT_NE(text.find("Front d'attaque : Inclinaison verticale du front inférieur"), std::string::npos)
            << text;
    }

    // 14 m nearer the tunnel the hill meets the head's front below its
    // pinch.
    hilly(cx, cy - 14.0);
    eCalculationError expected;
    const std::vector<sLayerMeasure> reference = Reference(expected);
    EXPECT_EQ(expected, eCalculationError::None);
    EXPECT_GT(reference.at(0).Volume, 10.0);
    for (eCutRoute route : {eCutRoute::Local, eCutRoute::Whole})
        EXPECT_EQ(Compare(reference, expected, route), "") << (route == eCutRoute::Whole ? "whole" : "local");
}

// Folded heads under hills set near their folds: each scene one head at
// the middle of its axis (level, rising or falling, straight or an arc),
// over ground 0.5 m under its platform, each position one hill of its
// own. The heads are drawn with one to four fields at an extreme and kept
// where the reference finds them crossing themselves. The hills stand
// over the lowest crossing and just under it, beside it, over a loop
// turned over beyond a pinch (a face down with nothing under it), between
// two upward faces one over the other, and between the faces of an
// overhang, as the reference's overlay of the head shows them.
struct sHillScene
{
    bool DoubleEntree = false, DoubleRisberme = false, Symmetric = false;
    int Cote = 45;
    double Bearing = 0.0;
    sAxisForm Axis;
    std::vector<std::pair<int, double>> Fields;
    unsigned Seed = 0;
};

std::vector<sHillScene> DrawHillScenes()
{
    std::mt19937 random(20261212);
    const auto uniform = [&random](double lo, double hi)
    { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::vector<sHillScene> scenes(128);
    for (size_t s = 0; s < scenes.size(); ++s)
    {
        sHillScene& scene = scenes[s];
        scene.DoubleEntree = s % 3 == 2;
        scene.DoubleRisberme = s % 4 >= 2;
        scene.Symmetric = s % 8 >= 4;
        scene.Cote = s % 2 == 0 ? 45 : 46;
        scene.Bearing = uniform(-90.0, 90.0);
        scene.Axis.Arc = s % 4 == 3;
        scene.Axis.Grade = s % 3 == 0 ? 0.0 : uniform(-0.06, 0.06);
        const int count = 1 + static_cast<int>(uniform(0.0, 4.0));
        for (int k = 0; k < count; ++k)
        {
            const sFieldRange& field =
                scene.DoubleEntree
                    ? kDoubleFields[static_cast<size_t>(uniform(0.0, std::size(kDoubleFields)))]
                    : kSingleFields[static_cast<size_t>(uniform(0.0, std::size(kSingleFields)))];
            const double high = field.High < 0.0 ? uniform(20.0, 90.0) : field.High;
            scene.Fields.emplace_back(field.Index, uniform(0.0, 1.0) < 0.5 ? field.Low : high);
        }
        scene.Seed = static_cast<unsigned>(random());
    }
    return scenes;
}

class ExcavationReferenceHillTest : public ExcavationReferenceTest, public ::testing::WithParamInterface<int>
{
protected:
    static constexpr int Parts = 4;

    // A hill whose top stands at Top over (X, Y), of spread Sigma.
    struct sHill
    {
        double X, Y, Sigma, Top;
    };

    // The scene with its ground, and a hill on it when given, sampled at a
    // third of its spread round it; the head placed. False when it cannot
    // be.
    bool Lay(const sHillScene& scene, const Height& ground, const LumPoint& at, const sHill* hill)
    {
        Scene(scene.Bearing, scene.Axis);
        Height z = ground;
        std::vector<LumPoint> fine;
        if (hill)
        {
            const sHill h = *hill;
            const double rise = h.Top - ground(h.X, h.Y);
            z = [=](double x, double y)
            {
                return ground(x, y) + rise * std::exp(-((x - h.X) * (x - h.X) + (y - h.Y) * (y - h.Y)) /
                                                      (2.0 * h.Sigma * h.Sigma));
            };
            for (int i = -12; i <= 12; ++i)
                for (int j = -12; j <= 12; ++j)
                {
                    // Within the ground's square, whose border stays where it is.
                    const double x = h.X + i * h.Sigma / 3.0, y = h.Y + j * h.Sigma / 3.0;
                    if (std::fabs(x - at.x) < 100.0 && std::fabs(y - at.y) < 100.0)
                        fine.push_back(LumPoint(x, y, z(x, y)));
                }
        }
        AddLayer(0, z, 5.0, 100.0, at.x, at.y, fine);
        Axis(scene.Bearing, scene.Axis);
        Place(scene.Bearing, 0.0, 0.0, scene.Axis);
        KorMesh placed;
        LumPoint where;
        return gProjet.GetAxe().PlaceHead(where, placed);
    }
};

TEST_P(ExcavationReferenceHillTest, HillsNearTheFoldsAgreeWithTheReference)
{
    const std::vector<sHillScene> scenes = DrawHillScenes();
    const int count = static_cast<int>(scenes.size());
    std::ostringstream off;
    // Positions refused by the count alone, over a crossing, measured
    // with an overhang under the terrain, measured otherwise, open.
    int counted = 0, crossed = 0, overhung = 0, measured = 0, open = 0;
    for (int s = GetParam(); s < count; s += Parts)
    {
        const sHillScene& scene = scenes[static_cast<size_t>(s)];
        std::mt19937 random(scene.Seed);
        const auto uniform = [&random](double lo, double hi)
        { return std::uniform_real_distribution<double>(lo, hi)(random); };
        SceneHead(scene);
        // The head on level ground gives its place and its platform's
        // plane, then on ground 0.5 m under that plane its folds.
        const Height level = [](double, double) { return -0.5; };
        if (!Lay(scene, level, LumPoint(), nullptr))
            continue;
        KorMesh placed;
        LumPoint at;
        double h[16];
        gProjet.GetAxe().PlaceHead(at, placed);
        gProjet.GetAxe().GetHeadPlacement(at, h);
        LumPoint normal = LumPoint(h[0], h[1], h[2]) ^ LumPoint(h[4], h[5], h[6]);
        if (normal.z < 0.0)
            normal = normal * -1.0;
        const Height ground = [=](double x, double y)
        { return at.z - 0.5 - (normal.x * (x - at.x) + normal.y * (y - at.y)) / normal.z; };
        if (!Lay(scene, ground, at, nullptr))
            continue;
        TeteTranchee head;
        gProjet.GetAxe().PlaceHead(at, placed, &head);
        const std::vector<std::vector<LumPoint>> crossings = ExcavationReference::Crossings(placed);
        if (crossings.empty())
            continue;
        const auto within = [&](double x, double y, double z) {
            return std::fabs(x - at.x) < 80.0 && std::fabs(y - at.y) < 80.0 && z > ground(x, y) + 0.3 &&
                   z < 40.0;
        };

        std::vector<sHill> hills;
        // The lowest crossing: the hill over it, just under it, beside it.
        const LumPoint* lowest = nullptr;
        for (const std::vector<LumPoint>& place : crossings)
            for (const LumPoint& p : place)
                if (within(p.x, p.y, p.z) && (!lowest || p.z < lowest->z))
                    lowest = &p;
        if (lowest)
        {
            const double sigma = uniform(0.5, 3.0), turn = uniform(0.0, 2.0 * M_PI);
            hills.push_back({lowest->x, lowest->y, sigma, lowest->z + 0.5});
            hills.push_back({lowest->x, lowest->y, sigma, lowest->z - 0.3});
            hills.push_back({lowest->x + 3.0 * sigma * std::cos(turn),
                             lowest->y + 3.0 * sigma * std::sin(turn), sigma, lowest->z + 0.5});
        }
        // Over the floor where it leaves the terrain behind the head: the
        // terrain's border then stands over the head.
        {
            LumPoint back(-h[4], -h[5], 0.0);
            back = back * (1.0 / back.Norm());
            back = back * (100.0 / std::max(std::fabs(back.x), std::fabs(back.y)) - 1.0);
            hills.push_back({at.x + back.x, at.y + back.y, uniform(3.0, 6.0),
                             ground(at.x + back.x, at.y + back.y) + 3.0});
        }
        // The two widest cells, 3 m apart at least, of each pattern of
        // faces along the vertical, bottom up: one down; up and up; up and
        // down (an overhang). The hill's top stands over the pattern's last
        // face, under the next.
        const std::vector<std::vector<int>> patterns{{-1}, {1, 1}, {1, -1}};
        const std::vector<sReferenceColumn> columns =
            ExcavationReference::Columns(placed, GetPlatformFaces(head));
        for (const std::vector<int>& pattern : patterns)
        {
            const size_t n = pattern.size();
            std::vector<std::pair<double, const sReferenceColumn*>> cells;
            // Faces of one plane folded onto each other are left to the
            // crossings.
            const auto apart = [n](const sReferenceColumn& column)
            {
                for (size_t k = 1; k < std::min(n + 1, column.Heights.size()); ++k)
                    if (column.Heights[k] - column.Heights[k - 1] < 0.05)
                        return false;
                return true;
            };
            for (const sReferenceColumn& column : columns)
                if (column.Turns.size() >= n &&
                    std::equal(pattern.begin(), pattern.end(), column.Turns.begin()) &&
                    within(column.X, column.Y, column.Heights[n - 1]) && apart(column))
                {
                    double twice = 0.0;
                    for (size_t i = 0, j = column.Cell.size() - 1; i < column.Cell.size(); j = i++)
                        twice += column.Cell[j].first * column.Cell[i].second -
                                 column.Cell[i].first * column.Cell[j].second;
                    cells.emplace_back(0.5 * std::fabs(twice), &column);
                }
            std::sort(cells.begin(), cells.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            std::vector<const sReferenceColumn*> taken;
            for (const auto& [area, column] : cells)
            {
                if (taken.size() == 2)
                    break;
                if (!taken.empty() && std::hypot(column->X - taken[0]->X, column->Y - taken[0]->Y) < 3.0)
                    continue;
                taken.push_back(column);
                const double gap =
                    column->Heights.size() > n ? column->Heights[n] - column->Heights[n - 1] : 2.0;
                hills.push_back({column->X, column->Y, std::clamp(0.3 * std::sqrt(area), 0.3, 5.0),
                                 column->Heights[n - 1] + std::min(1.0, 0.5 * gap)});
            }
        }

        for (size_t k = 0; k < hills.size(); ++k)
        {
            if (!Lay(scene, ground, at, &hills[k]))
                continue;
            eCalculationError expected;
            std::string why;
            std::vector<sReferenceCut> cuts;
            const std::vector<sLayerMeasure> reference = Reference(expected, &why, &cuts);
            if (cuts.empty())
                continue;
            const sReferenceCut& cut = cuts[0];
            counted += cut.Turned && !cut.Folded ? 1 : 0;
            crossed += cut.Folded ? 1 : 0;
            open += expected == eCalculationError::Intersection ? 1 : 0;
            overhung += expected == eCalculationError::None && cut.Overhang > 1e-6 ? 1 : 0;
            measured += expected == eCalculationError::None && cut.Overhang <= 1e-6 ? 1 : 0;
            const std::string what = " (hill scene " + std::to_string(s) + ", hill " + std::to_string(k) +
                                     (why.empty() ? "" : ", " + why) + ")";
            off << CompareRoads(reference, expected, what, k % 3 == 0);
        }
        ForgetReferences();
        gProjet.Close();
    }
    EXPECT_EQ(off.str(), "");
    // Each part holds positions of every kind.
    const std::string classes = std::to_string(counted) + " refused by the count alone, " +
                                std::to_string(crossed) + " over a crossing, " + std::to_string(overhung) +
                                " measured over an overhang, " + std::to_string(measured) + " measured, " +
                                std::to_string(open) + " open";
    for (int kind : {counted, crossed, overhung, measured, open})
        EXPECT_GE(kind, 2) << classes;
}

INSTANTIATE_TEST_SUITE_P(Part, ExcavationReferenceHillTest, ::testing::Range(0, 4));
