/*
 * The entity factory on the fake device: the class, kind and starting values of what each type
 * name makes, whether the world registers it, and CreateEntity's steps (the floor, the whisky
 * puddle heights, the poster's outline, the point markers that make nothing).
 */
#include "FakeRenderDevice.h"
#include "StubModel.h"

#include "ai/agents/Agent.h"
#include "ai/workers/Pawn.h"
#include "story/cast/Arnold.h"
#include "story/cast/Brad.h"
#include "story/cast/Dick.h"
#include "story/cast/Mike.h"
#include "ai/zombies/Zombie.h"
#include "ai/zombies/ZombieAgent.h"
#include "story/cast/DickZombie.h"
#include "story/cast/Dickhead.h"
#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/EntityKind.h"
#include "props/Building.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "props/Machines.h"
#include "props/Vehicles.h"
#include "props/Walls.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/EntityFactory.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

// A model that remembers its outline width and place.
class CRecordingModel : public CStubModel
{
  public:
    // Keeps its own copy of the vector, so the getter below stays valid after the caller's vector
    // is gone. The position and rotation start at their defaults, because CreateModel does not
    // pass on the pose it is given.
    void SetPosition(const CVector3D* position) override { m_Position = *position; }
    CVector3D* GetPosition() override { return &m_Position; }
    CVector3D* GetRotation() override { return &m_Rotation; }
    void SetRotation(const CVector3D* euler) override { m_Rotation = *euler; }
    // With no bounding box on offer, creation in these tests runs down whatever path handles a
    // null box.
    CObb* GetOBB() override { return nullptr; }
    void SetCullingExempt(bool) override {}
    bool CastsShadow() override { return false; }
    void SetCastsShadow(bool) override {}
    CMatrix4x4* GetWorldMatrix() override { return &m_World; }
    // Stores the last width set. A class that sets the width twice shows just the second value.
    void SetOutlineWidth(float width) override { outlineWidth = width; }

    // A negative start value tells "never called" apart from a real width of 0, and the poster
    // test relies on that difference.
    float outlineWidth = -1.0f; // never set
  private:
    CVector3D m_Position, m_Rotation;
    CMatrix4x4 m_World;
};

// The fake device, handing out recording models.
class CModelDevice : public CFakeRenderDevice
{
  public:
    // Ignores the file and the pose and never returns null, so a type name with no model file
    // behind it still gets a model. The device keeps ownership and hands out a raw pointer. That
    // pointer survives growth of the vector, since the vector moves the unique_ptr and not the
    // model.
    IModel* CreateModel(const char* file, const CVector3D* position,
                        const CVector3D* rotation) override
    {
        models.push_back(std::make_unique<CRecordingModel>());
        return models.back().get();
    }
    // Does nothing because the models vector owns the object: deleting it here would free it a
    // second time when the device is destroyed. A model can therefore still be looked at after its
    // entity has let go of it.
    void DeleteModel(IModel* model) override {}
    // Logs the pointer and leaves the model alive, so a test can compare it with an entity's model
    // afterwards.
    void RemoveModel(IModel* model) override { removedModels.push_back(model); }

    std::vector<std::unique_ptr<CRecordingModel>> models;
    std::vector<IModel*> removedModels; // taken out of the scene
};

