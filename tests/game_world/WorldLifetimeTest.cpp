// The world before and after Init on a 4:3 fake screen without an options file: its modes,
// materials, volumes, the game-over and title pictures, and what its destructor gives back,
// entities not yet registered on their floor included.
#include "world/GameWorld.h"

#include "FakeRenderDevice.h"
#include "TempFolder.h"
#include "TestReset.h"
#include "app/GameModeBase.h"
#include "gui/GUIButton.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundManager.h"
#include "entities/BaseEntity.h"
#include "platform/Platform.h"
#include "story/TimeLineManager.h"
#include "floor/Scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
void IgnoreExit(int) {}

class WorldLifetimeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Sys_SetProcessExit(&IgnoreExit);
        device.screenWidth = 800;
        device.screenHeight = 600;
    }
    void TearDown() override
    {
        ResetGameSingletons();
        Sys_SetProcessExit(nullptr);
    }

    CTempSaveFolder saveFolder; // holds no "options.cvk"
    CFakeRenderDevice device;
};

void ExpectRect(const CGUIButton* pButton, float x, float y, float w, float h)
{
    ASSERT_NE(pButton, nullptr);
    EXPECT_FLOAT_EQ(pButton->m_vPosition.x, x);
    EXPECT_FLOAT_EQ(pButton->m_vPosition.z, y);
    EXPECT_FLOAT_EQ(pButton->m_vSize.x, w);
    EXPECT_FLOAT_EQ(pButton->m_vSize.z, h);
}
} // namespace

TEST_F(WorldLifetimeTest, BeforeInitTheWorldHasNoDeviceFloorsOrPlayer)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    EXPECT_EQ(pWorld->renderDevice, nullptr);
    EXPECT_EQ(pWorld->currentScenario, nullptr);
    EXPECT_EQ(pWorld->scenariosByName.GetCount(), 0u);
    EXPECT_EQ(pWorld->player, nullptr);
    EXPECT_EQ(pWorld->currentMode, nullptr);
    EXPECT_EQ(pWorld->FindEntity("anything", true), nullptr);
    EXPECT_EQ(pWorld->gameOverDuration, -1.0f);
    EXPECT_EQ(pWorld->timeScale, 1.0f);
    for (int id : pWorld->materialIds)
        EXPECT_EQ(id, -1);
    // The hashes have the prime bucket counts of their asked sizes.
    EXPECT_EQ(pWorld->entitiesByName.GetBucketCount(), 2503u);
    EXPECT_EQ(pWorld->zombiesByName.GetBucketCount(), 503u);
    EXPECT_EQ(pWorld->flaggedByName.GetBucketCount(), 1009u);
    EXPECT_EQ(pWorld->scenariosByName.GetBucketCount(), 7u);
}

