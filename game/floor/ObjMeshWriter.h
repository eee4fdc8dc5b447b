/*
 * The writer of the collision-mesh text files ("<name>_col.obj", "<name>_srr.obj"), beside
 * their reader (ObjMeshLoader.h). It writes exactly the subset the reader takes: all vertices
 * first as "v x y z", then one "f a b c" line per triangle with 1-based references, single
 * spaces, LF line ends. The winding of a triangle is kept: seen from the side its normal
 * should face, a, b, c run counter-clockwise.
 */
#pragma once

#include "shared/maths/Vector3D.h"

#include <cstdint>
#include <string>
#include <vector>

// One triangle of a mesh: 0-based positions in the vertex list.
struct STObjTriangle
{
    uint32_t a, b, c;
};

// Appends the mesh's text to `text`. False, with the reason and nothing appended, when a
// triangle names a missing vertex or a coordinate is not a finite number.
bool WriteObjMesh(const std::vector<CVector3D>& vertices,
                  const std::vector<STObjTriangle>& triangles, std::string& text,
                  std::string* pReason = nullptr);