// Each test gets its own device and floor as members, while the world is a singleton pointing at
// both. TearDown has to cut those links before the members are destroyed.
class EntityFactoryTest : public testing::Test
{
  protected:
    // The current floor must be set before anything is created, since Create passes a null floor
    // by default and the entity then lands on this one.
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        world->renderDevice = &device;
        world->currentScenario = &floor;
    }
    void TearDown() override
    {
        // What the cases made stays pending for the fixture's floor, which the world does not
        // own and which never registers them: the fixture frees them.
        std::vector<CBaseEntity*> made;
        // The matches are collected first and removed in a second loop, because taking a node out
        // during the walk would pull it from under p. Entities of another floor are skipped, so a
        // test that uses one must free them itself. Pooled entities are skipped too and never
        // reach the plain delete below.
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value->floor == &floor && !p->value->pool)
                made.push_back(p->value);
        // The list is searched by pointer value without touching the entity, and the delete
        // depends on the result. An entry that has left the list by the time its turn comes is not
        // deleted here.
        for (CBaseEntity* pEntity : made)
            if (world->pendingEntities.RemoveFirst(pEntity))
                delete pEntity;
        // The floor is a member of the fixture, so the world lets go of it before it is destroyed
        // itself.
        world->currentScenario = nullptr;
        CGameWorld::DestroyInstance();
        // A fresh world and factory keep the tests independent of their order. The puddle test,
        // for one, expects its first splat at 0.30 although the class table also makes a
        // whiskysplat.
        CEntityFactory::DestroyInstance();
        // The story manager outlives the test. A state of 36 left behind would turn a later
        // "dick_final" into CDickAfterFinal and fail the class table.
        CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
    }

    // Goes through the world and not straight to the factory, so registration and floor choice are
    // tested along with the class. The position and rotation are handed over by address and live
    // until the call returns.
    CBaseEntity* Create(const char* pszTypeName, const CVector3D& position = CVector3D(),
                        CScenario* pFloor = nullptr)
    {
        const CVector3D rotation;
        return world->CreateEntity(pszTypeName, &position, &rotation, pFloor);
    }

    // In these tests "registered" means waiting in the pending list: nothing here moves the list
    // on to the world's registered entities, so a created entity can still be found in it.
    bool IsPending(CBaseEntity* pEntity) const
    {
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value == pEntity)
                return true;
        return false;
    }

    // Being a member, the device outlives TearDown, so the models are still there while the
    // entities that point to them are deleted.
    CModelDevice device;
    CScenario floor;
    CGameWorld* world = nullptr;
};

struct ClassCase
{
    const char* typeName;
    // A reference, because type_info cannot be copied. The object that typeid names lasts for the
    // whole program, so the reference cannot dangle.
    const std::type_info& type;
    // Checked separately from the class, since one does not follow from the other: "wallbig" and
    // "doorframe" are both CWall, yet their kinds are Wall and DoorFrame.
    EEntityKind kind;
};

