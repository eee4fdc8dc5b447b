// The floor's file steps: what a read creates (triggers raised to their least size, records
// without a type skipped, damaged files and files with numbers that are not finite refused
// with nothing made and the floor as it was), and what a save writes
// (placed entities and every trigger, cut names said on stderr, the old file kept when the
// write fails).
#include "FakeRenderDevice.h"
#include "TempFolder.h"

#include "entities/BaseEntity.h"
#include "floor/FloorFileRecords.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// Drives CScenario's reading and saving, from bytes in memory and from files in a temporary
// folder, and checks the objects made, the reason text and the bytes on disk. A read puts new
// entities in the world's pending list, and registers triggers with both the floor and the world.
// The world is one object shared by the tests, so a test that fills it must take its triggers,
// entities and render device out again before they are destroyed. The save tests place objects in
// a floor by hand and read the saved file back with ReadFloorFile.
std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, so a test that depends on the file has
    // to check for that.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // The stream closes when the function returns, so the file is complete before a test loads it.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The world's half of what a floor read registers; the floor deletes its triggers itself.
void ForgetWorldTriggers(CScenario& floor)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Walks the floor's own list to find the names, so it has to run while the floor still exists.
    for (auto* pEntry = floor.triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
        pWorld->triggersByName.Remove(pEntry->value->name.GetText());
}

STFloorTriggerRecord Trigger(const char* name, CVector3D size)
{
    STFloorTriggerRecord record;
    record.name = name;
    record.centre.Set(8.0f, 1.0f, -8.0f);
    record.size = size;
    return record;
}
} // namespace

TEST(FloorFileSteps, TriggersAreRaisedToTheirLeastSizeAndUntypedRecordsSkipped)
{
    STFloorFile file;
    STFloorEntityRecord untyped;
    // The type name stays empty, and that is what makes the reader skip the record, whatever else
    // it holds.
    untyped.name = "nothing";
    untyped.health = 5.0f;
    file.entities.push_back(untyped);
    // The least size is 5 along x and z: 2 and 3 are both raised to 5, while the 10 is kept.
    file.triggers.push_back(Trigger("trgsmall", CVector3D(2.0f, 10.0f, 3.0f)));
    file.triggers.push_back(Trigger("trgbig", CVector3D(100.0f, 2.0f, 60.0f)));
    file.triggers.push_back(Trigger("trgsmall", CVector3D(9.0f, 9.0f, 9.0f))); // name taken
    const std::vector<unsigned char> bytes = WriteFloorFile(file);

    CScenario floor;
    std::string why;
    ASSERT_TRUE(floor.ReadSsd(bytes.data(), bytes.size(), &why)) << why;
    // A skipped record is not an error: the read succeeds and makes no entity from it.
    EXPECT_EQ(floor.entitiesByName.GetCount(), 0u);
    EXPECT_EQ(CGameWorld::GetInstance()->pendingEntities.GetCount(), 0);
    ASSERT_EQ(floor.triggersByName.GetCount(), 3u);
    CTrigger* pSmall = floor.triggersByName.Find("trgsmall")->value;
    EXPECT_EQ(pSmall->size.x, 5.0f);
    EXPECT_EQ(pSmall->size.y, 10.0f);
    EXPECT_EQ(pSmall->size.z, 5.0f);
    EXPECT_EQ(pSmall->centre.z, -8.0f);
    EXPECT_EQ(pSmall->floor, &floor);
    // A height of 2 stays as it is, since the least size does not apply to y.
    EXPECT_EQ(floor.triggersByName.Find("trgbig")->value->size.y, 2.0f);
    // The first trigger of that name keeps it in the world too; the later one does not take its
    // place.
    EXPECT_EQ(CGameWorld::GetInstance()->FindTrigger("trgsmall"), pSmall);
    // The second "trgsmall" got a fresh name of its own.
    EXPECT_NE(floor.triggersByName.GetTail()->value->name, "trgsmall");
    // The floor deletes its triggers at the end of the test, and the world must not be left
    // pointing at them.
    ForgetWorldTriggers(floor);
}

