// The eight floors the content builder wrote, read as the game reads them on the fake device:
// each loads without a message and saves back byte for byte; the path search reaches both lifts
// and the stairs from the start of the story and from the stairs' arrival on every storey; and
// a floor holding one entity of every type loads without a message, every collision entity's
// polygons in the floor's tree; and props that make their use points while read are kept and
// registered once, with their points.
#include "FakeRenderDevice.h"
#include "TempFolder.h"
#include "TestReset.h"

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "floor/AStar.h"
#include "supply/EntityTypeTable.h"
#include "floor/FloorFileRecords.h"
#include "world/GameWorld.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"
#include "shared/maths/Polygon.h"
#include "entities/EntityKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace
{
constexpr int FLOOR_COUNT = 8;
constexpr int ROOF = 7;

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

std::string FloorPath(int index)
{
    return "scenarios/floor" + std::to_string(index) + ".ssd";
}

// The floors are read from the run folder, with the models and meshes beside them.
class BuiltFloors : public testing::Test
{
  protected:
    BuiltFloors() : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(MRVN_RUN_DIR);
        device.makeModels = true;
        CGameWorld::GetInstance()->renderDevice = &device;
    }
    ~BuiltFloors() override
    {
        CGameWorld* pWorld = CGameWorld::GetInstance();
        for (CScenario* pFloor : loaded)
        {
            // The world's half of the triggers goes with the floor.
            for (auto* pEntry = pFloor->triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
                pWorld->triggersByName.Remove(pEntry->value->name.GetText());
            if (pWorld->currentScenario == pFloor)
                pWorld->currentScenario = nullptr;
            delete pFloor;
        }
        ResetGameSingletons();
        std::filesystem::current_path(m_Previous);
    }

    // Loads a floor and places what it made on it, as the world's registration would; the
    // messages it printed go to *pMessages.
    CScenario* Load(int index, const std::string& path, std::string* pMessages)
    {
        CGameWorld* pWorld = CGameWorld::GetInstance();
        CScenario* pFloor = new CScenario();
        loaded.push_back(pFloor);
        pWorld->currentScenario = pFloor;
        std::string why;
        testing::internal::CaptureStderr();
        const bool ok = pFloor->Load(index, path.c_str(), &device, &why);
        for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
            pFloor->AddEntity(p->value);
        pWorld->pendingEntities.Clear();
        *pMessages = testing::internal::GetCapturedStderr();
        if (!ok)
            *pMessages += why;
        return pFloor;
    }

    CFakeRenderDevice device;
    std::vector<CScenario*> loaded;

  private:
    std::filesystem::path m_Previous;
};

// Every exact type name of the factory's table, and every prop row's name (the names the
// substring rows take, such as "desk3" or "picture5").
std::vector<std::string> EveryTypeName()
{
    std::vector<std::string> names;
    for (int i = 0; i < GetEntityTypeRowCount(); ++i)
    {
        const STEntityTypeRow& row = GetEntityTypeRow(i);
        if (row.test != ETypeTest::Exact || !row.create)
            continue;
        for (const char* key : row.keys)
            if (key)
                names.push_back(key);
    }
    std::ifstream props(std::string(MRVN_TEST_SOURCE_DIR) + "/tools/content/data/props.txt");
    std::string line;
    while (std::getline(props, line))
    {
        const std::string name = line.substr(0, line.find(' '));
        if (name.empty() || name[0] == '#' || name == "colour")
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// The polygons the floor's collision tree holds.
std::set<CPolygon*> PolygonsInTree(const CScenario& floor)
{
    std::set<CPolygon*> held;
    for (auto* pLeaf = floor.quadLeaves.GetHead(); pLeaf; pLeaf = pLeaf->next)
        for (auto* pNode = pLeaf->value->polygons.GetHead(); pNode; pNode = pNode->next)
            held.insert(pNode->value);
    return held;
}

bool Reaches(CScenario* pFloor, const CVector3D& from, const CVector3D& to)
{
    CKvoDList<IAStarNode*> path;
    CTile* pFrom = pFloor->GetTileAt(from);
    CTile* pTo = pFloor->GetTileAt(to);
    return pFrom && pTo && CAStar::GetInstance().FindPath(pFrom, pTo, path, 0);
}
} // namespace

TEST_F(BuiltFloors, EachLoadsWithoutAMessageAndSavesBackByteForByte)
{
    CTempFolder folder;
    for (int i = 0; i < FLOOR_COUNT; ++i)
    {
        SCOPED_TRACE(FloorPath(i));
        std::string messages;
        CScenario* pFloor = Load(i, FloorPath(i), &messages);
        EXPECT_EQ(messages, "");
        EXPECT_GT(pFloor->entitiesByName.GetCount(), 0u);
        const std::string saved = folder.File(("saved" + std::to_string(i) + ".ssd").c_str());
        std::string why;
        ASSERT_TRUE(pFloor->Save(saved.c_str(), &why)) << why;
        EXPECT_EQ(ReadBytes(saved), ReadBytes(FloorPath(i)));
    }
}

TEST_F(BuiltFloors, PathsReachBothLiftsAndTheStairs)
{
    const CVector3D storyStart(-25.0f, 0.0f, 0.0f);
    const CVector3D stairsArrival(290.0f, 0.0f, -28.0f);
    // Just outside each lift's doorway, and the stairs' way up and way down.
    const CVector3D lifts[] = {{220.0f, 0.0f, -112.0f}, {220.0f, 0.0f, 112.0f}};
    const CVector3D stairs[] = {{290.0f, 0.0f, 32.0f}, {290.0f, 0.0f, -32.0f}};
    for (int i = 0; i < FLOOR_COUNT; ++i)
    {
        SCOPED_TRACE(FloorPath(i));
        std::string messages;
        CScenario* pFloor = Load(i, FloorPath(i), &messages);
        std::vector<CVector3D> starts = {stairsArrival};
        if (i == 2)
            starts.push_back(storyStart);
        for (const CVector3D& from : starts)
        {
            for (const CVector3D& lift : lifts)
            {
                if (i == ROOF)
                    break;
                EXPECT_TRUE(Reaches(pFloor, from, lift))
                    << "(" << from.x << ", " << from.z << ") to the lift at z " << lift.z;
            }
            for (const CVector3D& way : stairs)
            {
                EXPECT_TRUE(Reaches(pFloor, from, way))
                    << "(" << from.x << ", " << from.z << ") to the stairs at z " << way.z;
            }
        }
    }
}

// A thrown item lands on the polygons of a storey's floor slabs, so every storey's slabs must
// collide where people walk.
TEST_F(BuiltFloors, EveryStoreysSlabsCollideUnderTheWalkways)
{
    const CVector3D points[] = {{-25.0f, 0.0f, 3.0f},
                                {290.0f, 0.0f, -28.0f},
                                {220.0f, 0.0f, -112.0f},
                                {-200.0f, 0.0f, 10.0f}};
    for (int i = 0; i < FLOOR_COUNT; ++i)
    {
        SCOPED_TRACE(FloorPath(i));
        std::string messages;
        CScenario* pFloor = Load(i, FloorPath(i), &messages);
        for (const CVector3D& at : points)
        {
            if (!pFloor->GetTileAt(at) || pFloor->GetTileAt(at)->closed)
                continue;
            CVector3D contact, normal;
            CPolygon* pHit = pFloor->SweepSphere(at + CVector3D(0.0f, 30.0f, 0.0f),
                                                 at - CVector3D(0.0f, 5.0f, 0.0f), 4.0f, &contact,
                                                 &normal, true, CScenario::SURFACE_ALL, nullptr);
            ASSERT_NE(pHit, nullptr) << "nothing under (" << at.x << ", " << at.z << ")";
            const auto* pOwner = static_cast<CBaseEntity*>(pHit->GetOwner());
            ASSERT_NE(pOwner, nullptr);
            EXPECT_EQ(pOwner->kind, EEntityKind::Floor) << pOwner->typeName.GetText();
            EXPECT_GT(normal.y, 0.9f);
            EXPECT_NEAR(contact.y, 0.0f, 0.5f);
        }
    }
}

TEST_F(BuiltFloors, AFloorOfEveryTypeLoadsWithItsCollisionInTheTree)
{
    // One entity of each exact type name of the factory's table, in a row across the floor.
    CTempFolder folder;
    STFloorFile file;
    const std::vector<std::string> types = EveryTypeName();
    ASSERT_GT(types.size(), 100u);
    for (size_t i = 0; i < types.size(); ++i)
    {
        STFloorEntityRecord record;
        record.typeName = types[i];
        record.name = "E" + std::to_string(i);
        record.position.Set(-320.0f + 16.0f * float(i % 40), 0.0f, -320.0f + 32.0f * float(i / 40));
        record.heading.Set(0.0f, 0.0f, 1.0f);
        record.facing.Set(0.0f, 0.0f, 1.0f);
        record.health = 100.0f;
        file.entities.push_back(record);
    }
    const std::vector<unsigned char> bytes = WriteFloorFile(file);
    const std::string path = folder.File("floor4.ssd");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    std::string messages;
    CScenario* pFloor = Load(4, path, &messages);
    EXPECT_EQ(messages, "");
    // Every record made its entity under its own name; the point markers make none, and the
    // leaves of the closable walls are made for their walls, not registered.
    size_t markers = 0;
    for (size_t i = 0; i < types.size(); ++i)
    {
        const STEntityTypeRow& row =
            GetEntityTypeRow(FindEntityTypeRow(types[i].c_str(), STEntityTypeConditions()));
        if (!row.create || std::string(row.className).find("unregistered") != std::string::npos)
        {
            ++markers;
            continue;
        }
        EXPECT_NE(pFloor->entitiesByName.Find(("E" + std::to_string(i)).c_str()), nullptr)
            << types[i];
    }
    // The use points the props make for themselves come on top.
    size_t points = 0;
    for (auto* pEntry = pFloor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
        points += pEntry->value->kind == EEntityKind::SmartPoint ? 1 : 0;
    EXPECT_EQ(pFloor->entitiesByName.GetCount() - points, types.size() - markers);
    // A collision entity's polygons are all in the tree.
    const std::set<CPolygon*> inTree = PolygonsInTree(*pFloor);
    for (auto* pEntry = pFloor->entitiesByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        auto* pSolid = dynamic_cast<CDynamicCollisionEntity*>(pEntry->value);
        if (!pSolid)
            continue;
        const std::string type = pSolid->typeName.GetText();
        // Debris pieces and splats have no collision mesh: the floors never place them.
        if (std::filesystem::exists("models/" + type + "/" + type + "_col.obj"))
        {
            EXPECT_GT(pSolid->collisionPolygons.GetCount(), 0) << type;
        }
        for (auto* pNode = pSolid->collisionPolygons.GetHead(); pNode; pNode = pNode->next)
            EXPECT_EQ(inTree.count(pNode->value), 1u) << type;
    }
}

TEST_F(BuiltFloors, PropsThatQueueTheirPointsAreKeptAndEveryEntityIsRegisteredOnce)
{
    // A desk with a computer on it, a toilet and a coffee machine, each making its use points
    // while it is read, among entities that make none.
    CTempFolder folder;
    STFloorFile file;
    const struct
    {
        const char* type;
        const char* name;
        float x, z;
    } placed[] = {{"chair1", "chairA", -200.0f, 0.0f},
                  {"desk1", "deskA", 0.0f, 0.0f},
                  {"computer", "pcA", 0.0f, 0.0f},
                  {"toilet", "toiletA", 120.0f, 0.0f},
                  {"coffeemachine", "coffeeA", -100.0f, 100.0f},
                  {"pawn_final", "workerA", -200.0f, 100.0f}};
    for (const auto& entity : placed)
    {
        STFloorEntityRecord record;
        record.typeName = entity.type;
        record.name = entity.name;
        record.position.Set(entity.x, 0.0f, entity.z);
        record.heading.Set(0.0f, 0.0f, 1.0f);
        record.facing.Set(0.0f, 0.0f, 1.0f);
        record.health = 100.0f;
        file.entities.push_back(record);
    }
    const std::vector<unsigned char> bytes = WriteFloorFile(file);
    const std::string path = folder.File("floor4.ssd");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = new CScenario();
    loaded.push_back(pFloor);
    pWorld->currentScenario = pFloor;
    std::string why;
    ASSERT_TRUE(pFloor->Load(4, path.c_str(), &device, &why)) << why;

    // Each record's entity waits once in the pending list, the points beside them.
    std::set<CBaseEntity*> pending;
    std::map<std::string, int> points;
    for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
    {
        EXPECT_TRUE(pending.insert(p->value).second) << p->value->name.GetText();
        if (p->value->kind == EEntityKind::SmartPoint)
            ++points[p->value->typeName.GetText()];
    }
    for (const auto& entity : placed)
    {
        int found = 0;
        for (CBaseEntity* pEntity : pending)
            found += pEntity->name == entity.name ? 1 : 0;
        EXPECT_EQ(found, 1) << entity.name;
    }
    EXPECT_EQ(points["toiletpoint"], 2);
    EXPECT_EQ(points["workplace"], 1);
    EXPECT_EQ(points["coffeepoint"], 1);

    // The world's registration files each of them once, on this floor.
    pWorld->RegisterPendingEntities();
    EXPECT_EQ(pFloor->entitiesByName.GetCount(), pending.size());
    EXPECT_EQ(pWorld->entitiesByName.GetCount(), pending.size());
    for (CBaseEntity* pEntity : pending)
    {
        const char* name = pEntity->name.GetText();
        ASSERT_NE(pFloor->entitiesByName.Find(name), nullptr) << name;
        EXPECT_EQ(pFloor->entitiesByName.Find(name)->value, pEntity) << name;
        EXPECT_EQ(pEntity->floor, pFloor) << name;
    }
    ASSERT_NE(pFloor->pawnsByName.Find("workerA"), nullptr);
    EXPECT_EQ(pFloor->pawnsByName.GetCount(), 1u);
}
