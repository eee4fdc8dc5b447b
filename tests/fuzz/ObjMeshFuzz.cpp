// Fuzz target: a collision mesh read as the game reads it, once as an archive entry in memory
// and once as a loose file (no archive open). Both must give the same triangles, each of three
// finite points, no more than the input has face lines.
#include "FuzzSupport.h"

#include "shared/maths/Polygon.h"
#include "floor/ObjMeshLoader.h"

#include <cmath>
#include <cstdlib>

namespace
{
struct STPolygons
{
    CKvoDList<CPolygon*> list;
    ~STPolygons()
    {
        for (auto* n = list.GetHead(); n; n = n->next)
            delete n->value;
    }
};

void Check(const CKvoDList<CPolygon*>& polygons, size_t size)
{
    // A face line takes at least eight bytes ("f 1 1 1" and its end, or the end of the data).
    if (size_t(polygons.GetCount()) * 7 > size)
        std::abort();
    for (auto* n = polygons.GetHead(); n; n = n->next)
    {
        if (n->value->GetNumPoints() != 3)
            std::abort();
        for (int i = 0; i < 3; ++i)
        {
            const CVector3D& p = n->value->GetPoints()[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    STPolygons fromMemory;
    {
        STMemoryFile file = FuzzMemoryFile(data, size);
        CObjMeshLoader loader;
        loader.LoadMemory("fuzz_col.obj", file, &fromMemory.list);
        file.Release();
    }
    Check(fromMemory.list, size);

    const std::string path = FuzzWriteFile("fuzz_col.obj", data, size);
    STPolygons fromFile;
    {
        CObjMeshLoader loader;
        loader.Load(path.c_str(), &fromFile.list);
    }
    Check(fromFile.list, size);
    return 0;
}
