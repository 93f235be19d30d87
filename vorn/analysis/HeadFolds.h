#pragma once

#include "LumPoint.h"

#include <string>
#include <vector>

class Couche;
class KorMesh;
class TeteTranchee;

// A place where the surface of a trench head crosses itself. The builders
// place each bench face between two corner lines that rise from the ends of
// its base; where those lines converge, the face narrows to a point (a
// pinch) and opens again reversed beyond it, and the faces beside it cross
// each other from there on. The placed head's last bench, as high as the
// terrain is wide, makes this happen for ordinary slopes; extreme angles and
// lengths fold the head in other ways. A face merely turned over, such as a
// wall that the axis's grade tilts past the vertical, is an overhang of a
// surface that does not cross itself: no fold.
struct sHeadFold
{
    // A face whose sides cross (Other -1), or two faces that cross each
    // other, as numbered in the mesh searched.
    int Face = -1;
    int Other = -1;
    // Where the sides of the face cross (From and To alike), or the ends of
    // the segment along which the two faces cross.
    LumPoint From, To;
    // Two faces of one plane that overlap: the corners of the overlap, in
    // order round it (From and To are two of them); or a piece of a face
    // over which the faces along a vertical miscount (HeadSheets); empty
    // otherwise.
    std::vector<LumPoint> Corners;
    // False for a face that could not be taken apart into loops or ears:
    // nothing of the head is then measured.
    bool Separable = true;
};

// Finding where a head crosses itself, taking apart the faces whose sides
// cross for the cut, and naming the fields that make a fold.
class HeadFolds
{
public:
    // Every fold of the mesh: the faces whose sides cross in their own plane
    // (seen along the largest part of their normal, so that a vertical face
    // is seen too), then, with those taken apart, every pair of faces that
    // cross. Faces that only touch (along a shared side, at a shared corner
    // or at a pinch) do not cross. Exact orientation tests decide; what the
    // rounding blurs is a touch: a crossing shorter than a part in 1e7 of
    // the faces' size, one along a side the faces share (within a part in
    // 1e9), faces of one plane that only meet along their sides. The
    // crossing points are rounded. O(t^2) box tests for t triangles of the
    // faces: a few thousand for a head.
    static std::vector<sHeadFold> Find(const KorMesh& mesh);

    // Splits every face whose sides cross at each crossing into its loops,
    // then makes a face whose fan from its first corner would cover part of
    // it twice (the cut fans every face so) its ears; the tracks of faces
    // lead the pieces (and the neighbours given a crossing as a vertex) back
    // to their faces. False when a face cannot be split.
    static bool Unfold(KorMesh& mesh);

    // The fields of the head's panel that shape the folded faces, as the
    // panel names them ("group : field"), each once, in a readable order; for
    // a floor or an end face, those of the slopes beside it. The folds' faces
    // are numbered as in the head's own mesh.
    static std::vector<std::string> Fields(const TeteTranchee& head, const std::vector<sHeadFold>& folds);

    // The folds the terrain of the layer reaches: it stands above some
    // point of one (of its segment, or of its polygon) by more than a part
    // in 1e9 of the height there. Below them all, the part of the head
    // under the terrain neither crosses itself nor miscounts, and is
    // measured as any other. The layer's face grid gives the faces under
    // each fold.
    static std::vector<sHeadFold> Reached(Couche& layer, const std::vector<sHeadFold>& folds);

private:
    // Unfold, noting each crossing it splits at, and a face it cannot take
    // apart (not Separable), by the face they descend from, when crossings
    // is given.
    static bool Split(KorMesh& mesh, std::vector<sHeadFold>* crossings);
};
