// The level editor headless on the fake device, driven through the pad record as a designer
// would: even footprints stand on tile edges, a picture brings its hanger, a fire zone goes
// where a desk stands, a move leaves one entity at the new place, a cancelled move puts it
// back, the floor line wraps, and Back saves the floor (everything but the moved record as
// before; a carried entity put back, previews left out) or, when the file cannot be written,
// says which and keeps the old one.
#include "../game_collision/CollisionFixture.h"
#include "TestReset.h"

#include "V7R/IModel.h"
#include "entities/DynamicCollisionEntity.h"
#include "floor/FloorFileRecords.h"
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
namespace fs = std::filesystem;

constexpr float FRAME = 1.0f / 60.0f;
constexpr float HALF_PI = 1.5707964f;

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

STFloorEntityRecord Record(const char* type, const char* name, const CVector3D& at)
{
    STFloorEntityRecord record;
    record.typeName = type;
    record.name = name;
    record.position = at;
    record.heading.Set(0.0f, 0.0f, 1.0f);
    record.facing.Set(0.0f, 0.0f, 1.0f);
    record.rotation.Set(0.0f, 0.0f, 0.0f);
    record.health = 100.0f;
    return record;
}

// Floor 2 from a floor file in a temporary run folder: a desk, a chair and one trigger, with
// the world running the editor on it.
class LevelEditorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        fs::create_directories("scenarios");
        file.entities.push_back(Record("chair1", "chair_b", CVector3D(-40.0f, 0.0f, -40.0f)));
        file.entities.push_back(Record("desk1", "desk_a", CVector3D(40.0f, 0.0f, 40.0f)));
        STFloorTriggerRecord trigger;
        trigger.name = "trgstart";
        trigger.centre.Set(-100.0f, 0.0f, 100.0f);
        trigger.size.Set(20.0f, 50.0f, 30.0f);
        file.triggers.push_back(trigger);
        // The desk's collision mesh and footprint, two cells by one.
        WriteBoxMesh("desk1", "_col.obj", -16.0f, 0.0f, -8.0f, 16.0f, 16.0f, 8.0f);
        WriteBoxMesh("desk1", "_srr.obj", -16.0f, 0.0f, -8.0f, 16.0f, 1.0f, 8.0f);
        original = WriteFloorFile(file);
        std::ofstream(FloorPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(original.data()),
                   std::streamsize(original.size()));

        world = CGameWorld::GetInstance();
        world->renderDevice = &device;
        world->fadeTarget = device.fadePower;
        floor = new CScenario();
        std::string why;
        ASSERT_TRUE(floor->Load(2, FloorPath().c_str(), &device, &why)) << why;
        world->scenariosByName.Add(floor->name.GetText(), floor);
        world->currentScenario = floor;
        world->RegisterPendingEntities();
        world->editorEnabled = true;
        editor = CLevelEditor::GetInstance();
        Frame(); // the editor starts: cursor and type lists
    }
    void TearDown() override { ResetGameSingletons(); }

    static std::string FloorPath() { return "scenarios/floor2.ssd"; }

    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            world->Update(FRAME);
            std::memset(device.input.players[0].released, 0, PAD_BUTTON_COUNT);
        }
    }
    // A button let go: the editor sees its released edge in the next frame; then the cooldown
    // runs out.
    void Release(EPadButton button)
    {
        device.input.players[0].released[button] = 1;
        Frame(10);
    }
    void RightStick(float x, float y)
    {
        device.input.players[0].rightStickX = x;
        device.input.players[0].rightStickY = y;
        Frame();
        device.input.players[0].rightStickX = device.input.players[0].rightStickY = 0.0f;
    }
    void PointAt(const CVector3D& at) { editor->cursor->MoveBy(at - editor->cursor->position); }

    std::vector<CBaseEntity*> OfType(const char* type)
    {
        std::vector<CBaseEntity*> found;
        for (auto* p = floor->entitiesByName.GetHead(); p; p = p->next)
            if (p->value->typeName == type && !p->value->killed)
                found.push_back(p->value);
        return found;
    }

    CTempRunFolder run;
    CModelDevice device;
    STFloorFile file;
    std::vector<unsigned char> original;
    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
    CLevelEditor* editor = nullptr;
};
} // namespace

TEST_F(LevelEditorTest, StartsWithTheFloorsTypesAndFramesItsCursor)
{
    ASSERT_NE(editor->cursor, nullptr);
    EXPECT_EQ(editor->GetCurrentEntity(), editor->cursor);
    // Desks are collision objects; neither list holds the other's types.
    ASSERT_EQ(editor->entityNames.GetCount(), 1);
    EXPECT_EQ(editor->entityNames.GetHead()->value, "chair1");
    ASSERT_EQ(editor->dynColNames.GetCount(), 1);
    EXPECT_EQ(editor->dynColNames.GetHead()->value, "desk1");
    EXPECT_EQ(editor->mode, CLevelEditor::MODE_SELECT);
}

