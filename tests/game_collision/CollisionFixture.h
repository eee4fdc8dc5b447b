/*
 * What the collision tests share: a model placed where its entity says (its world matrix is
 * the rotation RotaX x RotaY x RotaZ of its angles, then its position), a fake device that
 * hands out such models, polygons made from points, and mesh files written by the mesh
 * writer into a temporary run folder.
 */
#pragma once

#include "FakeRenderDevice.h"
#include "StubModel.h"
#include "TempFolder.h"

#include "shared/KvoDList.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Polygon.h"
#include "floor/ObjMeshWriter.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class CPlacedModel : public CStubModel
{
  public:
    void SetPosition(const CVector3D* p) override { position = *p; }
    void SetRotation(const CVector3D* r) override { rotation = *r; }
    void SetStaticShadowCaster(bool on) override { staticShadow = on; }
    void SetReceiveShadowFactor(float f) override { receiveShadow = f; }
    void SetOutlineWidth(float w) override { outline = w; }
    CVector3D* GetPosition() override { return &position; }
    CVector3D* GetRotation() override { return &rotation; }
    CObb* GetOBB() override { return nullptr; }
    void SetCullingExempt(bool) override {}
    bool CastsShadow() override { return false; }
    void SetCastsShadow(bool) override {}
    CMatrix4x4* GetWorldMatrix() override
    {
        CMatrix4x4 rx, ry, rz;
        rx.RotaX(rotation.x);
        ry.RotaY(rotation.y);
        rz.RotaZ(rotation.z);
        world = (rx * ry) * rz;
        world.Translate(position.x, position.y, position.z);
        return &world;
    }

    CVector3D position, rotation;
    CMatrix4x4 world;
    bool staticShadow = false;
    float receiveShadow = 0.0f, outline = 0.0f;
};

class CModelDevice : public CFakeRenderDevice
{
  public:
    IModel* CreateModel(const char* file, const CVector3D* position,
                        const CVector3D* rotation) override
    {
        models.push_back(std::make_unique<CPlacedModel>());
        if (position)
            models.back()->position = *position;
        if (rotation)
            models.back()->rotation = *rotation;
        return models.back().get();
    }
    std::vector<std::unique_ptr<CPlacedModel>> models;
};

// A triangle from three points, owned by the caller.
inline CPolygon* MakeTriangle(const CVector3D& a, const CVector3D& b, const CVector3D& c,
                              void* owner = nullptr)
{
    CPolygon* polygon = new CPolygon;
    const CVector3D points[3] = {a, b, c};
    polygon->Set(points, 3);
    polygon->SetOwner(owner);
    return polygon;
}

// A horizontal square [x0, x1] x [z0, z1] at height y facing up, as two triangles.
inline void AddFloorSquare(std::vector<CPolygon*>& out, float x0, float z0, float x1, float z1,
                           float y, void* owner = nullptr)
{
    out.push_back(MakeTriangle({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, owner));
    out.push_back(MakeTriangle({x0, y, z0}, {x1, y, z1}, {x1, y, z0}, owner));
}

// A vertical wall along x from x0 to x1 at z, from y0 to y1, facing -z.
inline void AddWallAlongX(std::vector<CPolygon*>& out, float x0, float x1, float z, float y0,
                          float y1, void* owner = nullptr)
{
    out.push_back(MakeTriangle({x0, y0, z}, {x0, y1, z}, {x1, y1, z}, owner));
    out.push_back(MakeTriangle({x0, y0, z}, {x1, y1, z}, {x1, y0, z}, owner));
}

// Writes models/<name>/<name><suffix> in the current folder with the mesh writer.
inline void WriteMeshFile(const std::string& name, const std::string& suffix,
                          const std::vector<CVector3D>& vertices,
                          const std::vector<STObjTriangle>& triangles)
{
    std::filesystem::create_directories("models/" + name);
    std::string text;
    WriteObjMesh(vertices, triangles, text);
    std::ofstream("models/" + name + "/" + name + suffix, std::ios::binary) << text;
}

// A box mesh from (x0, y0, z0) to (x1, y1, z1): the top and four sides, outward.
inline void WriteBoxMesh(const std::string& name, const std::string& suffix, float x0, float y0,
                         float z0, float x1, float y1, float z1)
{
    const std::vector<CVector3D> v = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                                      {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    WriteMeshFile(name, suffix, v,
                  {{4, 7, 6},
                   {4, 6, 5},
                   {0, 4, 5},
                   {0, 5, 1},
                   {1, 5, 6},
                   {1, 6, 2},
                   {2, 6, 7},
                   {2, 7, 3},
                   {3, 7, 4},
                   {3, 4, 0}});
}

// Runs the test in a fresh temporary folder as its working directory.
class CTempRunFolder
{
  public:
    CTempRunFolder() : m_Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_Folder.Path());
    }
    ~CTempRunFolder() { std::filesystem::current_path(m_Old); }

  private:
    CTempFolder m_Folder;
    std::filesystem::path m_Old;
};

// Owns polygons made for a test.
struct STPolygonSet
{
    std::vector<CPolygon*> polygons;
    ~STPolygonSet()
    {
        for (CPolygon* p : polygons)
            delete p;
    }
    void AddTo(CKvoDList<CPolygon*>& list) const
    {
        for (CPolygon* p : polygons)
            list.PushBack(p);
    }
};
