// The office worker's life cycle: set-up, the controller's step, activation, death and the
// corpse that vanishes or rises as a zombie.
#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"

#include "V7R/IModel.h"
#include "sound/SoundManager.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <cstring>
#include <typeinfo>

namespace
{
constexpr int APPEARANCE_VARIANTS = 4;
// On a floor this crowded the dead no longer rise; they vanish once out of view.
constexpr unsigned int CROWDED_ZOMBIES = 20;
constexpr float UNSEEN_SECONDS_TO_VANISH = 5.0f;
// While Orrin warns Dick the dead wait to rise.
constexpr float RISE_HELD_AT = 1.0f;

// The two halves of a fall the risen zombie starts in, to get up from the floor.
struct STRiseStart
{
    const char* action;
    float startTime;
};
constexpr STRiseStart RISE_ODD = {"impact4back", 0.3333f};
constexpr STRiseStart RISE_EVEN = {"impact3back", 0.2667f};

} // namespace

void CPawn::Init(const char* pszTypeName)
{
    CCharacterEntity::Init(pszTypeName);
    female = pszTypeName && std::strstr(pszTypeName, "pawn2") != nullptr;

    // The characters built on the worker bring their own controllers.
    if (typeid(*this) == typeid(CPawn))
    {
        GiveController<CAIPawn>(*this, CTile::WORKER_MASK);
    }

    // One draw each, in this order; skin 1 draws its hair once more.
    SetSkin(KvoRand() % APPEARANCE_VARIANTS);
    SetHair(KvoRand() % APPEARANCE_VARIANTS);
    SetBody(KvoRand() % APPEARANCE_VARIANTS);
    SetLegs(KvoRand() % APPEARANCE_VARIANTS);
    SetShoes(KvoRand() % APPEARANCE_VARIANTS);
    SetHeldItem(CKvoString(""));

    CGameWorld* pWorld = CGameWorld::GetInstance();
    CKvoVector<CKvoString>& names = female ? pWorld->pawn2FirstNames : pWorld->pawnFirstNames;
    const unsigned int nDraw = unsigned(KvoRand());
    if (names.GetCount() > 0)
        firstName = names.At(nDraw % names.GetCount());
}

float CPawn::GetUpdateInterval()
{
    return teamMember ? -1.0f : CCharacterEntity::GetUpdateInterval();
}

void CPawn::Think()
{
    if (deathMode != 0 || health <= 0.0f)
        return;
    // In the level editor nobody goes about his day: a worker who walked off while the floor is
    // edited would be saved where he wandered to.
    if (CGameWorld::GetInstance()->editorEnabled)
    {
        moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        return;
    }
    forcedMove.Update(frameTime);
    if (IsActionLocked())
        return;
    if (ai)
        ai->Update();
    // A forced move overrides what the AI wants.
    if (forcedMove.IsActive())
        moveInput = forcedMove.direction;
}

void CPawn::Activate()
{
    CCharacterEntity::Activate();
    LeaveTiles();
    delete syncedAction;
    syncedAction = new CSyncedAction(name.GetText());
    auto* pAi = dynamic_cast<CAIPawn*>(ai);
    if (!pAi)
        return;
    if (teamMember)
        pAi->RestartTeamFollow();
    else if (female)
        pAi->Wander(GAIT_WALK);
    else
        pAi->GoToPee();
}

void CPawn::Deactivate()
{
    CCharacterEntity::Deactivate();
    if (ai)
        ai->ClearPath();
    StopVoice();
}

void CPawn::StopVoice()
{
    if (voiceSource == NO_VOICE)
        return;
    if (CSoundManager* pSound = CSoundManager::GetInstance())
        pSound->StopSource(voiceSource);
    voiceSource = NO_VOICE;
}

void CPawn::Kill()
{
    CCharacterEntity::Kill();
    StopTalking();
    if (CPlayer* pPlayer = CGameWorld::GetInstance()->player; pPlayer && teamMember)
        pPlayer->RemoveTeamMate(this);
    StopVoice();
}

void CPawn::Die(int nMode)
{
    CCharacterEntity::Die(nMode);
    if (CPlayer* pPlayer = CGameWorld::GetInstance()->player; pPlayer && nMode != 0 && teamMember)
        pPlayer->RemoveTeamMate(this);
}

void CPawn::UpdateCorpse(float dt)
{
    if (health > 0.0f)
        return;
    StopEffects();
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    const bool corpsesStay = StorySetting(EStorySetting::CorpsesStay);
    if (pFloor->zombiesByName.GetCount() >= CROWDED_ZOMBIES && !corpsesStay)
    {
        if (model && model->IsInFrustum())
        {
            corpseSeen = true;
            corpseUnseenTime = 0.0f;
        }
        else if (corpseSeen)
        {
            corpseUnseenTime += dt;
            if (corpseUnseenTime > UNSEEN_SECONDS_TO_VANISH)
                Kill();
        }
        return;
    }
    if (riseCountdown <= 0.0f)
        return;
    if (corpsesStay)
        riseCountdown = RISE_HELD_AT;
    riseCountdown -= dt;
    if (riseCountdown > 0.0f)
        return;
    riseCountdown = 0.0f;
    CBaseEntity* pZombie = CGameWorld::GetInstance()->CreateZombieFromCharacter(this);
    if (pZombie)
    {
        // The way from the spine to the neck where the corpse lies in the world: he rises
        // facing the way his head points.
        CVector3D up =
            BoneWorldPoint(model, "neck", position) - BoneWorldPoint(model, "spine", position);
        up.y = 0.0f;
        if (up.GetSqrMagnitude() > 0.0f)
        {
            up.Normalize();
            pZombie->moveInput = up;
            pZombie->FaceDirection(up);
        }
        const STRiseStart& start = KvoRand() % 2 == 1 ? RISE_ODD : RISE_EVEN;
        if (CActionController* pActions = pZombie->actions)
        {
            if (CAction* pFall = pActions->GetAction(start.action))
            {
                pActions->SetAction(pFall);
                pFall->elapsed = start.startTime;
            }
            pActions->Update(dt);
        }
        pZombie->Activate();
    }
    Kill();
}
