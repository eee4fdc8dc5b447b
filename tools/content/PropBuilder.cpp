// The prop builder: convex solids into flat-shaded mesh records, collision quads into OBJ
// meshes, and the palette strip the meshes are coloured from.
#include "PropBuilder.h"

#include "textures/TextureWriter.h"

#include <cmath>
#include <cstring>

namespace
{

// Collects the geometry of one prop, both the drawn meshes and the separate collision meshes. The
// shape methods describe corners and faces in local space and hand them to Solid, which transforms
// them, works out flat normals and winding, and appends them to the record for the current mesh
// and material. The current transform, mesh, part and glass setting are shared state that applies
// to the solids added afterwards, so they must be set before the shape call. Collision quads
// bypass that transform and go straight into the named OBJ mesh. Colours are palette indices that
// become texture coordinates on a shared strip.
constexpr float PI = 3.14159265358979f;
constexpr int PALETTE_CELL = 4;

CVector3D Cross(const CVector3D& a, const CVector3D& b)
{
    return CVector3D::SCross(a, b);
}

} // namespace

// Aims at the centre of the colour's cell, so texture filtering does not pick up the neighbouring
// colours. With cells 4 pixels wide, colour 2 lands on pixel position 10, in the middle of 8..12.
void PropPaletteUV(int colour, float* u, float* v)
{
    *u = (static_cast<float>(colour) + 0.5f) / static_cast<float>(PROP_PALETTE_MAX);
    *v = 0.5f;
}

bool MakePropPalette(const STPropTable& table, std::vector<unsigned char>* file)
{
    const int width = PROP_PALETTE_MAX * PALETTE_CELL, height = PALETTE_CELL;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Cells without a palette entry stay black from the initial fill, and entries past
            // PROP_PALETTE_MAX get no cell at all.
            const size_t cell = static_cast<size_t>(x / PALETTE_CELL);
            if (cell < table.palette.size())
                memcpy(&pixels[(static_cast<size_t>(y) * width + x) * 3], table.palette[cell].rgb,
                       3);
        }
    return EncodeTGA(width, height, 24, pixels.data(), false, file);
}

CPropBuilder::CPropBuilder(const STPropRow& row, const STPropTable& table)
    : m_Row(row), m_Table(table), m_Mesh(row.name)
{
    ResetTransform();
}

// Returns the row's i-th colour as a palette index. A row with too few colours repeats its last
// one: with two colours, C(5) gives the second. A row without colours gives palette entry 0. The
// index must not be negative.
int CPropBuilder::C(int i) const
{
    if (m_Row.colours.empty())
        return 0;
    if (i >= static_cast<int>(m_Row.colours.size()))
        i = static_cast<int>(m_Row.colours.size()) - 1;
    return m_Row.colours[static_cast<size_t>(i)];
}

// A name the table does not know falls back to the row's first colour, so a prop still gets built.
int CPropBuilder::Named(const char* name) const
{
    const int colour = m_Table.FindColour(name);
    return colour >= 0 ? colour : C(0);
}

// Later solids go to the mesh listed for this role. A role the row does not list selects the main
// mesh, so its geometry joins the body of the prop.
void CPropBuilder::UseMesh(int role)
{
    m_Mesh = role >= 0 && role < static_cast<int>(m_Row.meshes.size())
                 ? m_Row.meshes[static_cast<size_t>(role)]
                 : m_Row.name;
}

void CPropBuilder::UseMainMesh()
{
    m_Mesh = m_Row.name;
}

void CPropBuilder::ResetTransform()
{
    memset(m_Matrix, 0, sizeof m_Matrix);
    for (int i = 0; i < 3; ++i)
        m_Matrix[i][i] = 1.0f;
}

// Multiplies the translation on the right, so the offset follows the axes as already turned: after
// RotateZ by a quarter turn, Translate(1, 0, 0) moves along y. Calls therefore act on a point in
// reverse order, the last one first. Only column 3 is written while columns 0 to 2 are read, so
// the update can be done in place.
void CPropBuilder::Translate(float x, float y, float z)
{
    const float t[3] = {x, y, z};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            m_Matrix[r][3] += m_Matrix[r][k] * t[k];
}