TEST_F(EntityFactoryTest, EachTypeNameMakesItsClassOfItsKindRegistered)
{
    // Close names can lead to different classes, so the spelling matters: "dick_zombie" makes a
    // CDickZombie and "dickzombie" a plain CZombie. The kind can surprise as well: "brad_zombie"
    // counts as an OfficeWorker, "dick_zombie" as a Zombie.
    const ClassCase cases[] = {
        {"heli_tail", typeid(CHeliTail), EEntityKind::Plain},
        {"newspaper", typeid(CNewsPaper), EEntityKind::Plain},
        {"emergencyswitch", typeid(CEmergencySwitch), EEntityKind::Plain},
        {"cables", typeid(CCables), EEntityKind::Plain},
        {"fireext", typeid(CFireExtinguisher), EEntityKind::Plain},
        {"whiskysplat", typeid(CWhiskySplat), EEntityKind::Plain},
        {"cupboard", typeid(CCupboard), EEntityKind::DynamicCollision},
        {"dynamite", typeid(CBezierEntity), EEntityKind::Plain},
        {"van", typeid(CVan), EEntityKind::Van},
        {"floorsign", typeid(CFloorSign), EEntityKind::FloorSign},
        {"explodingfloor1", typeid(CExplodingFloor), EEntityKind::Plain},
        {"firezone", typeid(CFireZone), EEntityKind::DynamicCollision},
        {"dick_zombie", typeid(CDickZombie), EEntityKind::Zombie},
        {"brad_zombie", typeid(CBradZombie), EEntityKind::OfficeWorker},
        {"zombie_agent", typeid(CZombieAgent), EEntityKind::Zombie},
        {"zombie_final", typeid(CZombie), EEntityKind::Zombie},
        {"zombie2_final", typeid(CZombie), EEntityKind::Zombie},
        {"dickzombie", typeid(CZombie), EEntityKind::Zombie},
        {"chair2", typeid(CChair), EEntityKind::Plain},
        {"wastebin", typeid(CWasteBin), EEntityKind::Plain},
        {"computer2", typeid(CComputer), EEntityKind::Plain},
        {"whiskytable", typeid(CWhiskyTable), EEntityKind::DynamicCollision},
        {"coffeetable", typeid(CTable), EEntityKind::DynamicCollision},
        {"desk3", typeid(CTable), EEntityKind::DynamicCollision},
        {"sofa", typeid(CSofa), EEntityKind::DynamicCollision},
        {"roofaac", typeid(CRoofAAC), EEntityKind::Wall},
        {"corner_ext", typeid(CExteriorWallCorner), EEntityKind::Plain},
        {"sodamachine1", typeid(CSodaMachine), EEntityKind::DynamicCollision},
        {"server", typeid(CServer), EEntityKind::DynamicCollision},
        {"tvsurveillance", typeid(CTVSurveillance), EEntityKind::DynamicCollision},
        {"kvo", typeid(CHalvornBanner), EEntityKind::DynamicCollision},
        {"coffeemachine", typeid(CCoffeeMachine), EEntityKind::DynamicCollision},
        {"cup", typeid(CDrink), EEntityKind::Plain},
        {"exteriorwindow", typeid(CExteriorWindow), EEntityKind::Wall},
        {"blockablewindow", typeid(CExteriorBlockableWindow), EEntityKind::Wall},
        {"serverentrance", typeid(CServerEntrance), EEntityKind::Wall},
        {"exteriordoor", typeid(CExteriorDoor), EEntityKind::Wall},
        {"roofwall", typeid(CRoofWall), EEntityKind::Wall},
        {"exteriorwall", typeid(CWall), EEntityKind::Wall},
        {"wallbig", typeid(CWall), EEntityKind::Wall},
        {"doorframe", typeid(CWall), EEntityKind::DoorFrame},
        {"crystalwall1", typeid(CCrystalWall), EEntityKind::Wall},
        {"toilet", typeid(CToilet), EEntityKind::Toilet},
        {"floor", typeid(CFloor), EEntityKind::Floor},
        {"carpet", typeid(CFloor), EEntityKind::Floor},
        {"stairs7", typeid(CStairs), EEntityKind::Stairs},
        {"lift", typeid(CLift), EEntityKind::Wall},
        {"doorroof", typeid(CDoor), EEntityKind::Door},
        {"arnold_final", typeid(CDuvidiRoride), EEntityKind::Character},
        {"pawn2_final", typeid(CPawn), EEntityKind::OfficeWorker},
        {"agent", typeid(CAgent), EEntityKind::Agent},
        {"dick_final", typeid(CDick), EEntityKind::OfficeWorker},
        {"brad_final", typeid(CBrad), EEntityKind::OfficeWorker},
        {"mike", typeid(CMike), EEntityKind::OfficeWorker},
        {"dickhead", typeid(CDickhead), EEntityKind::Zombie},
        {"plant1", typeid(CPlant), EEntityKind::DynamicCollision},
        {"picture2", typeid(CPicture), EEntityKind::Plain},
        {"helicopter", typeid(CHelicopter), EEntityKind::Helicopter},
        {"exteriorframe", typeid(CExterior), EEntityKind::ExteriorPiece},
        {"blocker", typeid(CDynamicCollisionEntity), EEntityKind::DynamicCollision},
        // The plain registered entities of the last row.
        {"poster", typeid(CBaseEntity), EEntityKind::Plain},
        {"burntfloor", typeid(CBaseEntity), EEntityKind::Plain},
        {"whiskybottle", typeid(CBaseEntity), EEntityKind::Plain},
        {"desk3_plank", typeid(CBaseEntity), EEntityKind::Plain},
        {"desk1_leg", typeid(CBaseEntity), EEntityKind::Plain},
        {"sofa_cushion", typeid(CBaseEntity), EEntityKind::Plain},
        {"computer1_piece1", typeid(CBaseEntity), EEntityKind::Plain},
    };
    // The rows share one world, so the entities pile up in the pending list until TearDown. A new
    // type name needs a row here and, if it has starting values of its own, one in the StartCase
    // table.
    for (const ClassCase& c : cases)
    {
        SCOPED_TRACE(c.typeName);
        CBaseEntity* pEntity = Create(c.typeName);
        ASSERT_NE(pEntity, nullptr);
        // typeid on the dereferenced pointer gives the dynamic type and compares it exactly, so a
        // derived class does not pass for its base. A dynamic_cast would let it through.
        EXPECT_EQ(typeid(*pEntity), c.type) << typeid(*pEntity).name();
        EXPECT_EQ(pEntity->kind, c.kind);
        EXPECT_TRUE(IsPending(pEntity));
        EXPECT_EQ(pEntity->device, &device);
        // The entity keeps the full name it was asked for, even where several names share a class,
        // as "coffeetable" and "desk3" do with CTable.
        EXPECT_STREQ(pEntity->typeName.GetText(), c.typeName);
    }
}