TEST_F(LevelEditorTest, EvenFootprintsStandOnTileEdges)
{
    // A 32 x 16 footprint: an even number of cells along x only, until it is turned.
    WriteBoxMesh("longbox", "_col.obj", -16, 0, -8, 16, 10, 8);
    WriteMeshFile("longbox", "_srr.obj", {{-16, 0, -8}, {16, 0, -8}, {16, 0, 8}, {-16, 0, 8}},
                  {{0, 3, 2}, {0, 2, 1}});
    auto* box = new CDynamicCollisionEntity();
    box->device = &device;
    box->floor = floor;
    box->Init("longbox");
    world->AddEntity(box);
    editor->heldEntity = box;
    const CVector3D cursor(104.0f, 0.0f, 56.0f);
    PointAt(cursor);
    struct STCase
    {
        float yaw, dx, dz;
    } cases[] = {{0.0f, -8.0f, 0.0f}, {HALF_PI, 0.0f, -8.0f}, {-HALF_PI, 0.0f, -8.0f}};
    for (const STCase& c : cases)
    {
        editor->yaw = c.yaw;
        editor->UpdatePreview(); // turns it
        editor->UpdatePreview(); // and places it by its turned extents
        EXPECT_FLOAT_EQ(box->position.x, cursor.x + c.dx) << c.yaw;
        EXPECT_FLOAT_EQ(box->position.z, cursor.z + c.dz) << c.yaw;
        EXPECT_FLOAT_EQ(box->rotation.y, c.yaw);
    }
}

TEST_F(LevelEditorTest, APlacedPictureHangsOnANewHanger)
{
    editor->entityNames.Clear();
    editor->entityNames.PushBack("picture1");
    PointAt(CVector3D(-150.0f, 0.0f, -150.0f));
    Release(PAD_BUTTON_B); // the menu, with a preview of the first entity type
    ASSERT_EQ(editor->mode, CLevelEditor::MODE_MENU);
    ASSERT_NE(editor->heldEntity, nullptr);
    editor->heldEntity->rotationMode = 1; // a picture that faces where it is turned
    RightStick(1.0f, 0.0f);
    Release(PAD_BUTTON_A);

    const std::vector<CBaseEntity*> pictures = OfType("picture1");
    ASSERT_EQ(pictures.size(), 2u); // the preview, still held, and the placed copy
    CBaseEntity* placed = pictures[0] == editor->heldEntity ? pictures[1] : pictures[0];
    EXPECT_NEAR(placed->facing.x, 1.0f, 1e-5f);
    const std::vector<CBaseEntity*> hangers = OfType("fireexthanger");
    ASSERT_EQ(hangers.size(), 1u);
    const CVector3D expected = placed->position - placed->facing * 1.7f - CVector3D(0, 20, 0);
    EXPECT_NEAR(hangers[0]->position.x, expected.x, 1e-4f);
    EXPECT_NEAR(hangers[0]->position.y, expected.y, 1e-4f);
    EXPECT_NEAR(hangers[0]->position.z, expected.z, 1e-4f);
    EXPECT_NEAR(hangers[0]->facing.x, 1.0f, 1e-5f);
}

TEST_F(LevelEditorTest, AFireZoneIsPlacedOverADeskWhereAnotherDeskIsRefused)
{
    // A fire zone marks burning cells of its own and takes no room from what stands there.
    WriteBoxMesh("firezone", "_col.obj", -16.0f, 0.0f, -16.0f, 16.0f, 8.0f, 16.0f);
    const CVector3D desk = OfType("desk1").at(0)->position;
    for (const char* type : {"desk1", "firezone"})
    {
        SCOPED_TRACE(type);
        const size_t before = OfType(type).size();
        const CVector3D unturned(0.0f, 0.0f, 0.0f);
        CBaseEntity* held = world->CreateEntity(type, &desk, &unturned, floor);
        ASSERT_NE(held, nullptr);
        world->RegisterPendingEntities();
        editor->heldEntity = held;
        PointAt(desk);
        editor->UpdatePreview();
        const bool firezone = std::strcmp(type, "firezone") == 0;
        EXPECT_EQ(editor->Place(), firezone);
        world->RegisterPendingEntities();
        // The held preview, and the placed copy for the fire zone.
        EXPECT_EQ(OfType(type).size(), before + (firezone ? 2u : 1u));
        editor->heldEntity = nullptr;
        held->Kill();
    }
}

