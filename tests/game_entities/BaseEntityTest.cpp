// The entity base: health, lifetime, sounds, kill and restore, spawn state, the rendered pose,
// use suspension, fire, shake and attachment, on the fake device with fake models.
#include "entities/BaseEntity.h"

#include "V7R/RenderValues.h"
#include "FakeRenderDevice.h"
#include "TestReset.h"
#include "V7R/IModel.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/Timer.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
class BaseEntityTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SeedTestRandom();
        device.makeModels = true;
        world = CGameWorld::GetInstance();
        world->renderDevice = &device;
        floor = new CScenario();
        world->scenariosByName.Add("floor0.ssd", floor); // the world deletes it
        world->currentScenario = floor;
        CTimer::GetInstance().m_fDelta = 0.05f;
    }
    void TearDown() override
    {
        world->player = nullptr;
        ResetGameSingletons();
        CTimer::GetInstance().m_fDelta = 1.0f;
    }

    // A registered entity with a fake model of that type.
    CBaseEntity* Make(const char* pszName, const char* pszType = "crate")
    {
        CBaseEntity* pEntity = new CBaseEntity();
        pEntity->device = &device;
        pEntity->name = pszName;
        world->AddEntity(pEntity);
        pEntity->Init(pszType);
        NextFrame();
        return pEntity;
    }
    void NextFrame()
    {
        world->FlushDeletedEntities();
        world->RegisterPendingEntities();
    }
    CFakeModel* ModelOf(CBaseEntity* pEntity) { return static_cast<CFakeModel*>(pEntity->model); }

    CFakeRenderDevice device;
    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
};