TEST(FloorFileSteps, ADamagedFileIsRefusedWithItsPlaceAndMakesNothing)
{
    CTempFolder folder;
    STFloorFile file;
    file.triggers.push_back(Trigger("trgstart", CVector3D(10.0f, 10.0f, 10.0f)));
    std::vector<unsigned char> bytes = WriteFloorFile(file);
    // The whole file is 4 + 4 + 2 + 8 + 24 = 42 bytes. Without the last one, the final float,
    // which starts at byte 38, has 3 of its 4 bytes left.
    bytes.pop_back();
    WriteBytes(folder.File("floor4.ssd"), bytes);

    CScenario floor;
    std::string why;
    EXPECT_FALSE(floor.Load(4, folder.File("floor4.ssd").c_str(), nullptr, &why));
    EXPECT_EQ(why, "is damaged (trigger record 0, at byte 38: a uint32 needs 4 bytes, 3 left)");
    EXPECT_EQ(floor.triggersByName.GetCount(), 0u);
    // This also needs the tests before it to have taken their triggers out of the shared world.
    EXPECT_EQ(CGameWorld::GetInstance()->triggersByName.GetCount(), 0u);
    // The floor is named, numbered and has its linked tiles all the same.
    EXPECT_EQ(floor.name, "floor4.ssd");
    EXPECT_EQ(floor.floorIndex, 4);
    ASSERT_NE(floor.tiles[0], nullptr);
    // Tile 0 is in a corner, so it has three neighbours when diagonals count.
    EXPECT_EQ(floor.tiles[0]->neighbours.GetCount(), 3);

    // The same floor is loaded again. It takes the new name although the file does not exist, so
    // the name is set whether or not the read succeeds.
    EXPECT_FALSE(floor.Load(5, folder.File("missing.ssd").c_str(), nullptr, &why));
    EXPECT_EQ(why, "cannot be opened");
    EXPECT_EQ(floor.name, "missing.ssd");
}

TEST(FloorFileSteps, AFloorWithADoorOfNoPositionIsRefusedAndTheFloorReadBeforeStays)
{
    // The fuzzers' find: a whole floor whose door stands at a NaN position.
    CFakeRenderDevice device;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->renderDevice = &device;
    STFloorFile file;
    STFloorEntityRecord chair;
    chair.typeName = "chair1";
    chair.name = "chair1_1";
    chair.position.Set(40.0f, 0.0f, 40.0f);
    chair.facing.Set(0.0f, 0.0f, 1.0f);
    chair.health = 60.0f;
    file.entities.push_back(chair);
    const std::vector<unsigned char> good = WriteFloorFile(file);
    CScenario floor;
    // ReadSsd is called directly here, so the test does the set-up that Load would otherwise do:
    // the device and the tiles.
    floor.renderDevice = &device;
    floor.BuildTiles();
    std::string why;
    ASSERT_TRUE(floor.ReadSsd(good.data(), good.size(), &why)) << why;
    // Moves the chair from the world's pending list into the floor, so the list is empty before
    // the damaged read and its count can be checked afterwards.
    pWorld->RegisterPendingEntities();
    ASSERT_EQ(floor.entitiesByName.GetCount(), 1u);

    const std::vector<unsigned char> bytes =
        ReadBytes(MRVN_TEST_SOURCE_DIR "/tests/fuzz/seeds/fuzz_ssd/floor-file-nan-door.ssd");
    // Without this check a missing seed file would be read as an empty one and fail below with a
    // misleading reason.
    ASSERT_FALSE(bytes.empty());
    EXPECT_FALSE(floor.ReadSsd(bytes.data(), bytes.size(), &why));
    // The bad record has 195 others before it, and still nothing is made: the numbers are checked
    // before the first entity is created.
    EXPECT_EQ(why, "is damaged (entity record 195 \"f1_door_3\" (door): its position is not a "
                   "finite number)");
    EXPECT_EQ(pWorld->pendingEntities.GetCount(), 0) << "nothing of it was made";
    EXPECT_EQ(floor.triggersByName.GetCount(), 0u);
    ASSERT_EQ(floor.entitiesByName.GetCount(), 1u);
    // The chair from the earlier read is still there, so a refused read does not clear the floor
    // first.
    EXPECT_NE(floor.entitiesByName.Find("chair1_1"), nullptr);
    // The world learned of the chair when it was registered, so it has to drop it before the floor
    // goes away.
    pWorld->ForgetEntity(floor.entitiesByName.GetHead()->value);
    // The device is a local of this test; a later test would otherwise find a dead pointer in the
    // world.
    pWorld->renderDevice = nullptr;
}