namespace
{

// M = M * R for a rotation R about axis `axis` (0 x, 1 y, 2 z).
void RotateMatrix(float (&m)[3][4], int axis, float angle)
{
    // The other two axes are taken in cyclic order, which lets one formula serve all three
    // rotations with the same sense of turning. For y (1) they are z (2) and x (0).
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int r = 0; r < 3; ++r)
    {
        // Both old values are saved because the first assignment overwrites one that the second
        // still needs. Column 3 is left alone, so the turn is about the current local origin.
        const float ma = m[r][a], mb = m[r][b];
        m[r][a] = ma * c + mb * s;
        m[r][b] = -ma * s + mb * c;
    }
}

} // namespace

void CPropBuilder::RotateX(float angle)
{
    RotateMatrix(m_Matrix, 0, angle);
}
void CPropBuilder::RotateY(float angle)
{
    RotateMatrix(m_Matrix, 1, angle);
}
void CPropBuilder::RotateZ(float angle)
{
    RotateMatrix(m_Matrix, 2, angle);
}

CVector3D CPropBuilder::Apply(const CVector3D& p) const
{
    const float v[3] = {p.x, p.y, p.z};
    float out[3];
    for (int r = 0; r < 3; ++r)
        out[r] =
            m_Matrix[r][0] * v[0] + m_Matrix[r][1] * v[1] + m_Matrix[r][2] * v[2] + m_Matrix[r][3];
    return CVector3D(out[0], out[1], out[2]);
}

// Transforms a direction: subtracting the transformed origin cancels the translation and leaves
// the rotation.
CVector3D CPropBuilder::Turn(const CVector3D& v) const
{
    return Apply(v) - Apply(CVector3D(0, 0, 0));
}

// Finds or creates the record for the current mesh name and material, so paint and glass of one
// mesh become two records. The reference holds only until another record is added, since the
// vector may then move its elements.
STModelFileMesh& CPropBuilder::Target(size_t* index)
{
    const std::string material = m_bGlass ? GlassMaterial() : PaintMaterial();
    for (size_t i = 0; i < m_Meshes.size(); ++i)
        if (m_Meshes[i].name == m_Mesh && m_Meshes[i].material == material)
        {
            *index = i;
            return m_Meshes[i];
        }
    *index = m_Meshes.size();
    // Grows together with m_Meshes, so the same index finds a record and its list of vertex parts.
    m_VertexParts.emplace_back();
    m_Meshes.emplace_back();
    m_Meshes.back().name = m_Mesh;
    m_Meshes.back().material = material;
    return m_Meshes.back();
}