void ExpectNear(const CVector3D& actual, const CVector3D& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST_F(BaseEntityTest, InitMakesTheModelOfItsTypeOnTheCurrentFloor)
{
    CBaseEntity* pEntity = Make("c1", "chair1");
    ASSERT_NE(ModelOf(pEntity), nullptr);
    EXPECT_EQ(ModelOf(pEntity)->file, "models/chair1/chair1.cds");
    EXPECT_EQ(ModelOf(pEntity)->prepareCount, 1);
    EXPECT_EQ(pEntity->floor, floor);
    EXPECT_STREQ(pEntity->typeName.GetText(), "chair1");
    // Without a model the entity goes on all the same.
    device.makeModels = false;
    CBaseEntity* pBare = Make("c2", "missing");
    EXPECT_EQ(pBare->model, nullptr);
    pBare->Update(0.1f);
    pBare->SetPositionNow(CVector3D(1, 2, 3));
    pBare->Kill();
}

// The edge cases of the entity base, one per row.
TEST_F(BaseEntityTest, EdgeCases)
{
    // SetHealth (-5) stores 0.
    CBaseEntity* pHealth = Make("health");
    pHealth->SetHealth(-5.0f);
    EXPECT_EQ(pHealth->health, 0.0f);
    EXPECT_FALSE(pHealth->IsAlive());

    // A lifetime of 0 kills at the next update; a second countdown is refused.
    CBaseEntity* pShort = Make("short");
    pShort->SetLifetime(0.0f);
    pShort->SetLifetime(5.0f);
    EXPECT_EQ(pShort->lifetime, 0.0f);
    EXPECT_TRUE(pShort->IsKilledOrExpiring());
    pShort->Update(0.016f);
    EXPECT_TRUE(pShort->killed);
    EXPECT_TRUE(world->deleteQueue.Contains(pShort));
    NextFrame();
    EXPECT_EQ(world->FindEntity("short", true), nullptr);

    // Sounds: first == count plays the name itself; at 2000 units nothing; variants numbered.
    CBaseEntity* pNoisy = Make("noisy");
    pNoisy->position = CVector3D(0, 0, 0);
    CKvoString played;
    float gain = 0.0f;
    EXPECT_TRUE(pNoisy->ChooseSound("slip", 2, 2, CVector3D(1000, 0, 0), played, gain));
    EXPECT_STREQ(played.GetText(), "slip");
    EXPECT_FLOAT_EQ(gain, 0.75f);
    EXPECT_FALSE(pNoisy->ChooseSound("slip", 2, 2, CVector3D(2000, 0, 0), played, gain));
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(pNoisy->ChooseSound("step", 1, 3, CVector3D(0, 0, 0), played, gain));
        const std::string name = played.GetText();
        EXPECT_TRUE(name == "step01" || name == "step02" || name == "step03") << name;
    }
    EXPECT_TRUE(pNoisy->ChooseSound("step", 1, 0, CVector3D(0, 0, 0), played, gain));
    EXPECT_STREQ(played.GetText(), "step");

    // A floor-file entity killed in play is hidden, then restored at its saved pose and health.
    CBaseEntity* pDesk = Make("desk", "desk2");
    pDesk->fromFloorFile = true;
    pDesk->maxHealth = 80.0f;
    pDesk->SetPositionNow(CVector3D(10, 0, 20));
    pDesk->SetRotationNow(CVector3D(0, 1.5f, 0));
    pDesk->Update(0.0f); // saves the spawn state
    pDesk->SetPositionNow(CVector3D(50, 0, 50));
    pDesk->SetHealth(0.0f);
    pDesk->Kill();
    pDesk->Kill(); // twice: nothing more
    EXPECT_TRUE(pDesk->hidden);
    EXPECT_FALSE(ModelOf(pDesk)->inScene);
    EXPECT_FALSE(world->deleteQueue.Contains(pDesk));
    NextFrame();
    EXPECT_EQ(world->FindEntity("desk", true), pDesk);
    pDesk->RestoreSpawnState();
    EXPECT_FALSE(pDesk->hidden);
    EXPECT_FALSE(pDesk->killed);
    EXPECT_EQ(pDesk->health, 80.0f);
    ExpectNear(pDesk->position, CVector3D(10, 0, 20));
    ExpectNear(pDesk->rotation, CVector3D(0, 1.5f, 0));
    EXPECT_TRUE(ModelOf(pDesk)->inScene);

    // A facing-driven entity without a facing saves nothing and tries again next update.
    CBaseEntity* pTurner = Make("turner");
    pTurner->rotationMode = 0;
    pTurner->SaveSpawnState();
    EXPECT_FALSE(pTurner->spawnSaved);
    pTurner->facing = CVector3D(1, 0, 0);
    pTurner->position = CVector3D(3, 0, 4);
    pTurner->Update(0.0f);
    EXPECT_TRUE(pTurner->spawnSaved);
    ExpectNear(pTurner->spawnFacing, CVector3D(1, 0, 0));
    ExpectNear(pTurner->spawnPosition, CVector3D(3, 0, 4));

    // Rotation mode 1: the rendered facing jumps to the facing in one update.
    CBaseEntity* pSnap = Make("snap");
    pSnap->rotationMode = 1;
    pSnap->renderedFacing = CVector3D(0, 0, 1);
    pSnap->SetDirection(CVector3D(-2, 0, 0));
    pSnap->Update(0.016f);
    ExpectNear(pSnap->renderedFacing, CVector3D(-1, 0, 0));
    EXPECT_NEAR(pSnap->rotation.y, std::atan2(-1.0f, 0.0f), 1e-6f);
    EXPECT_NEAR(ModelOf(pSnap)->rotation.y, pSnap->rotation.y, 1e-6f);
}

TEST_F(BaseEntityTest, ARunOutUseSuspensionMakesTheObjectUsableOnceAndThenHolds)
{
    CBaseEntity* pBottle = Make("bottle");
    pBottle->SetUsable(true);
    pBottle->SuspendUse(0.5f);
    EXPECT_FALSE(pBottle->usable);
    EXPECT_EQ(world->usableByName.Find("bottle"), nullptr);
    pBottle->Update(0.3f);
    EXPECT_FALSE(pBottle->usable);
    pBottle->Update(0.3f);
    EXPECT_TRUE(pBottle->usable);
    EXPECT_NE(world->usableByName.Find("bottle"), nullptr);
    EXPECT_EQ(pBottle->useSuspension, -1.0f);
    pBottle->SetUsable(false);
    pBottle->Update(0.3f);
    pBottle->Update(0.3f);
    EXPECT_FALSE(pBottle->usable);
    EXPECT_EQ(world->usableByName.Find("bottle"), nullptr);
}