TEST_F(LevelEditorTest, AMoveLeavesTheEntityOnlyAtItsNewPlace)
{
    CBaseEntity* chair = OfType("chair1").at(0);
    CTile* oldTile = floor->GetTileAt(chair->position);
    ASSERT_EQ(oldTile->occupants.GetCount(), 1);
    PointAt(chair->position);
    Release(PAD_BUTTON_A);
    ASSERT_EQ(editor->mode, CLevelEditor::MODE_CARRY);
    EXPECT_FALSE(chair->model->IsVisible());
    EXPECT_EQ(oldTile->occupants.GetCount(), 0);

    PointAt(CVector3D(61.0f, 0.0f, -37.0f));
    Release(PAD_BUTTON_A);
    EXPECT_EQ(editor->mode, CLevelEditor::MODE_SELECT);
    const std::vector<CBaseEntity*> chairs = OfType("chair1");
    ASSERT_EQ(chairs.size(), 1u);
    CTile* newTile = floor->GetTileAt(CVector3D(61.0f, 0.0f, -37.0f));
    // Snapped to the tile's centre, and still the same chair to anything that names it.
    EXPECT_FLOAT_EQ(chairs[0]->position.x, newTile->centre.x);
    EXPECT_FLOAT_EQ(chairs[0]->position.z, newTile->centre.z);
    EXPECT_EQ(chairs[0]->name, "chair_b");
    EXPECT_EQ(oldTile->occupants.GetCount(), 0);
    EXPECT_TRUE(newTile->occupants.Contains(chairs[0]));
}

TEST_F(LevelEditorTest, ACancelledMovePutsTheEntityBack)
{
    CBaseEntity* desk = OfType("desk1").at(0);
    desk->SetRotationNow(CVector3D(0.0f, 0.5f, 0.0f));
    const CVector3D home = desk->position;
    PointAt(home);
    Release(PAD_BUTTON_A);
    PointAt(CVector3D(-200.0f, 0.0f, 200.0f));
    RightStick(0.0f, -1.0f); // turned as well
    Frame();
    EXPECT_NE(desk->position.x, home.x);

    Release(PAD_BUTTON_B);
    EXPECT_EQ(editor->mode, CLevelEditor::MODE_SELECT);
    EXPECT_EQ(editor->heldEntity, nullptr);
    EXPECT_EQ(desk->position.x, home.x);
    EXPECT_EQ(desk->position.z, home.z);
    EXPECT_FLOAT_EQ(desk->rotation.y, 0.5f);
    EXPECT_TRUE(desk->model->IsVisible());
    EXPECT_TRUE(floor->GetTileAt(home)->occupants.Contains(desk));
    EXPECT_EQ(editor->cursor->position.x, home.x);
}

TEST_F(LevelEditorTest, TheScenarioLineWrapsAndTheMenuMarksItsCurrentLine)
{
    editor->mode = CLevelEditor::MODE_MENU;
    editor->category = CLevelEditor::CATEGORY_SCENARIO;
    struct STCase
    {
        int from;
        EPadButton button;
        int to;
        const char* request;
    } cases[] = {{7, PAD_BUTTON_DPAD_RIGHT, 0, "floor0.ssd"},
                 {0, PAD_BUTTON_DPAD_LEFT, 7, "floor7.ssd"},
                 {3, PAD_BUTTON_DPAD_RIGHT, 4, "floor4.ssd"}};
    for (const STCase& c : cases)
    {
        editor->floorNumber = c.from;
        device.input.players[0].released[c.button] = 1;
        editor->Update(FRAME); // the request is the world's to carry out at its next update
        device.input.players[0].released[c.button] = 0;
        EXPECT_EQ(editor->floorNumber, c.to);
        EXPECT_EQ(world->nextFloorRequest, c.request);
        EXPECT_FALSE(world->floorChangeByLift);
    }

    device.printed.clear();
    editor->DrawMenu();
    ASSERT_EQ(device.printed.size(), 5u);
    const char* lines[] = {"Entities          chair1", "DynColEntities    desk1",
                           "Scenario          floor2.ssd", "Triggers"};
    int line = 0;
    for (const auto& printed : device.printed)
    {
        if (printed.text == ">")
        {
            EXPECT_EQ(printed.x, 0.01f);
            EXPECT_FLOAT_EQ(printed.y, 0.075f);
            continue;
        }
        EXPECT_EQ(printed.text, lines[line]);
        EXPECT_FLOAT_EQ(printed.y, 0.025f * float(line + 1));
        EXPECT_EQ(printed.g, line == CLevelEditor::CATEGORY_SCENARIO ? 0.0f : 1.0f) << line;
        EXPECT_EQ(printed.r, 1.0f);
        ++line;
    }
}