// The shape must be convex, and local must not be empty because the centre is an average. Each
// face lists its corners in order around the edge, in either direction, as normals and winding are
// worked out here.
void CPropBuilder::Solid(const std::vector<CVector3D>& local,
                         const std::vector<std::vector<int>>& faces, int colour)
{
    std::vector<CVector3D> points;
    CVector3D centre(0, 0, 0);
    for (const CVector3D& p : local)
    {
        points.push_back(Apply(p));
        centre += points.back();
    }
    centre *= 1.0f / static_cast<float>(points.size());
    float u, v;
    PropPaletteUV(colour, &u, &v);
    size_t meshIndex = 0;
    STModelFileMesh& mesh = Target(&meshIndex);
    // Entry 0 is the empty name, the part of solids added without one. Vertices store an index
    // into this list instead of a string.
    if (m_PartNames.empty())
        m_PartNames.push_back("");
    size_t part = 0;
    while (part < m_PartNames.size() && m_PartNames[part] != m_Part)
        ++part;
    if (part == m_PartNames.size())
        m_PartNames.push_back(m_Part);
    for (const std::vector<int>& face : faces)
    {
        // Newell's normal, then turned to point away from the solid's centre.
        CVector3D normal(0, 0, 0), middle(0, 0, 0);
        // Summing the cross products of successive corners uses the whole outline, so the result
        // does not hang on three corners that might lie in a line.
        for (size_t i = 0; i < face.size(); ++i)
        {
            const CVector3D& a = points[static_cast<size_t>(face[i])];
            const CVector3D& b = points[static_cast<size_t>(face[(i + 1) % face.size()])];
            normal += Cross(a, b);
            middle += a;
        }
        middle *= 1.0f / static_cast<float>(face.size());
        // The sum's length is twice the face's area. A face that has collapsed to a line or point
        // has no usable normal to scale to length 1, so it is counted and left out.
        if (normal.GetMagnitude() < 1e-6f)
        {
            ++m_nDegenerate;
            continue;
        }
        normal.Normalize();
        // In a convex solid the way from its centre to the middle of a face leads outward, so a
        // negative dot product means the normal points inward.
        if (normal * (middle - centre) < 0)
            normal = -normal;
        // Each face gets its own copies of its corners, because a shared corner could hold only
        // one normal and the flat shading would be lost. A box thus has 24 vertices instead of 8.
        const uint32_t first = static_cast<uint32_t>(mesh.positions.size() / 3);
        for (int index : face)
        {
            const CVector3D& p = points[static_cast<size_t>(index)];
            mesh.positions.insert(mesh.positions.end(), {p.x, p.y, p.z});
            mesh.normals.insert(mesh.normals.end(), {normal.x, normal.y, normal.z});
            mesh.uvs.insert(mesh.uvs.end(), {u, v});
            // One entry per vertex, in the same order as positions. VertexPart depends on this
            // match.
            m_VertexParts[meshIndex].push_back(part);
        }
        // A fan; the engine draws counter-clockwise faces in its left-handed space as front
        // faces, where (b - a) x (c - a) points into the solid.
        for (size_t i = 1; i + 1 < face.size(); ++i)
        {
            uint32_t a = first, b = first + static_cast<uint32_t>(i),
                     c = first + static_cast<uint32_t>(i + 1);
            const CVector3D& pa = points[static_cast<size_t>(face[0])];
            const CVector3D cross = Cross(points[static_cast<size_t>(face[i])] - pa,
                                          points[static_cast<size_t>(face[i + 1])] - pa);
            // Normal and winding are settled separately: the normal points outward, while the
            // triangle's own cross product must point inward.
            if (cross * normal > 0)
                std::swap(b, c);
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
        }
    }
}

void CPropBuilder::Box(float x0, float y0, float z0, float x1, float y1, float z1, int colour)
{
    std::vector<CVector3D> p;
    // The bits of the corner number choose the far side on x, y and z, so corner 5 (binary 101) is
    // (x1, y0, z1). The face lists below rely on this numbering.
    for (int i = 0; i < 8; ++i)
        p.emplace_back((i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0);
    Solid(p, {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}},
          colour);
}

// Extrudes a convex outline of at least three points along z. Points i and count + i are the same
// corner at the two ends. Faces 0 and 1 are the caps, followed by one side per edge, and the
// modulo closes the ring: with four points, the last side is {3, 0, 4, 7}.
void CPropBuilder::PrismZ(const float (*xy)[2], int count, float z0, float z1, int colour)
{
    std::vector<CVector3D> p;
    for (int i = 0; i < count; ++i)
        p.emplace_back(xy[i][0], xy[i][1], z0);
    for (int i = 0; i < count; ++i)
        p.emplace_back(xy[i][0], xy[i][1], z1);
    std::vector<std::vector<int>> faces(2);
    for (int i = 0; i < count; ++i)
    {
        faces[0].push_back(i);
        faces[1].push_back(count + i);
        const int j = (i + 1) % count;
        faces.push_back({i, j, count + j, count + i});
    }
    Solid(p, faces, colour);
}

// The same construction along y, with the outline given as x, z pairs.
void CPropBuilder::PrismY(const float (*xz)[2], int count, float y0, float y1, int colour)
{
    std::vector<CVector3D> p;
    for (int i = 0; i < count; ++i)
        p.emplace_back(xz[i][0], y0, xz[i][1]);
    for (int i = 0; i < count; ++i)
        p.emplace_back(xz[i][0], y1, xz[i][1]);
    std::vector<std::vector<int>> faces(2);
    for (int i = 0; i < count; ++i)
    {
        faces[0].push_back(i);
        faces[1].push_back(count + i);
        const int j = (i + 1) % count;
        faces.push_back({i, j, count + j, count + i});
    }
    Solid(p, faces, colour);
}

