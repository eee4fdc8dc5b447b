/*
 * The zombie's construction, set-up with its controller and random look, its activation on a
 * floor, and the look it takes over from the worker it used to be.
 */
#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"

#include "V7R/IModel.h"
#include "ai/zombies/AIZombie.h"
#include "entities/ActionController.h"
#include "entities/AttachableMeshes.h"
#include "entities/CharacterText.h"
#include "entities/EntityKind.h"
#include "entities/SyncedAction.h"
#include "gui/GUIButton.h"
#include "shared/Random.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <cstring>

namespace
{
constexpr int LOOK_VARIANTS = 4;
constexpr int WALK_VARIANTS = 2;
constexpr float PERMANENT = -1.0f;
// Dickhead waits on this floor until he is found.
constexpr int DICKHEAD_FLOOR = 6;

// The items that can stay stuck in a zombie's body, in the furniture material; the bin over
// its head is in the objects' one.
constexpr const char* LODGED_FURNITURE_MESHES[] = {
    "chair1",          "chair2",         "chair3",       "desk1_plank",    "desk1_leg",
    "desk1_piece",     "desk2_plank",    "desk2_piece",  "desk3_piece",    "desk3_plank",
    "desk3_plank2",    "desk7_leg",      "desk7_piece",  "desk7_plank",    "desk8_leg",
    "chair1_leg",      "chair1_piece",   "chair3_leg",   "chair1_cushion", "chair2_cushion",
    "chair2_cushion2", "chair3_cushion", "sofa_cushion", "chair3_piece"};
constexpr const char* WASTE_BIN_MESH = "wastebin";

} // namespace

int32_t CZombie::lightImpact = 1;
int32_t CZombie::heavyImpact = 3;

CZombie::CZombie()
{
    SetStartValues(EEntityKind::Zombie, START_HEALTH, MOVE_SPEED, RADIUS);
    walkVariant = KvoRand() % WALK_VARIANTS + 1;
}

void CZombie::Init(const char* pszTypeName)
{
    // The worker's and the character's own set-ups are not run: a zombie has its own.
    InitBody(pszTypeName);
    female = pszTypeName && std::strstr(pszTypeName, "zombie2") != nullptr;
    CreateActions();

    GiveController<CAIZombie>(*this, CTile::ZOMBIE_MASK);

    if (model)
    {
        const CGameWorld* pWorld = CGameWorld::GetInstance();
        for (const char* pszMesh : LODGED_FURNITURE_MESHES)
            model->SetMeshMaterial(pWorld->materialIds[ITEM_FURNITURE], pszMesh, PERMANENT);
        model->SetMeshMaterial(pWorld->materialIds[ITEM_OBJECTS], WASTE_BIN_MESH, PERMANENT);
    }

    // One draw each, in this order.
    SetSkin(KvoRand() % LOOK_VARIANTS);
    SetBody(KvoRand() % LOOK_VARIANTS);
    SetLegs(KvoRand() % LOOK_VARIANTS);
    SetShoes(KvoRand() % LOOK_VARIANTS);
    SetHeldItem(CKvoString(""));
}

void CZombie::Activate()
{
    AddToScene();
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    LeaveTiles();
    delete syncedAction;
    syncedAction = health > 0.0f ? new CSyncedAction(name.GetText()) : nullptr;
    if (!ai)
        return;
    const CGameStateManager* pStory = CGameStateManager::GetInstance();
    const bool bDickheadHiding = pStory->m_state == STORY_STATE_DICKHEAD_ESCAPED &&
                                 !pStory->m_dickheadFound && floor &&
                                 floor->floorIndex == DICKHEAD_FLOOR;
    if (bDickheadHiding || StorySetting(EStorySetting::ZombiesStandIdle))
        ai->SetBehaviour(EBehaviourType::None);
    else if (pStory->m_powerOff)
        ai->SetBehaviour(EBehaviourType::ZombiePowerOff);
    else if (!(actions && actions->IsPlayingLike("work")))
        ai->Wander(GAIT_WALK);
}

void CZombie::PickWalkVariant()
{
    walkVariant = KvoRand() % WALK_VARIANTS + 1;
}

void CZombie::CopyAppearance(CCharacterEntity* pCharacter)
{
    const auto* pPawn = dynamic_cast<const CPawn*>(pCharacter);
    if (!pPawn)
        return;
    SetBody(pPawn->body);
    SetSkin(pPawn->skin);
    SetShoes(pPawn->shoes);
    SetLegs(pPawn->legs);
}

void CZombie::StartEntryPath(const CVector3D& start, const CVector3D& control, const CVector3D& end,
                             float fSpeed)
{
    entryProgress = 0.0f;
    entryActive = true;
    entrySpeed = fSpeed;
    entryStart = start;
    entryControl = control;
    entryEnd = end;
}