TEST(FloorFileSteps, AWriterMadeFloorLoadsAndSavesBackByteForByte)
{
    CTempFolder folder;
    CFakeRenderDevice device;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->renderDevice = &device;
    STFloorFile file;
    const char* types[] = {"chair1",       "desk1", "pawn_final", "zombie_final",
                           "exteriorwall", "door1", "table1",     "computer"};
    float x = -300.0f;
    for (const char* type : types)
    {
        STFloorEntityRecord record;
        record.typeName = type;
        // The suffix keeps the names unique, since a taken name would be replaced and the saved
        // bytes would then differ.
        record.name = std::string(type) + "_1";
        record.position.Set(x, 0.0f, 40.0f);
        record.heading.Set(0.0f, 0.0f, 1.0f);
        record.facing.Set(1.0f, 0.0f, 0.0f);
        record.rotation.Set(0.0f, 1.5f, 0.0f);
        record.health = 60.0f;
        file.entities.push_back(record);
        x += 40.0f;
    }
    file.triggers.push_back(Trigger("trgstart", CVector3D(20.0f, 10.0f, 30.0f)));
    // Exactly the least size along x and z. Anything smaller would be raised on load, and the file
    // would not come back byte for byte.
    file.triggers.push_back(Trigger("trgend", CVector3D(5.0f, 5.0f, 5.0f)));
    const std::vector<unsigned char> bytes = WriteFloorFile(file);
    WriteBytes(folder.File("floor3.ssd"), bytes);

    CScenario* pFloor = new CScenario();
    std::string why;
    ASSERT_TRUE(pFloor->Load(3, folder.File("floor3.ssd").c_str(), &device, &why)) << why;
    // The count matches only if an entity was made for each of the eight types.
    ASSERT_EQ(pWorld->pendingEntities.GetCount(), int(std::size(types)));
    for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
    {
        EXPECT_TRUE(p->value->fromFloorFile);
        // Added in the order of the file, because the save keeps the floor's order and the bytes
        // are compared whole.
        pFloor->AddEntity(p->value);
    }
    // The entities now belong to the floor, so the world's list must not go on pointing at them.
    pWorld->pendingEntities.Clear();
    ASSERT_TRUE(pFloor->Save(folder.File("saved.ssd").c_str(), &why)) << why;
    EXPECT_EQ(ReadBytes(folder.File("saved.ssd")), bytes);
    // Has to come before the delete: it reads the floor's trigger list, and the world still points
    // at those triggers.
    ForgetWorldTriggers(*pFloor);
    delete pFloor;
    pWorld->renderDevice = nullptr;
}

namespace
{
// A floor whose entities and triggers a test places by hand, as the editor would.
class FloorSave : public testing::Test
{
  protected:
    // The entities belong to owned, so they are taken out of the floor first; otherwise the floor,
    // which is destroyed before owned, would delete them too. The triggers have no other owner, so
    // they are deleted here, and the list is cleared so that the floor does not delete them a
    // second time.
    ~FloorSave() override
    {
        floor.entitiesByName.Clear();
        for (auto* pEntry = floor.triggersByName.GetHead(); pEntry; pEntry = pEntry->next)
            delete pEntry->value;
        floor.triggersByName.Clear();
    }

    // Position and rotation depend on how many entities were placed before. The first gets x = 1
    // and a rotation of 0.25 about y, the second x = 2 and 0.5, so mixed-up records show. The
    // returned pointer lets a test change the entity after it has joined the floor.
    CBaseEntity* Place(const char* type, const char* name, EEntityKind kind = EEntityKind::Plain)
    {
        owned.push_back(std::make_unique<CBaseEntity>());
        CBaseEntity* pEntity = owned.back().get();
        pEntity->typeName = type;
        pEntity->name = name;
        pEntity->kind = kind;
        pEntity->position.Set(float(owned.size()), 0.0f, -3.5f);
        pEntity->heading.Set(0.0f, 0.0f, -1.0f);
        pEntity->facing.Set(1.0f, 0.0f, 0.0f);
        pEntity->rotation.Set(0.0f, 0.25f * float(owned.size()), 0.0f);
        pEntity->health = 40.0f;
        floor.AddEntity(pEntity);
        return pEntity;
    }

    // The trigger goes into the floor alone and not into the world, so these tests need no
    // ForgetWorldTriggers.
    void AddTrigger(const char* name, const CVector3D& size)
    {
        CTrigger* pTrigger = new CTrigger(nullptr);
        pTrigger->name = name;
        pTrigger->centre.Set(1.0f, 2.0f, 3.0f);
        pTrigger->size = size;
        floor.triggersByName.Add(name, pTrigger);
    }

    CTempFolder folder;
    std::vector<std::unique_ptr<CBaseEntity>> owned;
    CScenario floor;
};
} // namespace

