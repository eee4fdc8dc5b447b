/*
 * Collision-mesh text writer. Coordinates are printed with nine significant digits, which
 * reads back through atof to the same float.
 */
#include "floor/ObjMeshWriter.h"

#include <cmath>
#include <cstdio>

namespace
{
bool IsFinite(const CVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// Checks the whole mesh before printing and builds the lines in a local string, so a refused mesh
// leaves text untouched.
bool WriteObjMesh(const std::vector<CVector3D>& vertices,
                  const std::vector<STObjTriangle>& triangles, std::string& text,
                  std::string* pReason)
{
    const size_t count = vertices.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (!IsFinite(vertices[i]))
        {
            // Numbered from 1 like the references in the file: vertices[0] is reported as vertex
            // 1.
            if (pReason)
                *pReason = "vertex " + std::to_string(i + 1) + " is not a finite point";
            return false;
        }
    }
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        const STObjTriangle& t = triangles[i];
        if (t.a >= count || t.b >= count || t.c >= count)
        {
            if (pReason)
                *pReason = "triangle " + std::to_string(i + 1) + " names a missing vertex";
            return false;
        }
    }

    std::string out;
    char line[128];
    for (const CVector3D& v : vertices)
    {
        // A number takes at most 15 characters here, as in -1.17549435e-38, so the longest vertex
        // line is about 50 characters and fits the buffer.
        snprintf(line, sizeof(line), "v %.9g %.9g %.9g\n", double(v.x), double(v.y), double(v.z));
        out += line;
    }
    for (const STObjTriangle& t : triangles)
    {
        // Positions 0, 1, 2 become "f 1 2 3"; keeping their order keeps the winding.
        snprintf(line, sizeof(line), "f %u %u %u\n", unsigned(t.a + 1), unsigned(t.b + 1),
                 unsigned(t.c + 1));
        out += line;
    }
    text += out;
    return true;
}
