/*
 * Planar polygons with their own plane and bounding box: the faces of the game's collision
 * meshes and of the floors' collision-polygon tree, tested against rays and moving spheres. They
 * also carry the shared clipping and culling operations (split by a plane, cut to a box, cull
 * against a box).
 *
 * The index list describes triangles three at a time wherever triangles are walked; clipping
 * produces fans (0, 1, 2), (0, 2, 3), ... A polygon built from bare points has the identity index
 * list, a list of triangles only for three points.
 *
 * The plane's d form depends on the builder: Set(points, count) stores form B (the collision
 * meshes); the indexed Set, Init and CopyOf store form A. The plane remembers its form, so the
 * tests read either correctly.
 */
#pragma once

#include "shared/maths/Aabb.h"
#include "shared/maths/Plane.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>
#include <cstdio>

class CRay;

class CPolygon
{
  public:
    CPolygon();
    ~CPolygon();
    CPolygon(const CPolygon& other);
    // Copies plane, box, flag, collision switch and counts, with copies of both arrays.
    CPolygon& operator=(const CPolygon& other);

    // Copies count points, identity indices; plane in form B.
    void Set(const CVector3D* points, int count);
    // Copies the points and the index list; plane in form A.
    void Set(const CVector3D* points, int count, const unsigned* indices, int indexCount);
    // Recomputes plane (form A) and box from the current points and indices.
    void Init();
    void CopyOf(const CPolygon& other);

    // Reverses the index list and turns the plane round.
    void SwapFaces();

    CPlane GetPlane() const { return m_Plane; }
    CAabb GetAabb() const { return m_Box; }
    const CVector3D* GetPoints() const { return m_pPoints; }
    const unsigned* GetIndices() const { return m_pIndices; }
    int GetNumPoints() const { return m_NumPoints; }
    int GetNumIndis() const { return m_NumIndices; }

    // A pointer-sized value for the owner's use; collision owners keep a pointer to themselves
    // in it.
    uintptr_t GetFlag() const { return m_Flag; }
    void SetFlag(uintptr_t flag) { m_Flag = flag; }
    void* GetOwner() const { return reinterpret_cast<void*>(m_Flag); }
    void SetOwner(void* owner) { m_Flag = reinterpret_cast<uintptr_t>(owner); }

    // Read by the owners; nothing here tests it.
    bool IsCollisionEnabled() const { return m_bCollision; }
    void SetCollisionEnabled(bool enabled) { m_bCollision = enabled; }

    // Same-side test against the first three points only; a point on an edge is inside.
    bool IsPointInside(const CVector3D& v) const;

    // Ray against the index triangles. cull = false hits both faces, cull = true only the face
    // whose normal (p1 - p0) x (p2 - p0) points back towards the ray.
    bool Intersects(const CRay& ray, bool cull, float* t) const;
    bool Intersects(const CRay& ray, bool cull, float length, float* t) const;

    // Sphere against the polygon: the foot of the centre on the plane within radius and inside
    // the first triangle, or with edges set, an edge closer than radius. point (may be null)
    // gets the contact.
    bool SphereIntersects(const CVector3D& centre, float radius, CVector3D* point,
                          bool edges) const;

    // 4 when the boxes miss or no edge reaches a face plane of the box, 5 when every point lies
    // in the box, 3 when an edge crosses one of its face planes.
    int Cull(const CAabb& box) const;

    // Splits by a plane (form A use) into front and back fans, either output may be null; an
    // output whose side has fewer than three points is left unchanged.
    void Clip(const CPlane& plane, CPolygon* front, CPolygon* back) const;
    // Cuts the polygon to the box. A polygon wholly outside is left unchanged (Cull tells).
    void Clip(const CAabb& box);

    // Writes the polygon as text; nothing for a null file.
    void Print(FILE* file) const;

  private:
    void Assign(const CVector3D* points, int count, const unsigned* indices, int indexCount);
    void ComputePlane(EPlaneForm form);
    void CalcBoundingBox();
    static float Line3DPointDistanceSquared(const CVector3D& a, const CVector3D& b,
                                            const CVector3D& p, CVector3D* closest);

    CPlane m_Plane;
    CAabb m_Box;
    uintptr_t m_Flag = 0;
    bool m_bCollision = true;
    int m_NumPoints = 0;
    int m_NumIndices = 0;
    CVector3D* m_pPoints = nullptr;
    unsigned* m_pIndices = nullptr;
};
