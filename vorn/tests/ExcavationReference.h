#pragma once

#include "KorMesh.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The excavation worked out apart from the program's cut, for the tests:
// in plan, each triangle of the head's faces (its vertical ones aside) is
// overlaid with each triangle of the terrain; on each piece of the overlay
// the height of the terrain over the head, T - H, is linear, so the piece
// is clipped where it turns negative and integrated, added under a
// triangle that faces up and taken away under one that faces down (an
// overhang). A vertical face is measured by its profile under the terrain.
// A face whose sides cross is its loops, each cut into ears. It shares
// nothing with the cut but the mesh container. Scene units.
struct sReferenceCut
{
    // The volume between the head and the terrain above it.
    double Volume = 0.0;
    // Per face of the head (by identifier), its area under the terrain.
    std::vector<double> FaceAreas;
    // The head stands inside the terrain: the part where the terrain
    // stands above it reaches neither the head's border nor the terrain's.
    bool Inside = true;
    // Where the head is not inside, in words.
    std::string Why;
    // The terrain stands above a place where the head crosses itself (two
    // of its faces, or the sides of one), where no volume is bounded.
    bool Folded = false;
    std::string FoldWhy;
    // The terrain stands over a vertical line along which the head's
    // sheets under it, bottom up, do not alternate up, down, up, ... from
    // an upward one (counting +1 for a sheet that faces up, the floor's
    // way, and -1 for one that faces down, the count leaves 0 and 1): a
    // part of the head turned over, or two upward sheets one over the
    // other, where no volume is bounded. Looked at only on a head that
    // crosses itself. TurnedWhy gives the plan point of such a line and
    // its sheets.
    bool Turned = false;
    std::string TurnedWhy;
    // The volume between the terrain and the faces under it that face down
    // (an overhang), taken away from Volume.
    double Overhang = 0.0;
};

// One cell of the plan overlay of a head's faces: a point inside it and the
// head's sheets along the vertical there, bottom up.
struct sReferenceColumn
{
    double X = 0.0, Y = 0.0;
    // The sheets' heights at (X, Y), bottom up.
    std::vector<double> Heights;
    // Per sheet, bottom up: +1 for one that faces up, -1 for one that faces
    // down.
    std::vector<int> Turns;
    // The cell's corners in plan, in turn.
    std::vector<std::pair<double, double>> Cell;
};

// The reference over one layer's surface, which must outlive it and stay
// unchanged; its triangles are indexed once for every head cut against it.
class ExcavationReference
{
public:
    explicit ExcavationReference(const KorMesh& terrain);
    ~ExcavationReference();
    ExcavationReference(const ExcavationReference&) = delete;
    ExcavationReference& operator=(const ExcavationReference&) = delete;

    // head: the placed head; floor: its faces that face up by definition
    // (its platforms), whose turning in plan is upward. Without them, the
    // way the head's faces turn as a whole is.
    sReferenceCut Cut(const KorMesh& head, const std::vector<int>& floor = {}) const;

    // The cells of the plan overlay of the head's faces that do not stand
    // vertical, split by the plan sides of their triangles and by the lines
    // where two overlapping triangles' planes meet, so that each cell holds
    // one sequence of sheets; cells of no width (a part in 1e9 of the
    // head's plan size) are left out. Only where the head has sheets.
    static std::vector<sReferenceColumn> Columns(const KorMesh& head, const std::vector<int>& floor = {});
    // Where the head crosses itself: a point (where the sides of a face
    // cross), a segment, or the corners of a flat overlap, in turn.
    static std::vector<std::vector<LumPoint>> Crossings(const KorMesh& head);

private:
    class TerrainIndex;
    const KorMesh& mTerrain;
    std::unique_ptr<TerrainIndex> mIndex;
};