TEST_F(LevelEditorTest, BackSavesTheMovedDeskAndKeepsEveryOtherRecord)
{
    CBaseEntity* desk = OfType("desk1").at(0);
    PointAt(desk->position);
    Release(PAD_BUTTON_A);
    PointAt(CVector3D(-120.0f, 0.0f, 8.0f));
    RightStick(1.0f, 0.0f);
    Release(PAD_BUTTON_A);
    Release(PAD_BUTTON_BACK);

    const std::vector<unsigned char> bytes = ReadBytes(FloorPath());
    STFloorFile saved;
    std::string why;
    ASSERT_TRUE(ReadFloorFile(bytes.data(), bytes.size(), &saved, &why)) << why;
    ASSERT_EQ(saved.entities.size(), 2u);
    const STFloorEntityRecord& moved = saved.entities[1];
    const CTile* tile = floor->GetTileAt(CVector3D(-120.0f, 0.0f, 8.0f));
    // Turned a quarter, the desk's two cells lie along z: it sits on the tile's edge there.
    EXPECT_EQ(moved.position.x, tile->centre.x);
    EXPECT_EQ(moved.position.z, tile->centre.z - 8.0f);
    EXPECT_FLOAT_EQ(moved.rotation.y, HALF_PI);
    // Everything but the desk's pose is as it was; the moved record comes last.
    STFloorFile expected = file;
    STFloorEntityRecord desk0 = expected.entities[1];
    desk0.position = moved.position;
    desk0.rotation = moved.rotation;
    expected.entities = {expected.entities[0], desk0};
    EXPECT_EQ(bytes, WriteFloorFile(expected));

    // A save that cannot be written names the file and leaves the saved one whole.
    fs::create_directories(FloorPath() + ".tmp/blocked");
    PointAt(tile->centre);
    Release(PAD_BUTTON_X); // the desk goes
    testing::internal::CaptureStderr();
    Release(PAD_BUTTON_BACK);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("floor2.ssd"), std::string::npos) << said;
    EXPECT_EQ(ReadBytes(FloorPath()), bytes);
}

TEST_F(LevelEditorTest, BackSavesOnlyWhatIsPlaced)
{
    // A chair being carried is put back, not lost from the floor.
    CBaseEntity* chair = OfType("chair1").at(0);
    const CVector3D home = chair->position;
    PointAt(home);
    Release(PAD_BUTTON_A);
    PointAt(CVector3D(100.0f, 0.0f, -100.0f));
    Frame();
    Release(PAD_BUTTON_BACK);
    EXPECT_EQ(editor->mode, CLevelEditor::MODE_SELECT);
    EXPECT_EQ(editor->heldEntity, nullptr);
    EXPECT_FALSE(chair->killed);
    EXPECT_TRUE(chair->model->IsVisible());
    EXPECT_TRUE(floor->GetTileAt(home)->occupants.Contains(chair));
    EXPECT_EQ(ReadBytes(FloorPath()), original);

    // The menu's trigger preview is dropped, not saved as a trigger of the floor.
    editor->category = CLevelEditor::CATEGORY_TRIGGERS;
    Release(PAD_BUTTON_B);
    ASSERT_NE(editor->heldTrigger, nullptr);
    Release(PAD_BUTTON_BACK);
    EXPECT_EQ(editor->heldTrigger, nullptr);
    EXPECT_EQ(floor->triggersByName.GetCount(), 1u);
    EXPECT_EQ(ReadBytes(FloorPath()), original);
}

TEST_F(LevelEditorTest, StartLeavesTheEditorWithThePlayerBack)
{
    Release(PAD_BUTTON_START);
    EXPECT_FALSE(world->editorEnabled);
    EXPECT_EQ(editor->cursor, nullptr);
    ASSERT_NE(world->player, nullptr);
    EXPECT_EQ(world->nextFloorRequest, ""); // carried out by the world's update
    EXPECT_EQ(world->currentScenario, floor);
}

TEST_F(LevelEditorTest, StartWhileCarryingPutsTheEntityBackFirst)
{
    CBaseEntity* chair = OfType("chair1").at(0);
    const CVector3D home = chair->position;
    PointAt(home);
    Release(PAD_BUTTON_A);
    ASSERT_EQ(editor->heldEntity, chair);
    PointAt(CVector3D(100.0f, 0.0f, -100.0f));
    Frame();
    Release(PAD_BUTTON_START);
    EXPECT_FALSE(world->editorEnabled);
    EXPECT_EQ(editor->heldEntity, nullptr);
    EXPECT_FALSE(chair->killed);
    EXPECT_TRUE(chair->model->IsVisible());
    EXPECT_EQ(chair->position.x, home.x);
    EXPECT_TRUE(floor->GetTileAt(home)->occupants.Contains(chair));
}