TEST_F(EntityFactoryTest, TheClosableWallsLeavesAreMadeButNotRegistered)
{
    // One leaf name from each of the three families. They make a plain CBaseEntity just as
    // "poster" does, and differ from it in staying out of the pending list.
    for (const char* pszName : {"lockdownwindow1", "serverentrancedoor2", "exteriordoordoor1"})
    {
        SCOPED_TRACE(pszName);
        CBaseEntity* pLeaf = Create(pszName);
        ASSERT_NE(pLeaf, nullptr);
        EXPECT_EQ(typeid(*pLeaf), typeid(CBaseEntity));
        EXPECT_FALSE(IsPending(pLeaf));
        delete pLeaf; // the caller's
    }
}

// The wall creates its leaves during its own set-up, so they are there as soon as Create returns.
// Both window types use the same pair of lockdown leaves.
TEST_F(EntityFactoryTest, AClosableWallKeepsItsTwoLeavesAndMovesThemOpenAndClosed)
{
    struct LeafCase
    {
        const char* wall;
        const char* firstLeaf;
        const char* secondLeaf;
    } cases[] = {{"exteriorwindow", "lockdownwindow1", "lockdownwindow2"},
                 {"blockablewindow", "lockdownwindow1", "lockdownwindow2"},
                 {"exteriordoor", "exteriordoordoor1", "exteriordoordoor2"},
                 {"serverentrance", "serverentrancedoor1", "serverentrancedoor2"}};
    for (const LeafCase& c : cases)
    {
        SCOPED_TRACE(c.wall);
        // The cast gives null if the name made something other than a closable wall, and the
        // assertion then stops the test before the leaves are read.
        auto* pWall = dynamic_cast<CClosableWall*>(Create(c.wall));
        ASSERT_NE(pWall, nullptr);
        ASSERT_NE(pWall->firstLeaf, nullptr);
        ASSERT_NE(pWall->secondLeaf, nullptr);
        EXPECT_STREQ(pWall->firstLeaf->typeName.GetText(), c.firstLeaf);
        EXPECT_STREQ(pWall->secondLeaf->typeName.GetText(), c.secondLeaf);
        EXPECT_FALSE(IsPending(pWall->firstLeaf));
        // The wall stands at the default position with the default rotation, so each leaf's x can
        // be compared with the bare offset: the first leaf goes to the negative side, the second
        // to the positive.
        pWall->SetOpen();
        EXPECT_FLOAT_EQ(pWall->firstLeaf->position.x, -CClosableWall::LEAF_OPEN_OFFSET);
        EXPECT_FLOAT_EQ(pWall->secondLeaf->position.x, CClosableWall::LEAF_OPEN_OFFSET);
        // Closed means that both leaves sit exactly at the wall's own position. Closing after
        // opening also shows that the offset is taken back in full and does not add up.
        pWall->SetClosed();
        EXPECT_EQ(pWall->firstLeaf->position, pWall->position);
        EXPECT_EQ(pWall->secondLeaf->position, pWall->position);
    }
}

TEST_F(EntityFactoryTest, PointMarkersMakeNothing)
{
    for (const char* pszName : {"workplace", "sodapoint", "coffeepoint", "toiletpoint"})
        EXPECT_EQ(Create(pszName), nullptr) << pszName;
    // Together with the empty model list below, this shows that no entity was queued and no model
    // requested. A null result alone would not rule out something made and left behind.
    EXPECT_EQ(world->pendingEntities.GetCount(), 0);
    EXPECT_TRUE(device.models.empty());
}

TEST_F(EntityFactoryTest, TheWhiskyBottleFliesOnlyDuringTheWhiskyFire)
{
    // The time line lives on the stack, so the manager must drop it before the test ends. Clearing
    // it between the two calls does that and also sets up the second case.
    CTimeLine fire(ETimeLine::ZombieFire);
    CTimeLineManager::GetInstance()->SetCurrent(&fire);
    CBaseEntity* pFlying = Create("whiskybottle");
    CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    CBaseEntity* pLying = Create("whiskybottle");
    // The class is settled at creation: the first bottle is still a CBezierEntity here, after the
    // time line has been cleared.
    EXPECT_EQ(typeid(*pFlying), typeid(CBezierEntity));
    EXPECT_EQ(typeid(*pLying), typeid(CBaseEntity));
    EXPECT_TRUE(IsPending(pLying));
}

