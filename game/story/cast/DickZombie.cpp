/*
 * Mr. Zombie Dick: his own look with glasses, being picked up whenever he is trapped and no
 * sequence plays, nobody pushing him while Orrin warns Dick, the head that pops open when Mr.
 * Dickhead is pulled out, and the death that ends the game.
 */
#include "ai/zombies/AIZombie.h"
#include "ai/zombies/Zombie.h"
#include "story/cast/DickZombie.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/AttachableMeshes.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "gui/GUIButton.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"

#include <initializer_list>
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "floor/Tile.h"

namespace
{
constexpr float PERMANENT = -1.0f;
// Measured on the ground from the player to him, see CanInteract.
constexpr float CARRY_REACH = 30.0f;

constexpr int HEAD_POP_FRAME = 3;
constexpr int HEAD_POP_BURSTS = 4;
constexpr int HEAD_CRUSH_BURSTS = 2;
constexpr int HEAD_BLOOD_TRAILS = 10;
constexpr float HEAD_SHAKE = 6.0f;
constexpr float HEAD_SHAKE_SECONDS = 0.25f;
constexpr float HEAD_WALL_SPLAT_RADIUS = 50.0f;
constexpr int HEAD_WALL_SPLATS = 4;
constexpr int PULL_FALL_FRAMES[] = {40, 55};
constexpr int CARRIED_END_FALL_FRAME = 10;
constexpr int CARRIED_INIT_CLOTHES_FRAME = 5;

// One chain: each part goes on into the next and the last ends in "deathpose3". OnActionFrame
// hangs the bursting head and the falls on the third part, so renaming it silences both.
constexpr STActionRow PULL_ROWS[] = {
    {"pulldickhead", "pulldickhead2", false, 10, 0.0f, true, false, false},
    {"pulldickhead2", "pulldickhead3", false, 10, 0.0f, true, false, false},
    {"pulldickhead3", "deathpose3", false, 10, 0.0f, true, false, false},
};

void HideMeshes(IModel* pModel, std::initializer_list<const char*> meshes)
{
    if (!pModel)
        return;
    for (const char* pszMesh : meshes)
        pModel->SetMeshVisible(pszMesh, false);
}

// The head bursts: blood over it, trails from it, and the camera shakes while he is in view.
void BurstHead(IModel* pModel, const CVector3D& head, int nBursts)
{
    // Used both when the head pops open and when it is crushed; only the number of extra bursts
    // differs, 4 against 2. One burst straight above the head comes on top of these.
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->SpawnEffect(head + CVector3D(0.0f, 5.0f, 0.0f), EFFECT_BLOOD, 1.0f, nullptr, nullptr,
                        nullptr);
    for (int i = 0; i < nBursts; ++i)
        pWorld->SpawnEffect(
            head + RandomVector(CVector3D(-5.0f, 2.5f, -5.0f), CVector3D(5.0f, 5.0f, 5.0f)),
            EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    pWorld->SpawnBloodTrails(head, HEAD_BLOOD_TRAILS);
    CGameCamera* pCamera = CGameCamera::GetInstance();
    // A shake whose time is above 0.25 seconds is left to run, so this short one can't cut it off.
    // A head out of view shakes nothing.
    if (pModel && pModel->IsInFrustum() && pCamera->shakeTime <= HEAD_SHAKE_SECONDS)
    {
        pCamera->shakeAmplitude = HEAD_SHAKE;
        pCamera->shakeTime = HEAD_SHAKE_SECONDS;
    }
}
} // namespace

CDickZombie::CDickZombie()
{
    health = START_HEALTH;
    maxHealth = START_HEALTH;
}

void CDickZombie::Init(const char* pszTypeName)
{
    // The zombie's own set-up is not run: he keeps Dick's look.
    InitBody(pszTypeName);
    CreateActions();
    GiveController<CAIZombie>(*this, CTile::ZOMBIE_MASK);
    if (model)
    {
        // Needs the model that InitBody sets up, hence the order and the null test.
        model->SetMeshMaterial(CGameWorld::GetInstance()->materialIds[ITEM_OBJECTS], "wastebin",
                               PERMANENT);
        model->SetMeshOutlineWidth("glasses", 0.0f);
    }
    SetHeldItem(CKvoString(""));
}

void CDickZombie::CreateActions()
{
    // The base has to run first, since the pull rows are added to the controller it leaves in
    // actions, which is used here without a null test.
    CZombie::CreateActions();
    AddActionRows(*actions, PULL_ROWS);
}

bool CDickZombie::IsPushableBy(CBaseEntity* pEntity)
{
    // The story setting overrules the zombie's usual answer for everyone, whoever pushes.
    if (StorySetting(EStorySetting::DickZombieStandsFirm))
        return false;
    return CZombie::IsPushableBy(pEntity);
}

bool CDickZombie::CanInteract()
{
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    // Being carried already, taking part in a synced action, being dead or being free of the bin
    // each rule him out before any distance is measured.
    if (!pPlayer || isCarried || (syncedAction && syncedAction->active) || health <= 0.0f ||
        !trappedInWasteBin)
        return false;
    const float dx = pPlayer->position.x - position.x;
    const float dz = pPlayer->position.z - position.z;
    // Compared squared, so the limit is 900: a player 20 off on both axes (800) reaches him, one
    // at 25 and 20 (1025) doesn't. A first character of '\0' means the player's hands are empty.
    if (dx * dx + dz * dz > CARRY_REACH * CARRY_REACH || pPlayer->GetHeldItemName()[0] != '\0')
        return false;
    // Two separate conditions: the story must not block interaction, and no timeline may be
    // current at all.
    return !IsTimelineBlockingInteraction() && !CTimeLineManager::GetInstance()->GetCurrent();
}

void CDickZombie::SetTrappedInWasteBin(bool bTrapped)
{
    CZombie::SetTrappedInWasteBin(bTrapped);
    // The glasses are hidden while the bin is over his head and come back when it is off.
    if (model)
        model->SetMeshVisible("glasses", !bTrapped);
}

void CDickZombie::OnActionFrame(const char* pszAction, int nFrame)
{
    if (nFrame == HEAD_POP_FRAME && SameText(pszAction, "pulldickhead3"))
    {
        // The sound manager may not exist, and the head has to burst without it too.
        if (CSoundGroupManager::HasInstance())
            CSoundGroupManager::GetInstance()->PlaySound(this, "headpop", false, true, nullptr);
        // The bin goes with the head: no bin is thrown off.
        trappedInWasteBin = false;
        // The flag was cleared directly and not through SetTrappedInWasteBin, which would run the
        // base's handling and show the glasses again. The glasses are among the meshes hidden
        // here.
        HideMeshes(model, {"wastebin", "eyeL", "eyeR", "glasses", "face"});
        BurstHead(model, BoneWorldPoint(model, "head", renderedPosition), HEAD_POP_BURSTS);
        // The zombie's own frame handling is skipped for this one frame; on other frames control
        // reaches the base call at the end.
        return;
    }
    const bool bPullFall = SameText(pszAction, "pulldickhead3");
    // Two thuds within the same action, at frames 40 and 55, well after the head has popped at
    // frame 3.
    for (int frame : PULL_FALL_FRAMES)
        if (bPullFall && nFrame == frame)
            PlayGroupAt(SOUND_GROUP_BODY_FALL, this);
    if (nFrame == CARRIED_END_FALL_FRAME && SameText(pszAction, "carriedend"))
        PlayGroupAt(SOUND_GROUP_BODY_FALL, this);
    if (nFrame == CARRIED_INIT_CLOTHES_FRAME && SameText(pszAction, "carriedinit"))
        PlayGroupAt(SOUND_GROUP_CLOTHES, this);
    CZombie::OnActionFrame(pszAction, nFrame);
}

void CDickZombie::CrushHead()
{
    // Replaces the zombie's crushing without calling it, so everything that belongs to this death
    // is done here, beginning with the end of the game.
    CGameStateManager::GetInstance()->GameOverZombieDickKilled();
    // Taken once and shared by the burst, the debris and the wall splats, so they all start from
    // the same point.
    const CVector3D head = BoneWorldPoint(model, "head", renderedPosition);
    BurstHead(model, head, HEAD_CRUSH_BURSTS);
    PlayGroupAt(SOUND_GROUP_HEAD_CRUSH, this);
    SpawnZombieHeadDebris(DebrisSpawner::GetInstance(), skin, head);
    CGameWorld::GetInstance()->SplatBloodOnWalls(head, HEAD_WALL_SPLAT_RADIUS, HEAD_WALL_SPLATS);
    SetHealth(0.0f);
    // The eyes, face and glasses are separate meshes and would be left hanging in the air where
    // the head was.
    HideMeshes(model, {"face", "eyeL", "eyeR", "glasses"});
}
