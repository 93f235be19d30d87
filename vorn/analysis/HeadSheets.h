#pragma once

#include "HeadFolds.h"
#include "LumPoint.h"

#include <vector>

class KorMesh;

// How the faces of a head lie one above the other along a vertical. Under
// the terrain, the head's faces met along a vertical line from the bottom
// up must alternate upward, downward, upward, ... from an upward one: each
// upward face starts a stretch of excavation, the next downward one ends
// it, and the terrain closes the last. Counting an upward face +1 and a
// downward one -1, the running count stays at 0 and 1. A head whose
// surface does not cross itself keeps it so under any terrain; a folded
// one may not, far from where it crosses: a loop turned over beyond a
// pinch faces down with nothing under it, two slopes may stand one above
// the other. There its volume measures nothing.
class HeadSheets
{
public:
    // The parts of the head's faces that the terrain must not stand above:
    // convex pieces of a face (Corners, in the mesh's frame and on the
    // face; Face its identifier in the mesh, Other -1) on which the count
    // after that face leaves 0 and 1, whatever the terrain. `up` is the
    // direction, in the mesh's frame, of the vertical. Upward is the way
    // the faces listed in `floor` turn seen from above (without them, the
    // way the head as a whole turns). Faces whose sides cross are taken
    // apart first (HeadFolds::Unfold); each face counts once on a line. A
    // vertical face counts nowhere, and pieces thinner than a part in 1e9
    // of the head (lines along sides) are left out; faces within that of
    // one plane count an upward one first. Each triangle of the faces is
    // cut into cells by the others over or under it in plan, where they
    // start and stop and where they pass it: O(t k c) for t triangles, k
    // over each and c cells, about a millisecond for a folded head; a head
    // that does not fold need not be looked at.
    static std::vector<sHeadFold> Find(const KorMesh& mesh, const std::vector<int>& floor,
                                       const LumPoint& up);
};