TEST_F(EntityFactoryTest, DickIsDickAfterTheFinaleFromStoryState36)
{
    // States 35 and 36 sit on either side of the switch, so a comparison off by one would fail one
    // of the two. The kind changes with the class, from OfficeWorker to Zombie.
    CGameStateManager::GetInstance()->m_state = 35;
    CBaseEntity* pBefore = Create("dick_final");
    CGameStateManager::GetInstance()->m_state = 36;
    CBaseEntity* pAfter = Create("dick_final");
    EXPECT_EQ(typeid(*pBefore), typeid(CDick));
    EXPECT_EQ(typeid(*pAfter), typeid(CDickAfterFinal));
    EXPECT_EQ(pAfter->kind, EEntityKind::Zombie);
}

// The starting values a class holds after creation; unset columns are not checked.
struct StartCase
{
    const char* typeName;
    // An optional tells "not checked" apart from a real 0: a heightOffset of 0.0f holds a value
    // and is compared.
    std::optional<float> health, maxHealth, moveSpeed, turnSpeed, radius, heightOffset;
    // The same goes for false, which is a value to check and not a gap. The last three columns but
    // one, meleeTarget and cameraObstacle among them, exist on dynamic-collision entities.
    std::optional<bool> castsShadow, castsStaticShadow, meleeTarget, cameraObstacle, noCollision;
};