// How the rendered pose follows the logical one, per rotation mode (the frame delta is 0.05).
TEST_F(BaseEntityTest, TheRenderedPoseFollowsByMode)
{
    CBaseEntity* pEntity = Make("pose");
    // Position: a step of positionSpeed x delta toward the logical position.
    pEntity->position = CVector3D(10, 0, 0);
    pEntity->Update(0.05f);
    ExpectNear(pEntity->renderedPosition, CVector3D(5, 0, 0));
    ExpectNear(ModelOf(pEntity)->position, CVector3D(5, 0, 0));
    pEntity->renderedPositionSnaps = 1;
    pEntity->Update(0.05f);
    ExpectNear(pEntity->renderedPosition, CVector3D(10, 0, 0));

    // Mode 2 interpolates the angles at turnSpeed x delta; mode 3 sets them at once.
    pEntity->rotation = CVector3D(0, 1, 0);
    pEntity->Update(0.05f);
    EXPECT_NEAR(pEntity->renderedRotation.y, 0.5f, 1e-6f);
    pEntity->rotationMode = 3;
    pEntity->Update(0.05f);
    EXPECT_NEAR(pEntity->renderedRotation.y, 1.0f, 1e-6f);

    // Mode 0 turns the rendered facing through the half-way direction; opposite facings turn
    // by a right angle first.
    pEntity->rotationMode = 0;
    pEntity->renderedFacing = CVector3D(0, 0, 1);
    pEntity->facing = CVector3D(0, 0, -1);
    pEntity->turnSpeed = 20.0f; // a full step
    pEntity->Update(0.05f);
    ExpectNear(pEntity->renderedFacing, CVector3D(1, 0, 0));
    EXPECT_NEAR(pEntity->rotation.y, std::atan2(0.0f, -1.0f), 1e-6f);
    EXPECT_NEAR(pEntity->renderedRotation.y, std::atan2(1.0f, 0.0f), 1e-6f);
}

TEST_F(BaseEntityTest, FireShakeAndHighlight)
{
    CBaseEntity* pEntity = Make("torch");
    pEntity->SetOnFire(true, 2.0f);
    pEntity->SetOnFire(true, 9.0f); // already burning
    ASSERT_EQ(device.fxManager.created.size(), 1u);
    EXPECT_EQ(device.fxManager.created[0].type, EFFECT_BURNING);
    ExpectNear(device.fxManager.created[0].position, CVector3D(0, 8, 0));
    EXPECT_EQ(device.fxManager.created[0].model, pEntity->model);
    EXPECT_EQ(pEntity->burnLevel, 2.0f);
    pEntity->Update(1.0f);
    EXPECT_FLOAT_EQ(pEntity->burnLevel, 5.0f);
    EXPECT_FLOAT_EQ(ModelOf(pEntity)->burningFactor, 0.5f);
    pEntity->SetOnFire(false, 0.0f);
    EXPECT_EQ(device.fxManager.killed, (std::vector<int>{0}));
    EXPECT_EQ(pEntity->fireEffect, -1);
    EXPECT_EQ(pEntity->burnLevel, 0.0f);

    // The camera shake is taken only while the model is in view, and not over a longer one.
    CGameCamera* pCamera = CGameCamera::GetInstance();
    ModelOf(pEntity)->inFrustum = false;
    pEntity->ShakeCamera(3.0f, 1.0f);
    EXPECT_EQ(pCamera->shakeTime, 0.0f);
    ModelOf(pEntity)->inFrustum = true;
    pEntity->ShakeCamera(3.0f, 1.0f);
    pEntity->ShakeCamera(9.0f, 0.5f); // 1 s left is more than 0.5: kept
    EXPECT_EQ(pCamera->shakeAmplitude, 3.0f);
    pEntity->ShakeCamera(5.0f, 0.0f); // 0 s always replaces
    EXPECT_EQ(pCamera->shakeAmplitude, 5.0f);

    // The model shake stays within the amplitude and ends with its time.
    pEntity->renderedPositionSnaps = 1;
    pEntity->SetPositionNow(CVector3D(0, 0, 0));
    pEntity->shakeTime = 0.2f;
    pEntity->shakeAmplitude = 2.0f;
    pEntity->Update(0.1f);
    const CVector3D shaken = ModelOf(pEntity)->position;
    EXPECT_LE(std::fabs(shaken.x), 2.0f);
    EXPECT_LE(std::fabs(shaken.z), 2.0f);
    pEntity->Update(0.1f);
    EXPECT_EQ(pEntity->shakeTime, 0.0f);
    ExpectNear(ModelOf(pEntity)->position, CVector3D(0, 0, 0));

    // The use highlight pulses while the player targets the object, from the story state it
    // starts in, and fades once he looks away.
    CPlayer player;
    CGameWorld::GetInstance()->player = &player;
    pEntity->usable = true;
    player.useTargetName = pEntity->name;
    CGameStateManager::GetInstance()->m_state = STORY_STATE_OUTBREAK - 1;
    pEntity->UpdateHighlight(0.1f);
    EXPECT_EQ(ModelOf(pEntity)->extraBrightness, 0.0f);
    CGameStateManager::GetInstance()->m_state = STORY_STATE_OUTBREAK;
    pEntity->UpdateHighlight(0.1f);
    EXPECT_FLOAT_EQ(ModelOf(pEntity)->extraBrightness, std::sin(0.8f) * 1.5f);
    player.useTargetName = "";
    pEntity->UpdateHighlight(0.1f);
    EXPECT_FLOAT_EQ(ModelOf(pEntity)->extraBrightness, 0.8f - 0.4f);
    CGameWorld::GetInstance()->player = nullptr;
    CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
}