void CPropBuilder::CylinderY(float x, float z, float radius, float y0, float y1, int segments,
                             int colour)
{
    // Holds x and z alternately, the layout that PrismY reads as pairs. The corners lie on the
    // circle, so the flat sides run slightly inside it: with 6 segments their middles are at about
    // 0.87 of the radius.
    std::vector<float> outline;
    for (int i = 0; i < segments; ++i)
    {
        const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
        outline.push_back(x + radius * std::cos(a));
        outline.push_back(z + radius * std::sin(a));
    }
    PrismY(reinterpret_cast<const float(*)[2]>(outline.data()), segments, y0, y1, colour);
}

void CPropBuilder::CylinderX(float y, float z, float radius, float x0, float x1, int segments,
                             int colour)
{
    // The whole ring at x0 comes first, then the ring at x1, so segments + i is the point opposite
    // i.
    std::vector<CVector3D> p;
    for (int end = 0; end < 2; ++end)
        for (int i = 0; i < segments; ++i)
        {
            const float a = 2 * PI * static_cast<float>(i) / static_cast<float>(segments);
            p.emplace_back(end ? x1 : x0, y + radius * std::cos(a), z + radius * std::sin(a));
        }
    std::vector<std::vector<int>> faces(2);
    for (int i = 0; i < segments; ++i)
    {
        faces[0].push_back(i);
        faces[1].push_back(segments + i);
        const int j = (i + 1) % segments;
        faces.push_back({i, j, segments + j, segments + i});
    }
    Solid(p, faces, colour);
}

// A ramp of full height at z0 that falls to nothing at z1. Passing z1 smaller than z0 makes it
// slope the other way.
void CPropBuilder::WedgeZ(float x0, float y0, float z0, float x1, float y1, float z1, int colour)
{
    // The side outline in the z-y plane: bottom edge, then up at z0.
    std::vector<CVector3D> p = {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z0},
                                {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z0}};
    Solid(p, {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {0, 2, 5, 3}, {1, 2, 5, 4}}, colour);
}

// Finds the collision mesh for a file name or starts an empty one. The reference may stop being
// valid when a later call adds another mesh. HasObj answers the same question without creating
// anything.
STPropObjMesh& CPropBuilder::Obj(const std::string& file)
{
    for (STPropObjMesh& obj : m_Obj)
        if (obj.file == file)
            return obj;
    m_Obj.emplace_back();
    m_Obj.back().file = file;
    return m_Obj.back();
}

bool CPropBuilder::HasObj(const std::string& file) const
{
    for (const STPropObjMesh& obj : m_Obj)
        if (obj.file == file)
            return true;
    return false;
}

// The four corners go around the quad in either direction, and the normal decides the winding.
// Collision triangles wind the opposite way from the drawn ones in Solid, so indices cannot be
// swapped between the two.
void CPropBuilder::ColQuad(STPropObjMesh& obj, const CVector3D& a, const CVector3D& b,
                           const CVector3D& c, const CVector3D& d, const CVector3D& normal)
{
    const uint32_t first = static_cast<uint32_t>(obj.vertices.size());
    obj.vertices.insert(obj.vertices.end(), {a, b, c, d});
    // Counter-clockwise seen from the normal's side: (b - a) x (c - a) along the normal.
    const bool flip = Cross(b - a, c - a) * normal < 0;
    if (flip)
        obj.triangles.insert(obj.triangles.end(),
                             {first, first + 2, first + 1, first, first + 3, first + 2});
    else
        obj.triangles.insert(obj.triangles.end(),
                             {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Adds just the faces chosen in the mask. Coordinates are used as given, without the current
// transform. Unlike in Box, each lower bound must come first, because the normals are fixed by the
// face and not derived from the shape.
void CPropBuilder::ColBox(const std::string& file, float x0, float y0, float z0, float x1, float y1,
                          float z1, unsigned faces)
{
    STPropObjMesh& obj = Obj(file);
    if (faces & PROP_FACE_POS_X)
        ColQuad(obj, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});
    if (faces & PROP_FACE_NEG_X)
        ColQuad(obj, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {-1, 0, 0});
    if (faces & PROP_FACE_POS_Y)
        ColQuad(obj, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}, {0, 1, 0});
    if (faces & PROP_FACE_NEG_Y)
        ColQuad(obj, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});
    if (faces & PROP_FACE_POS_Z)
        ColQuad(obj, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});
    if (faces & PROP_FACE_NEG_Z)
        ColQuad(obj, {x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, -1});
}