TEST_F(EntityFactoryTest, EachClassStartsWithItsOwnValues)
{
    // Designated initialisers must follow the order in which StartCase declares its fields, so a
    // new column has to go in the same place in the rows that use it. Note "exteriorwindow", which
    // starts at 20 of 100 health, while the other rows that give both values start full.
    const StartCase cases[] = {
        {.typeName = "floorsign", .radius = 5.0f, .heightOffset = 0.0f, .castsShadow = false},
        {.typeName = "firezone", .castsShadow = false, .castsStaticShadow = false},
        {.typeName = "dick_zombie", .health = 200.0f, .maxHealth = 200.0f},
        {.typeName = "brad_zombie", .moveSpeed = 80.0f, .turnSpeed = 20.0f, .radius = 12.0f},
        {.typeName = "whiskytable",
         .health = 10.0f,
         .maxHealth = 10.0f,
         .heightOffset = 0.0f,
         .castsShadow = false,
         .castsStaticShadow = true,
         .meleeTarget = true},
        {.typeName = "desk1",
         .health = 40.0f,
         .maxHealth = 40.0f,
         .heightOffset = 0.0f,
         .castsShadow = false,
         .castsStaticShadow = true,
         .meleeTarget = true},
        {.typeName = "sofa",
         .health = 40.0f,
         .maxHealth = 40.0f,
         .heightOffset = 0.0f,
         .castsShadow = false,
         .castsStaticShadow = true,
         .meleeTarget = true},
        {.typeName = "roofaac",
         .castsShadow = false,
         .castsStaticShadow = true,
         .cameraObstacle = true},
        {.typeName = "corner_ext", .castsShadow = false, .castsStaticShadow = true},
        {.typeName = "sodamachine1",
         .health = 100.0f,
         .maxHealth = 100.0f,
         .heightOffset = 0.0f,
         .meleeTarget = true,
         .cameraObstacle = true},
        {.typeName = "coffeemachine",
         .health = 100.0f,
         .maxHealth = 100.0f,
         .heightOffset = 0.0f,
         .meleeTarget = true,
         .cameraObstacle = true},
        {.typeName = "kvo", .castsShadow = false, .castsStaticShadow = false},
        {.typeName = "exteriorwindow", .health = 20.0f, .maxHealth = 100.0f},
        {.typeName = "roofwall",
         .castsShadow = false,
         .castsStaticShadow = true,
         .cameraObstacle = true},
        {.typeName = "wallbig",
         .castsShadow = false,
         .castsStaticShadow = true,
         .cameraObstacle = true},
        {.typeName = "toilet", .castsShadow = false, .castsStaticShadow = true},
        {.typeName = "floor", .castsShadow = false, .castsStaticShadow = false},
        {.typeName = "stairs1", .castsShadow = false, .castsStaticShadow = true},
        {.typeName = "brad_final", .moveSpeed = 80.0f, .turnSpeed = 20.0f, .radius = 5.0f},
        {.typeName = "plant2",
         .health = 20.0f,
         .maxHealth = 20.0f,
         .heightOffset = 0.0f,
         .castsShadow = false,
         .castsStaticShadow = true,
         .meleeTarget = true},
        {.typeName = "picture1",
         .radius = 5.0f,
         .heightOffset = 0.0f,
         .castsShadow = false,
         .noCollision = true},
        {.typeName = "pawn_final",
         .health = 50.0f,
         .maxHealth = 50.0f,
         .moveSpeed = 70.0f,
         .turnSpeed = 6.0f,
         .radius = 5.0f},
        {.typeName = "zombie_final",
         .health = 50.0f,
         .maxHealth = 50.0f,
         .moveSpeed = 30.0f,
         .radius = 5.0f},
    };
    for (const StartCase& c : cases)
    {
        SCOPED_TRACE(c.typeName);
        CBaseEntity* pEntity = Create(c.typeName);
        ASSERT_NE(pEntity, nullptr);
        // The condition asks whether the optional holds a value, not whether that value is
        // non-zero. The dereference is valid only behind this test.
        if (c.health)
        {
            EXPECT_FLOAT_EQ(pEntity->health, *c.health);
        }
        if (c.maxHealth)
        {
            EXPECT_FLOAT_EQ(pEntity->maxHealth, *c.maxHealth);
        }
        if (c.moveSpeed)
        {
            EXPECT_FLOAT_EQ(pEntity->moveSpeed, *c.moveSpeed);
        }
        if (c.turnSpeed)
        {
            EXPECT_FLOAT_EQ(pEntity->turnSpeed, *c.turnSpeed);
        }
        if (c.radius)
        {
            EXPECT_FLOAT_EQ(pEntity->radius, *c.radius);
        }
        if (c.heightOffset)
        {
            EXPECT_FLOAT_EQ(pEntity->heightOffset, *c.heightOffset);
        }
        if (c.castsShadow)
        {
            EXPECT_EQ(pEntity->castsShadow, *c.castsShadow);
        }
        if (c.castsStaticShadow)
        {
            EXPECT_EQ(pEntity->castsStaticShadow, *c.castsStaticShadow);
        }
        if (c.noCollision)
        {
            EXPECT_EQ(pEntity->noCollision, *c.noCollision);
        }
        // Null for an entity that is not a dynamic-collision one. The two checks below test the
        // pointer first, so a wrong class shows up as a failed expectation and not as a crash.
        auto* pCollision = dynamic_cast<CDynamicCollisionEntity*>(pEntity);
        if (c.meleeTarget)
        {
            EXPECT_TRUE(pCollision && pCollision->meleeTarget == *c.meleeTarget);
        }
        if (c.cameraObstacle)
        {
            EXPECT_TRUE(pCollision && pCollision->cameraObstacle == *c.cameraObstacle);
        }
    }
}

TEST_F(EntityFactoryTest, TheClassesOwnStartingFields)
{
    // The static casts in this test check nothing at run time. They rely on the names making the
    // classes listed in the class table, so a changed mapping must be carried over here too.
    EXPECT_FALSE(static_cast<CEmergencySwitch*>(Create("emergencyswitch"))->switchedOn);
    auto* pZone = static_cast<CFireZone*>(Create("firezone"));
    // Its set-up makes the trigger, and the first update lights it (no sound device here).
    EXPECT_NE(pZone->trigger, nullptr);
    EXPECT_TRUE(pZone->IsLit());
    EXPECT_EQ(pZone->loopSource, -1);
    EXPECT_EQ(static_cast<CWhiskyTable*>(Create("whiskytable"))->bottles, 4);
    auto* pTable = static_cast<CTable*>(Create("desk2"));
    EXPECT_FALSE(pTable->broken);
    EXPECT_FALSE(static_cast<CSofa*>(Create("sofa"))->broken);
    auto* pWindow = static_cast<CExteriorWindow*>(Create("exteriorwindow"));
    EXPECT_TRUE(pWindow->glassIntact);
    // Intact glass has no polygons yet.
    EXPECT_EQ(pWindow->glassPolygons.GetCount(), 0);
    EXPECT_TRUE(static_cast<CPicture*>(Create("picture3"))->hanging);
    auto* pStairs = static_cast<CStairs*>(Create("stairs2"));
    // A middle stairs makes both of its boxes.
    EXPECT_NE(pStairs->upTrigger, nullptr);
    EXPECT_NE(pStairs->downTrigger, nullptr);
    EXPECT_FALSE(pStairs->roofStairs);
    // The exterior flag is set by the wall's own set-up from its type name.
    EXPECT_TRUE(static_cast<CWall*>(Create("exteriorwall"))->exteriorPiece);
    // The counterpart to the line above: both names make a CWall, so the flag has to come from the
    // name and not from the class.
    EXPECT_FALSE(static_cast<CWall*>(Create("wallbig"))->exteriorPiece);
}

