// CPropBuilder: what a prop recipe builds its model and collision meshes with. Solids (boxes,
// prisms, cylinders, wedges) are made of flat-shaded faces coloured from the palette strip
// texture, placed through a current transform, and gathered into the row's mesh of its own name
// or into one of its named sub-meshes. Collision faces go into named OBJ meshes.
#pragma once

#include "PropTable.h"
#include "models/ModelFile.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>
#include <string>
#include <vector>

// Face selection of a collision box, one bit per face.
enum : unsigned
{
    PROP_FACE_POS_X = 1,
    PROP_FACE_NEG_X = 2,
    PROP_FACE_POS_Y = 4,
    PROP_FACE_NEG_Y = 8,
    PROP_FACE_POS_Z = 16,
    PROP_FACE_NEG_Z = 32,
    PROP_FACES_UPRIGHT = PROP_FACE_POS_X | PROP_FACE_NEG_X | PROP_FACE_POS_Z | PROP_FACE_NEG_Z,
    PROP_FACES_ALL = 63,
};

// One collision mesh file of the model folder, triangles wound counter-clockwise seen from the
// side they face.
struct STPropObjMesh
{
    std::string file; // "<name>_col.obj", "lockobject.obj" ...
    std::vector<CVector3D> vertices;
    std::vector<uint32_t> triangles; // three 0-based positions each
};

class CPropBuilder
{
  public:
    CPropBuilder(const STPropRow& row, const STPropTable& table);

    const STPropRow& Row() const { return m_Row; }
    float X() const { return m_Row.size[0]; }
    float Y() const { return m_Row.size[1]; }
    float Z() const { return m_Row.size[2]; }

    // Palette place of the row's colour i (the row's last colour when it has fewer).
    int C(int i) const;
    // Palette place of a named colour; the row's first colour when the name is not there.
    int Named(const char* name) const;

    // Where the following parts go: the row's named mesh `role` (a place in its mesh column),
    // or the mesh of the row's own name. A role the row does not name goes to the main mesh.
    void UseMesh(int role);
    void UseMainMesh();
    // A sub-mesh the recipe names itself (numbered tiles and pieces).
    void UseNamedMesh(const std::string& name) { m_Mesh = name; }
    // Following parts are drawn translucent (the glass material) while on.
    void UseGlass(bool on) { m_bGlass = on; }
    // Following parts carry this label (empty: none), by which a rig binds them to a bone.
    void UsePart(const std::string& part) { m_Part = part; }

    // The transform applied to the following parts: rotations turn about the current origin.
    void ResetTransform();
    void Translate(float x, float y, float z);
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);

    // Solids, in the current transform's space.
    void Box(float x0, float y0, float z0, float x1, float y1, float z1, int colour);
    // A convex outline in the x-y plane (counter-clockwise or clockwise) pushed from z0 to z1.
    void PrismZ(const float (*xy)[2], int count, float z0, float z1, int colour);
    // A convex outline in the x-z plane pushed from y0 to y1.
    void PrismY(const float (*xz)[2], int count, float y0, float y1, int colour);
    // Upright cylinder centred on (x, z).
    void CylinderY(float x, float z, float radius, float y0, float y1, int segments, int colour);
    // Cylinder along x through (y, z).
    void CylinderX(float y, float z, float radius, float x0, float x1, int segments, int colour);
    // A ramp across x0..x1 and z0..z1: its top falls from y1 at z0 to y0 at z1.
    void WedgeZ(float x0, float y0, float z0, float x1, float y1, float z1, int colour);

    // Collision faces of an axis-aligned box (model space, no transform) into the OBJ mesh
    // `file`, each selected face facing out of the box.
    void ColBox(const std::string& file, float x0, float y0, float z0, float x1, float y1, float z1,
                unsigned faces);
    // An upright wall slab x0..x1 by 0..height by z0..z1 around an opening hx0..hx1 by
    // hy0..hy1: the selected side faces (PROP_FACE_POS_Z, PROP_FACE_NEG_Z) of the parts left,
    // right, above and below the opening, the slab's two ends and the opening's jambs.
    void ColWallAround(const std::string& file, float x0, float x1, float height, float z0,
                       float z1, float hx0, float hx1, float hy0, float hy1, unsigned sides);
    bool HasObj(const std::string& file) const;

    // What was built.
    const std::vector<STModelFileMesh>& Meshes() const { return m_Meshes; }
    std::vector<STModelFileMaterial> Materials() const;
    bool UsesGlass() const;
    const std::vector<STPropObjMesh>& ObjMeshes() const { return m_Obj; }
    // The part label vertex `vertex` of mesh `mesh` was made under (empty for none).
    const std::string& VertexPart(size_t mesh, size_t vertex) const;
    // Faces that could not be oriented (a degenerate solid): a recipe fault.
    int DegenerateFaces() const { return m_nDegenerate; }

    std::string PaintMaterial() const { return m_Row.name + "_paint"; }
    std::string GlassMaterial() const { return m_Row.name + "_glass"; }

  private:
    // A convex solid: its points and faces (point places), faces oriented outward from the
    // points' centre.
    void Solid(const std::vector<CVector3D>& points, const std::vector<std::vector<int>>& faces,
               int colour);
    STModelFileMesh& Target(size_t* index);
    STPropObjMesh& Obj(const std::string& file);
    void ColQuad(STPropObjMesh& obj, const CVector3D& a, const CVector3D& b, const CVector3D& c,
                 const CVector3D& d, const CVector3D& normal);
    CVector3D Apply(const CVector3D& p) const;
    CVector3D Turn(const CVector3D& v) const;

    const STPropRow& m_Row;
    const STPropTable& m_Table;
    std::string m_Mesh;
    bool m_bGlass = false;
    std::string m_Part;
    std::vector<std::string> m_PartNames;           // label places; 0 is no label
    std::vector<std::vector<size_t>> m_VertexParts; // per mesh, per vertex
    float m_Matrix[3][4] = {};                      // rows: x', y', z' = M * (x, y, z, 1)
    std::vector<STModelFileMesh> m_Meshes;
    std::vector<STPropObjMesh> m_Obj;
    int m_nDegenerate = 0;
};

// Texture coordinates of a palette place in the strip texture.
void PropPaletteUV(int colour, float* u, float* v);
// The strip texture: PROP_PALETTE_MAX cells of 4 x 4 pixels side by side (a Targa file).
bool MakePropPalette(const STPropTable& table, std::vector<unsigned char>* file);