TEST_F(FloorSave, WritesPlacedEntitiesInOrderAndEveryTrigger)
{
    // Of these six, the save writes the first and the last. The player, the unsaved kind, the
    // killed one and the one with a running lifetime are left out.
    Place("chair1", "chair_a");
    Place("orrin_final", "orrin", EEntityKind::Player);
    Place("debris", "kind11", EEntityKind::Unsaved);
    Place("desk1", "killed")->killed = true;
    Place("splat", "fading")->lifetime = 0.5f;
    Place("desk2", "kept")->lifetime = -1.0f; // exactly -1: no countdown
    AddTrigger("trgone", CVector3D(5.0f, 1.0f, 5.0f));
    AddTrigger("trgtwo", CVector3D(50.0f, 50.0f, 80.0f));

    const std::string path = folder.File("floor1.ssd");
    std::string why;
    ASSERT_TRUE(floor.Save(path.c_str(), &why)) << why;
    const std::vector<unsigned char> bytes = ReadBytes(path);
    STFloorFile saved;
    ASSERT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &saved, &why)) << why;
    // The four left out stand between the two that are saved, so this also shows that skipping one
    // does not stop the walk.
    ASSERT_EQ(saved.entities.size(), 2u);
    EXPECT_EQ(saved.entities[0].typeName, "chair1");
    EXPECT_EQ(saved.entities[0].name, "chair_a");
    // The first entity placed, hence x = 1 here and a rotation of 0.25 below.
    EXPECT_EQ(saved.entities[0].position.x, 1.0f);
    EXPECT_EQ(saved.entities[0].heading.z, -1.0f);
    EXPECT_EQ(saved.entities[0].facing.x, 1.0f);
    EXPECT_EQ(saved.entities[0].rotation.y, 0.25f);
    EXPECT_EQ(saved.entities[0].health, 40.0f);
    EXPECT_EQ(saved.entities[1].name, "kept");
    ASSERT_EQ(saved.triggers.size(), 2u);
    EXPECT_EQ(saved.triggers[1].name, "trgtwo");
    EXPECT_EQ(saved.triggers[1].size.z, 80.0f);
    EXPECT_EQ(saved.triggers[0].centre.y, 2.0f);
    // Byte for byte what the writer makes of the same records.
    EXPECT_EQ(bytes, WriteFloorFile(saved));
}

TEST_F(FloorSave, ANameTooLongIsCutAndSaidAndAFailedWriteKeepsTheOldFile)
{
    // Only a type name can be that long: the floor's hashes take no such names.
    Place(std::string(300, 'c').c_str(), "chair_a");
    const std::string path = folder.File("floor1.ssd");
    std::string why;
    testing::internal::CaptureStderr();
    // A cut name does not make the save fail; the message on stderr is what tells of the loss.
    ASSERT_TRUE(floor.Save(path.c_str(), &why)) << why;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find("has 300 bytes; the first 255 were saved"), std::string::npos) << said;
    const std::vector<unsigned char> bytes = ReadBytes(path);
    STFloorFile saved;
    ASSERT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &saved, &why)) << why;
    EXPECT_EQ(saved.entities[0].typeName, std::string(255, 'c'));
    EXPECT_EQ(saved.entities[0].name, "chair_a");

    // A floor that cannot be written leaves the old file as it was.
    std::filesystem::create_directories(folder.Path() / "floor2.ssd" / "inside");
    EXPECT_FALSE(floor.Save(folder.File("floor2.ssd").c_str(), &why));
    EXPECT_NE(why.find("floor2.ssd"), std::string::npos) << why;
    floor.entitiesByName.Clear();
    // The parent folder does not exist, and the save fails instead of making it.
    EXPECT_FALSE(floor.Save((folder.File("none") + "/floor3.ssd").c_str(), &why));
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(FloorSave, AnEmptyFloorIsEightBytes)
{
    const std::string path = folder.File("floor0.ssd");
    std::string why;
    ASSERT_TRUE(floor.Save(path.c_str(), &why)) << why;
    // Two four-byte counts of zero, and no records.
    EXPECT_EQ(ReadBytes(path), std::vector<unsigned char>(8, 0));
    // This form of ReadSsd takes a path, unlike the calls above that pass bytes.
    ASSERT_TRUE(floor.ReadSsd(path.c_str(), &why)) << why;
    EXPECT_EQ(floor.entitiesByName.GetCount(), 0u);
}