// Builds a wall slab standing on y = 0 with a rectangular opening, from up to four boxes and two
// jambs. For a slab from x 0 to 4, 3 high, with an opening from x 1 to 2 and y 0 to 2, it makes a
// left piece 0..1, a right piece 2..4 and a lintel from y 2 to 3, but nothing below, since hy0 is
// 0.
void CPropBuilder::ColWallAround(const std::string& file, float x0, float x1, float height,
                                 float z0, float z1, float hx0, float hx1, float hy0, float hy1,
                                 unsigned sides)
{
    // The caller chooses only between the two broad sides. The end faces are added below just for
    // the outer pieces, as on the others they would lie inside the wall.
    sides &= PROP_FACE_POS_Z | PROP_FACE_NEG_Z;
    // Left and right of the opening, full height, with the slab's ends; nothing there when
    // the opening is as wide as the slab.
    if (hx0 > x0)
        ColBox(file, x0, 0, z0, hx0, height, z1, sides | PROP_FACE_NEG_X);
    if (hx1 < x1)
        ColBox(file, hx1, 0, z0, x1, height, z1, sides | PROP_FACE_POS_X);
    // Above and below it.
    if (hy1 < height)
        ColBox(file, hx0, hy1, z0, hx1, height, z1, sides);
    if (hy0 > 0)
        ColBox(file, hx0, 0, z0, hx1, hy0, z1, sides);
    // The jambs, facing into the opening.
    ColBox(file, x0, hy0, z0, hx0, hy1, z1, PROP_FACE_POS_X);
    ColBox(file, hx1, hy0, z0, x1, hy1, z1, PROP_FACE_NEG_X);
}

// Tells which part a vertex belongs to, using the record and vertex order in which Solid stored
// them. Indices out of range give the same empty name as a vertex without a part, and the static
// string keeps that returned reference valid.
const std::string& CPropBuilder::VertexPart(size_t mesh, size_t vertex) const
{
    static const std::string none;
    if (mesh >= m_VertexParts.size() || vertex >= m_VertexParts[mesh].size())
        return none;
    return m_PartNames[m_VertexParts[mesh][vertex]];
}

std::vector<STModelFileMaterial> CPropBuilder::Materials() const
{
    std::vector<STModelFileMaterial> materials;
    // Ambient, diffuse, specular and emission as an exporter would write them.
    const float colours[12] = {0.3f, 0.3f, 0.3f, 0.7f, 0.7f, 0.7f, 0, 0, 0, 0, 0, 0};
    STModelFileMaterial paint;
    paint.name = PaintMaterial();
    memcpy(paint.colours, colours, sizeof colours);
    paint.texture = "palette.tga";
    materials.push_back(paint);
    // Glass is listed only when some record uses it, and it has no texture, while paint is always
    // listed and takes its colours from the palette strip.
    if (UsesGlass())
    {
        STModelFileMaterial glass;
        glass.name = GlassMaterial();
        memcpy(glass.colours, colours, sizeof colours);
        materials.push_back(glass);
    }
    return materials;
}

// Looks at the records already built, because m_bGlass only tells what the next solid will use.
bool CPropBuilder::UsesGlass() const
{
    for (const STModelFileMesh& mesh : m_Meshes)
        if (mesh.material == GlassMaterial())
            return true;
    return false;
}
