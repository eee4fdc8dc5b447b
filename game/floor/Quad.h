/*
 * CQuad: one box of a floor's collision-polygon tree. The floor is cut once after loading into
 * axis-aligned boxes that each list the polygons touching them, so that a ray or sphere query
 * tests a box first and only then its polygons. A box holding more than MAX_POLYGONS polygons
 * is halved across its longer horizontal side (z when both are equal); the height is never
 * cut. Only the leaves stay (in the floor's quadLeaves); the inner boxes of a cut are kept in
 * one list of this module and freed by FreeQuadInteriorNodes once the cut is done.
 *
 * The polygons belong to their entities. A polygon that moves later stays in the leaves it was
 * put in until the floor is cut again; door polygons are in every leaf, since doors swing.
 */
#pragma once

#include "shared/KvoList.h"
#include "shared/maths/Vector3D.h"

class CPolygon;
class CScenario;

class CQuad
{
  public:
    // A box with more polygons than this is cut in two.
    static constexpr int MAX_POLYGONS = 256;
    // Cuts below the root box at most; a deeper box stays a leaf whatever it holds, so that
    // polygons sharing one spot (or more door polygons than MAX_POLYGONS) end the cut.
    static constexpr int MAX_DEPTH = 16;
    // The segment test meets the box enlarged by this factor about its centre.
    static constexpr float SEGMENT_BOX_SCALE = 1.05f;

    CQuad(const CVector3D& minimum, CScenario* floor, const CVector3D& maximum);
    CQuad(const CQuad&) = delete;
    CQuad& operator=(const CQuad&) = delete;

    // Collects this box's polygons; a leaf is appended to `leaves`, a fuller box is split and
    // both halves built in turn (first, then second), this box joining the inner boxes.
    void Build(CKvoList<CQuad*>& leaves);
    // Lists, in the floor's order, every polygon of the floor touching the box: door polygons
    // always, else one with a point inside, an edge meeting the box, or under a downward ray
    // from one of the box's lower corners. Draws a loading frame per polygon on the loading
    // screen.
    void CollectPolygons();
    // Two new halves across the longer horizontal side (z when equal), both on this floor.
    void Split(CQuad*& first, CQuad*& second);

    // Inclusive on every side.
    bool ContainsPoint(const CVector3D& point) const;
    // Separating-axis test of the segment against the box enlarged by SEGMENT_BOX_SCALE;
    // touching counts as meeting. A zero-length segment meets it when it lies inside.
    bool IntersectsSegment(const CVector3D& a, const CVector3D& b) const;
    // The sphere reaches into the box (in double precision): distance below radius; a sphere
    // that only touches it does not.
    bool IntersectsSphere(const CVector3D& centre, float radius) const;

    // The first three members have the layout of a CAabb (minimum, maximum, centre).
    CVector3D minimum;
    CVector3D maximum;
    CVector3D centre; // (minimum + maximum) x 0.5
    CVector3D size;   // maximum - minimum
    CScenario* floor;
    CKvoList<CPolygon*> polygons; // in the order of the floor's list; the entities' polygons

  private:
    void Build(CKvoList<CQuad*>& leaves, int depth);
};

// Frees every inner box of the last cut (its polygon list and itself) and empties their list.
void FreeQuadInteriorNodes();