// The height above the requested point is 0.30 plus 0.01 times the puddle's number modulo 21.
// Puddle 20 is the highest at 0.50, puddle 21 is back at 0.30 and puddle 22 is at 0.31.
TEST_F(EntityFactoryTest, WhiskyPuddlesRiseBySteps21HeightsThenStartAgain)
{
    const CVector3D at(10.0f, 2.0f, -4.0f);
    std::vector<float> heights;
    for (int i = 0; i < 23; ++i)
        heights.push_back(Create("whiskysplat", at)->position.y - at.y);
    // Subtracting at.y from a float near 2 leaves a small rounding error, hence the tolerance. At
    // 1e-5 it is still a thousand times finer than one step.
    EXPECT_NEAR(heights[0], 0.30f, 1e-5f);
    EXPECT_NEAR(heights[1], 0.31f, 1e-5f);
    EXPECT_NEAR(heights[2], 0.32f, 1e-5f);
    EXPECT_NEAR(heights[20], 0.50f, 1e-5f);
    EXPECT_NEAR(heights[21], 0.30f, 1e-5f);
    EXPECT_NEAR(heights[22], 0.31f, 1e-5f);
    // Any other type name is placed where it was asked for, and does not move the cycle.
    EXPECT_FLOAT_EQ(Create("whiskytable", at)->position.y, at.y);
    // This is puddle 23, and 23 modulo 21 is 2, which gives 0.32. Had the table in between taken a
    // step, it would be 0.33.
    EXPECT_NEAR(Create("whiskysplat", at)->position.y - at.y, 0.32f, 1e-5f);
}

TEST_F(EntityFactoryTest, ThePosterHasNoOutline)
{
    CBaseEntity* pPoster = Create("poster");
    ASSERT_NE(pPoster->model, nullptr);
    EXPECT_FLOAT_EQ(static_cast<CRecordingModel*>(pPoster->model)->outlineWidth, 0.0f);
    // A longer name that begins with "poster" keeps its model's outline untouched, so the match is
    // not on the prefix. The -1 shows that no width was set at all.
    CBaseEntity* pOther = Create("posterbig");
    ASSERT_NE(pOther->model, nullptr);
    EXPECT_FLOAT_EQ(static_cast<CRecordingModel*>(pOther->model)->outlineWidth, -1.0f);
}

// The floor is set before the entity's set-up runs: one made for a floor that is not current
// leaves the scene there, one made for the current floor stays in it.
TEST_F(EntityFactoryTest, ANullFloorIsTheCurrentFloorAndTheSetUpSeesTheFloor)
{
    // This floor is local and dies before TearDown runs, so the entity made for it has to be gone
    // by the end of the test.
    CScenario other;
    CBaseEntity* pHere = Create("chair1");
    CBaseEntity* pThere = Create("chair1", CVector3D(), &other);
    EXPECT_EQ(pHere->floor, &floor);
    EXPECT_EQ(pThere->floor, &other);
    // Exactly one removal means that the chair on the current floor kept its model in the scene.
    // It must be an assertion, since the next line indexes the vector.
    ASSERT_EQ(device.removedModels.size(), 1u);
    EXPECT_EQ(device.removedModels[0], pThere->model);
    // TearDown picks out entities of the fixture's floor and would pass this one by. It leaves the
    // pending list before the delete, so the list never holds a dead pointer.
    world->pendingEntities.RemoveFirst(pThere);
    delete pThere;
}

} // namespace