TEST_F(WorldLifetimeTest, InitMakesTheModesMaterialsVolumesAndPictures)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->Init(&device);

    std::vector<std::string> modes;
    for (auto* pNode = pWorld->gameModes.GetHead(); pNode; pNode = pNode->next)
        modes.push_back(pNode->value->GetName().GetText());
    EXPECT_EQ(modes, (std::vector<std::string>{"INGAME", "INTROTITLE", "INGAMEMENU", "OPTIONSMENU",
                                               "GAMEPLAYOPTIONSMENU", "GRAPHICSOPTIONSMENU",
                                               "SOUNDOPTIONSMENU", "CONFIRMRESTARTCHECKPOINT",
                                               "CONFIRMSTARTNEWGAME", "CONFIRMEXITGAME", "CREDITS",
                                               "VIEWCONTROLS", "CONFIGPAD"}));
    EXPECT_EQ(pWorld->currentMode, nullptr);

    EXPECT_EQ(
        device.materials,
        (std::vector<std::string>{
            "furniture1 textures/common/furniture1.bmp 31",
            "furniture2 textures/common/furniture2.bmp 31",
            "furniture3 textures/common/furniture3.bmp 31", "floors textures/common/floors.bmp 30",
            "floors2 textures/common/floors2.bmp 30",
            "furniture1NS textures/common/furniture1.bmp 30",
            "furniture3NS textures/common/furniture3.bmp 30",
            "zombiedick textures/common/dickzombie.bmp 31", "walls textures/common/walls.bmp 31",
            "floor1S textures/common/floors.bmp 31", "floor2S textures/common/floors2.bmp 31",
            "agentmaterial textures/common/agent.bmp 31",
            "server2material textures/common/server2.bmp 31",
            "detonatormaterial textures/common/duvidiroride.bmp 31"}));
    for (int i = 0; i < CGameWorld::MATERIAL_COUNT; ++i)
        EXPECT_EQ(pWorld->materialIds[i], i); // the fake hands out ids in request order

    // Without an options file: sound 10 and music 8 of 10.
    EXPECT_FLOAT_EQ(CSoundManager::GetInstance()->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(CMusicPlayer::GetInstance()->m_fVolume, 0.8f);

    // On 4:3 the fail picture is 0.6 x 0.45 and centred; the title card 0.9375 x 1.25.
    ExpectRect(pWorld->failPicture, 0.2f, 0.275f, 0.6f, 0.45f);
    EXPECT_FALSE(pWorld->failPicture->m_bVisible);
    EXPECT_EQ(pWorld->failPicture->m_fAlpha, 0.0f);
    ExpectRect(pWorld->titleCard, 0.03125f, -0.125f, 0.9375f, 1.25f);
    EXPECT_FALSE(pWorld->titleCard->m_bVisible);
    ExpectRect(pWorld->blackScreen, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(pWorld->blackScreen->m_fAlphaTarget, 1.0f);
    ExpectRect(pWorld->hintBackground, 0.0f, 0.2f, 1.0f, 0.0f);
    for (CGUIButton* pIcon : pWorld->buttonIcons)
    {
        ExpectRect(pIcon, 1.0f, 1.0f, 0.0f, 0.0f);
        EXPECT_FALSE(pIcon->m_bVisible);
    }
    EXPECT_EQ(CTimeLineManager::GetInstance()->GetCount(), 48);
}

TEST_F(WorldLifetimeTest, TheDestructorGivesBackEveryPictureItMade)
{
    CGameWorld::GetInstance()->Init(&device);
    ASSERT_FALSE(device.sprites.empty());
    // The mode screens make their own pictures; only the world's are looked at here.
    std::vector<std::string> worldTextures = {
        "Textures/text_bkg.tga",       "textures/scorer/fail.tga",
        "textures/scorer/title.tga",   "textures/scorer/black.bmp",
        "Textures/scorer/buttonA.tga", "Textures/scorer/shiftctrl.tga"};
    auto countOf = [&](const std::string& texture)
    {
        int n = 0;
        for (const auto& pSprite : device.sprites)
            n += pSprite->texture == texture; // a deleted sprite leaves the device's list
        return n;
    };
    for (const std::string& texture : worldTextures)
        EXPECT_GT(countOf(texture), 0) << texture;
    CGameWorld::DestroyInstance();
    for (const std::string& texture : worldTextures)
        EXPECT_EQ(countOf(texture), 0) << texture;
}

TEST_F(WorldLifetimeTest, TheDestructorFreesEntitiesMadeForAFloorThatNeverRegisteredThem)
{
    // Counts its own deletions; the world must free it once, whichever list still holds it.
    struct CCounted : CBaseEntity
    {
        explicit CCounted(int* pDeletes) : m_pDeletes(pDeletes) {}
        ~CCounted() override { ++*m_pDeletes; }
        int* m_pDeletes;
    };
    int unregistered = 0, registered = 0, floorless = 0;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    auto* pFloor = new CScenario(); // the world deletes it
    pWorld->scenariosByName.Add("floor3.ssd", pFloor);
    auto make = [&](const char* name, int* pDeletes, CScenario* pOn)
    {
        auto* pEntity = new CCounted(pDeletes);
        pEntity->name = name;
        pEntity->floor = pOn;
        pWorld->AddEntity(pEntity);
        return pEntity;
    };
    make("settled", &registered, pFloor);
    pWorld->RegisterPendingEntities();     // on its floor's lists now
    make("loaded", &unregistered, pFloor); // as a floor file makes them, before any frame
    make("loose", &floorless, nullptr);
    CGameWorld::DestroyInstance();
    EXPECT_EQ(unregistered, 1);
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(floorless, 1);
}
