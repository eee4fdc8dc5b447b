/*
 * What the building tests share: a current floor on the fake device (whose models follow
 * their entities' pose), the pieces made as the factory makes them (set-up, then placed), mesh
 * files written into a temporary run folder, and the triangles the device was given.
 */
#pragma once

#include "FakeRenderDevice.h"
#include "TempFolder.h"
#include "TestReset.h"

#include "entities/BaseEntity.h"
#include "shared/maths/Vector3D.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/ObjMeshWriter.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Writes models/<folder>/<file> with the mesh writer.
inline void WriteModelMesh(const std::string& folder, const std::string& file,
                           const std::vector<CVector3D>& vertices,
                           const std::vector<STObjTriangle>& triangles)
{
    std::filesystem::create_directories("models/" + folder);
    std::string text;
    WriteObjMesh(vertices, triangles, text);
    std::ofstream("models/" + folder + "/" + file, std::ios::binary) << text;
}

// A box from (x0, y0, z0) to (x1, y1, z1): the top and the four sides, outward.
inline void WriteModelBox(const std::string& folder, const std::string& file, float x0, float y0,
                          float z0, float x1, float y1, float z1)
{
    WriteModelMesh(folder, file,
                   {{x0, y0, z0},
                    {x1, y0, z0},
                    {x1, y0, z1},
                    {x0, y0, z1},
                    {x0, y1, z0},
                    {x1, y1, z0},
                    {x1, y1, z1},
                    {x0, y1, z1}},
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

// A vertical rectangle x0..x1 by y0..y1 at local z, as two triangles.
inline void WriteModelPane(const std::string& folder, const std::string& file, float x0, float x1,
                           float y0, float y1, float z)
{
    WriteModelMesh(folder, file, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}},
                   {{0, 1, 2}, {0, 2, 3}});
}

class BuildingTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        device.makeModels = true;
        floor.floorIndex = 2;
        floor.name = "floor2.ssd";
        floor.BuildTiles();
        world = CGameWorld::GetInstance();
        world->currentScenario = &floor;
        world->renderDevice = &device;
        world->editorEnabled = false;
        story = CGameStateManager::GetInstance();
        story->m_state = 0;
        SeedTestRandom();
    }

    void TearDown() override
    {
        // What the game made during the test and left pending (debris, shards) goes here.
        std::vector<CBaseEntity*> made;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        {
            bool owned = p->value->pool != nullptr;
            for (auto& e : entities)
                owned = owned || e.get() == p->value;
            if (!owned)
                made.push_back(p->value);
        }
        for (CBaseEntity* pEntity : made)
            if (world->pendingEntities.RemoveFirst(pEntity))
                delete pEntity;
        for (auto& e : entities)
            world->entitiesByName.Remove(e->name.GetText());
        world->deleteQueue.Clear();
        world->player = nullptr;
        world->currentScenario = nullptr;
        world->renderDevice = nullptr;
        // The floor's hashes would delete what the test owns.
        floor.entitiesByName.Clear();
        floor.flaggedByName.Clear();
        floor.zombiesByName.Clear();
        floor.pawnsByName.Clear();
        floor.agentsByName.Clear();
        floor.usableByName.Clear();
        entities.clear();
        floor.FreeQuadLeaves();
        ResetGameSingletons();
    }

    // Made as the factory makes it: floor, set-up, place, turn; known to the floor and world.
    template <class T>
    T* Make(const char* type, const char* name, const CVector3D& at, float yaw = 0.0f)
    {
        auto owned = std::make_unique<T>();
        T* e = owned.get();
        entities.push_back(std::move(owned));
        e->device = &device;
        e->floor = &floor;
        e->name = name;
        e->Init(type);
        e->SetPositionNow(at);
        e->SetRotation(CVector3D(0.0f, yaw, 0.0f));
        e->SetRotationNow(CVector3D(0.0f, yaw, 0.0f));
        floor.AddEntity(e);
        world->entitiesByName.Add(name, e);
        return e;
    }
    // Takes an entity the test made elsewhere onto the floor.
    template <class T> T* Adopt(std::unique_ptr<T> owned, const char* name, const CVector3D& at)
    {
        T* e = owned.get();
        entities.push_back(std::move(owned));
        e->name = name;
        e->floor = &floor;
        e->position = e->renderedPosition = at;
        floor.AddEntity(e);
        world->entitiesByName.Add(name, e);
        return e;
    }
    CFakeModel* ModelOf(CBaseEntity* e) { return static_cast<CFakeModel*>(e->model); }
    // Polygons registered on the floor reach the ray and sweep tests only through the tree.
    void Cut() { floor.BuildCollisionTree(); }

    CTempFolder folder;
    CFakeRenderDevice device;
    CScenario floor;
    CGameWorld* world = nullptr;
    CGameStateManager* story = nullptr;
    std::vector<std::unique_ptr<CBaseEntity>> entities;

  private:
    // The run folder is the working directory while the test runs.
    struct STWorkingFolder
    {
        explicit STWorkingFolder(const std::filesystem::path& path)
            : old(std::filesystem::current_path())
        {
            std::filesystem::current_path(path);
        }
        ~STWorkingFolder() { std::filesystem::current_path(old); }
        std::filesystem::path old;
    } working{folder.Path()};
};

inline void ExpectNear(const CVector3D& a, const CVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