TEST_F(BaseEntityTest, ARiderKeepsItsOffsetInTheCarriersFrameAndDropsOffWithoutOne)
{
    CBaseEntity* pCart = Make("cart");
    pCart->kind = EEntityKind::DynamicCollision;
    pCart->renderedPositionSnaps = 1;
    pCart->rotationMode = 3;
    pCart->SetPositionNow(CVector3D(100, 0, 0));
    pCart->SetRotationNow(CVector3D(0, 0, 0));
    CBaseEntity* pWall = Make("wall");
    pWall->kind = EEntityKind::Wall;
    CBaseEntity* pCup = Make("cup");
    pCup->SetPositionNow(CVector3D(100, 5, 10));

    pCup->AttachTo("wall"); // not a dynamic-collision entity
    EXPECT_EQ(pCup->attachName.GetLength(), 0);
    pCup->AttachTo("cart");
    EXPECT_STREQ(pCup->attachName.GetText(), "cart");
    ExpectNear(pCup->attachOffsetPosition, CVector3D(0, 5, 10));

    // The cart turns a quarter: the cup goes round with it.
    const float quarter = 1.5707964f;
    pCart->SetRotationNow(CVector3D(0, quarter, 0));
    pCup->Update(0.05f);
    ExpectNear(pCup->position, CVector3D(110, 5, 0), 1e-4f);
    EXPECT_NEAR(pCup->rotation.y, quarter, 1e-6f);

    pCup->AttachTo("nobody");
    EXPECT_EQ(pCup->attachName.GetLength(), 0);
    ExpectNear(pCup->attachOffsetPosition, CVector3D(0, 0, 0));
}

TEST_F(BaseEntityTest, TheUseHighlightPulsesOnlyForThePlayersTarget)
{
    CPlayer player;
    player.name = "orrin";
    world->player = &player;
    CBaseEntity* pCan = Make("can");
    pCan->SetUsable(true);
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    pStory->m_state = 4;
    player.useTargetName = "can";
    pCan->UpdateHighlight(0.1f);
    EXPECT_EQ(pCan->highlightPhase, 0.0f); // before story state 5
    pStory->m_state = 5;
    pCan->UpdateHighlight(0.1f);
    EXPECT_FLOAT_EQ(pCan->highlightPhase, 0.8f);
    EXPECT_FLOAT_EQ(ModelOf(pCan)->extraBrightness, std::sin(0.8f) * 1.5f);
    player.useTargetName = "other";
    pCan->UpdateHighlight(0.1f);
    EXPECT_FLOAT_EQ(pCan->highlightPhase, 0.4f);
    EXPECT_FLOAT_EQ(ModelOf(pCan)->extraBrightness, 0.4f);
}

TEST(BaseEntitySerial, SerialsFollowTheOrderOfCreation)
{
    CBaseEntity first;
    auto second = std::make_unique<CBaseEntity>();
    CBaseEntity third;
    EXPECT_LT(first.serial, second->serial);
    EXPECT_LT(second->serial, third.serial);
    const uint32_t gone = second->serial;
    second.reset();
    CBaseEntity fourth;
    EXPECT_GT(fourth.serial, gone); // never handed out again
}
