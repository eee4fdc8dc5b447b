/*
 * What the player does to the world on given frames of his animations and when his action
 * changes: sounds, the hands' meshes, the scripted story moves (fence, roof, ladder, Mr.
 * Dickhead), drinks from the vending machines, the dynamite, and the hand-offs of held items.
 * The character's own frame events run first (CharacterFrameEvents.cpp).
 *
 * Names are compared two ways: Is (the whole name) and Has (the text anywhere in the name);
 * "lowstealthinitleft" has "stealthinit".
 */
#include "player/Player.h"

#include "V7R/IModel.h"
#include "ai/Pawn.h"
#include "app/SteamManager.h"
#include "app/sound/MusicPlayer.h"
#include "app/sound/SoundGroupManager.h"
#include "app/sound/SoundManager.h"
#include "entities/ActionController.h"
#include "ai/AIBase.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/Rail.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "world/Scenario.h"
#include "world/WeaponDefinition.h"

#include <cmath>
#include <cstring>

namespace
{
// Sound groups played at the player.
constexpr int GROUP_TYPING = 13;
constexpr int GROUP_EFFORT = 31;
constexpr int GROUP_BODY_FALL = 32;
constexpr int GROUP_FLOOR_IMPACT = 33;
constexpr int GROUP_CLOTHES = 40;
constexpr int GROUP_WASTE_BIN = 41;
constexpr int GROUP_FOOTSTEPS = 43;
constexpr int GROUP_RUBBER = 51;
constexpr int GROUP_STEALTH_ENTER = 52;
constexpr int GROUP_STEALTH_SLIDE = 53;

// Particle effects.
constexpr int EFFECT_DUST = 19;
constexpr int EFFECT_SHOE_DUST = 20;
constexpr int EFFECT_COFFEE_TRAIL = 21;
constexpr int EFFECT_POP = 35;
constexpr int EFFECT_LIGHTER_FLAME = 56;
constexpr int EFFECT_FUSE = 58;
constexpr int EFFECT_EXTINGUISHER_PUFF = 59;

constexpr float ATTACK_INVULNERABILITY = 0.5f;
// The roof jump and the fence jump happen at fixed places of their floors.
constexpr float ROOF_JUMP_Z_EARLY = -320.0f;
constexpr float ROOF_JUMP_Z_LATE = -300.0f;
constexpr float ROOF_JUMP_Z_LAND = -275.0f;
constexpr float ROOF_JUMP_LOWEST = 10.0f;
constexpr float ROOF_JUMP_SINK_SPEED = 240.0f;
constexpr float FENCE_X = -255.0f;
constexpr float FENCE_Z_START = -305.0f;
constexpr float FENCE_Z_TOP = -320.0f;
constexpr float FENCE_Z_LAND = -334.0f;
constexpr float FENCE_HEIGHT = 20.0f;
constexpr float LADDER_TOP = 50.0f;
constexpr float LADDER_STEP = 4.0f;
// The extinguisher sprays until this charge: far below 0, so the foam never runs out.
constexpr float EXTINGUISHER_LOWEST_CHARGE = -10000000.0f;
constexpr float FOAM_PER_SPRAY = 0.1f;
constexpr float FOAM_LENGTH = 60.0f;
constexpr float DICKHEAD_PULL_RANGE_SQUARED = 1000000.0f;
constexpr float DICKHEAD_PULL_DISTANCE = 14.0f;
constexpr float ONE_FRAME = 1.0f / 30.0f;
constexpr float DICKHEAD_IGNORE_SECONDS = 10.0f;
constexpr float DYNAMITE_THROW_DISTANCE = 60.0f;
constexpr float MUSIC_FADE_RATE = 5.0f;
// A zero frame time (one-off Update(0) calls) counts as one frame at 30 per second.
constexpr float FALLBACK_FRAME_TIME = 1.0f / 30.0f;
// The gun's aim assistance: zombies and agents within this angle and range, led by this
// much of their motion.
constexpr float AIM_ANGLE = 0.78f;
constexpr float AIM_RANGE = 200.0f;
constexpr float AIM_LEAD_SECONDS = 0.3f;
// Story states in which an office worker protests when the player takes his things.
constexpr int PROTEST_STATES[] = {0, 1, 2, 4};

bool Is(const char* name, const char* text)
{
    return std::strcmp(name, text) == 0;
}

bool Has(const char* name, const char* text)
{
    return std::strstr(name, text) != nullptr;
}

const char* TextOf(const char* text)
{
    return text ? text : "";
}

void PlayGroup(CPlayer* pPlayer, int group)
{
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(group, pPlayer, false, true, nullptr);
}

void PlayNamed(CPlayer* pPlayer, const char* name)
{
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlaySound(pPlayer, name, false, true, nullptr);
}

void StopSource(int32_t& source)
{
    if (source == -1)
        return;
    if (CSoundManager::HasInstance())
        CSoundManager::GetInstance()->StopSource(static_cast<unsigned int>(source));
    source = -1;
}

void ShowMesh(IModel* pModel, const char* mesh, bool visible)
{
    if (pModel)
        pModel->SetMeshVisible(mesh, visible);
}

void ShowFists(IModel* pModel, bool fists)
{
    ShowMesh(pModel, "fistL", fists);
    ShowMesh(pModel, "fistR", fists);
    ShowMesh(pModel, "handL", !fists);
    ShowMesh(pModel, "handR", !fists);
}

CVector3D BoneTranslation(IModel* pModel, const char* bone)
{
    if (!pModel)
        return CVector3D(0.0f, 0.0f, 0.0f);
    CMatrix4x4 m;
    m.Identity();
    pModel->GetBoneMatrix(&m, bone);
    return m.GetTranslation();
}

CBaseEntity* Find(const char* name)
{
    return CGameWorld::GetInstance()->FindEntity(name, false);
}

void Effect(const CVector3D& at, int effect, float scale, const CVector3D* pExtra = nullptr)
{
    CGameWorld::GetInstance()->SpawnEffect(at, effect, scale, nullptr, pExtra, nullptr);
}

bool TimelinePlaying(ETimeLine id)
{
    return CTimeLineManager::GetInstance()->IsPlaying(id);
}

void SetActionUnlessCurrent(CBaseEntity* pEntity, const char* name)
{
    if (!pEntity || !pEntity->actions)
        return;
    CAction* pAction = pEntity->actions->GetAction(name);
    if (pAction && pEntity->actions->current != pAction)
        pEntity->actions->SetAction(pAction);
}

// Frames of one action, each with the sound group played on it.
struct STFrameSound
{
    const char* action;
    int frame;
    int group;
};

// Bodies falling to the floor (the whole name must match).
constexpr STFrameSound FALL_SOUNDS[] = {
    {"impact3front", 8, GROUP_BODY_FALL},          {"impact3back", 8, GROUP_BODY_FALL},
    {"impact4back", 8, GROUP_BODY_FALL},           {"impact4front", 10, GROUP_BODY_FALL},
    {"zombiecatchfloor", 10, GROUP_BODY_FALL},     {"zombiecatchdickheadfail", 12, GROUP_BODY_FALL},
    {"impact1front", 13, GROUP_BODY_FALL},         {"impact2front", 13, GROUP_BODY_FALL},
    {"zombiecatchfrontfail", 50, GROUP_BODY_FALL}, {"zombiecatchfront2fail", 58, GROUP_BODY_FALL},
    {"zombiecatchbackfail", 59, GROUP_BODY_FALL},
};

// The single sounds of the story moves: at most one plays on a frame.
constexpr STFrameSound STORY_SOUNDS[] = {
    {"fencejump", 15, GROUP_CLOTHES},    {"fencejump", 40, GROUP_BODY_FALL},
    {"jumptoroof", 73, GROUP_BODY_FALL}, {"pulldickhead", 33, GROUP_RUBBER},
    {"pulldickhead", 70, GROUP_RUBBER},  {"pulldickhead", 127, GROUP_RUBBER},
    {"pulldickhead2", 25, GROUP_RUBBER},
};
} // namespace

void CPlayer::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    CCharacterEntity::OnActionChanged(pszOldAction, pszNewAction);
    const char* pszOld = TextOf(pszOldAction);
    const char* pszNew = TextOf(pszNewAction);

    // 1.-5. Sounds, and the sources that end with their action.
    if (Has(pszNew, "stealthinit"))
        PlayGroup(this, GROUP_STEALTH_ENTER);
    if (!Has(pszNew, "low") && (Has(pszNew, "stealthright") || Has(pszNew, "stealthleft")))
        PlayGroup(this, GROUP_STEALTH_SLIDE);
    // The typing of "work" ends by itself.
    if (typingSource != -1 && Is(pszOld, "repair"))
        StopSource(typingSource);
    if (Has(pszNew, "zombiecatch"))
    {
        PlayGroup(this, GROUP_CLOTHES);
        StopSource(extinguisherSource);
    }
    if (KvoRand() % 4 == 0 && Has(pszNew, "attack"))
        PlayGroup(this, GROUP_EFFORT);

    // 6., 7. Stealth steering, and the facing once the cover entry is over.
    if (Has(pszNew, "stealthend"))
        canSteer = false;
    else if (Has(pszOld, "stealthend"))
        canSteer = true;
    if (cover && Has(pszOld, "stealthinit"))
        SetDirection(cover->normal);

    // 8.-13.
    if (Is(pszNew, "jumptoarnoldinit"))
    {
        PlayGroup(this, GROUP_EFFORT);
        PlayGroup(this, GROUP_CLOTHES);
    }
    if (Is(pszNew, "jumptoarnold"))
    {
        Say(CKvoString("Aaaaaaaaaaah!"), CKvoString(""), nullptr, false, 0.0f, 0.0f);
        return;
    }
    if (Has(pszNew, "deathpose"))
    {
        Die(1);
        return;
    }
    if (Has(pszNew, "attackw"))
        invulnerableTime = ATTACK_INVULNERABILITY;
    if (Is(pszNew, "usemachine"))
    {
        if (CBaseEntity* pTarget = GetTarget())
            pTarget->Interact();
        return;
    }
    if (Is(pszNew, "jumptoarnoldinit"))
    {
        CTimeLineManager::GetInstance()->Play(ETimeLine::JumpToHelicopter);
        return;
    }

    // 14. The catch struggle begins or is over.
    if (Has(pszNew, "zombiecatch"))
    {
        if (!Has(pszNew, "win") && !Has(pszNew, "fail"))
        {
            catchActive = 1;
            catchTime = 0.0f;
            catchPresses = 0;
            catchResult = 0;
            catchHealth = health;
        }
        else
        {
            catchTime = 0.0f;
            catchActive = 0;
            catchResult = 0;
        }
        return;
    }

    // 15., 16. Over the fence onto the ledge.
    if (Is(pszOld, "fencejump"))
    {
        CVector3D feet =
            (BoneTranslation(model, "right_foot") + BoneTranslation(model, "left_shoe")) * 0.5f;
        feet.y = 0.0f;
        CVector3D landed;
        LocalToWorld(landed, feet);
        SetPositionNow(landed);
        if (actions)
            actions->Update(frameTime);
        ShowFists(model, true);
        if (auto* pLogo = dynamic_cast<CDynamicCollisionEntity*>(Find("KVOLOGO")))
            if (pLogo->rails.GetHead())
                SetCover(pLogo->rails.GetHead()->value);
        return;
    }
    if (Is(pszNew, "fencejump"))
    {
        onLedge = true;
        ShowFists(model, false);
    }

    // 17. Pulling Mr. Dickhead out of the waste bin.
    if (TimelinePlaying(ETimeLine::TakeDickHeadOut))
    {
        if (Is(pszNew, "pulldickhead"))
        {
            CBaseEntity* pZombie = nullptr;
            if (floor)
                for (auto* pEntry = floor->zombiesByName.GetHead(); pEntry && !pZombie;
                     pEntry = pEntry->next)
                {
                    CBaseEntity* pCandidate = pEntry->value;
                    if (pCandidate && !pCandidate->hidden && pCandidate->health > 0.0f &&
                        CVector3D::SqrDist(pCandidate->renderedPosition, position) <
                            DICKHEAD_PULL_RANGE_SQUARED)
                        pZombie = pCandidate;
                }
            if (!pZombie)
                return;
            pZombie->SetPosition(position + heading * DICKHEAD_PULL_DISTANCE);
            pZombie->SetDirection(heading);
            SetActionUnlessCurrent(pZombie, "pulldickhead");
            if (pZombie->actions && pZombie->actions->current)
                pZombie->actions->current->elapsed = ONE_FRAME;
            lookAtFlag = true;
            lookAtName = "";
            ShowFists(model, false);
        }
        else if (Is(pszOld, "pulldickhead4"))
            ShowFists(model, true);
    }

    // 18. Bare hands for the close work, fists again after it; the carry begins.
    if (Is(pszNew, "repairinit") || Is(pszNew, "whyinit"))
    {
        if (model)
            model->SetReceiveShadowFactor(0.95f);
        ShowFists(model, false);
    }
    else if (Is(pszOld, "repairend") || Is(pszOld, "whyend"))
    {
        if (model)
            model->SetReceiveShadowFactor(0.7f);
        ShowFists(model, true);
    }
    else if (syncedAction && syncedAction->active && Is(pszOld, "carryinit"))
    {
        if (auto* pPartner = dynamic_cast<CCharacterEntity*>(syncedAction->GetPartner()))
            CarryEntity(pPartner);
    }
}

void CPlayer::PlayFallSounds(const char* pszAction, int nFrame)
{
    const char* pszName = TextOf(pszAction);
    if (nFrame == 7 && Has(pszName, "zombiecatch") && !Has(pszName, "win") && !Has(pszName, "fail"))
    {
        CGameWorld::GetInstance()->VibratePad(RandomFloat(0.15f, 0.25f));
        return;
    }
    for (const STFrameSound& sound : FALL_SOUNDS)
        if (nFrame == sound.frame && Is(pszName, sound.action))
        {
            PlayGroup(this, sound.group);
            return;
        }
}

void CPlayer::OnActionFrame(const char* pszAction, int nFrame)
{
    CCharacterEntity::OnActionFrame(pszAction, nFrame);
    const char* pszName = TextOf(pszAction);
    PlayFallSounds(pszName, nFrame);
    CGameWorld* pWorld = CGameWorld::GetInstance();

    // 1. Single sounds of the story moves.
    if (nFrame == 8 && Is(pszName, "repairinit"))
        PlayNamed(this, "fingercrack");
    else if (nFrame == 57 && Is(pszName, "jumptoroof"))
        PlayNamed(this, "slip");
    else
        for (const STFrameSound& sound : STORY_SOUNDS)
            if (nFrame == sound.frame && Is(pszName, sound.action))
            {
                PlayGroup(this, sound.group);
                break;
            }

    // 2. Typing at the desk.
    if (!TimelinePlaying(ETimeLine::Initial) && (nFrame == 1 || nFrame % 10 == 0) &&
        (Is(pszName, "work") || Is(pszName, "repair")) && CSoundGroupManager::HasInstance() &&
        CSoundGroupManager::GetInstance()->PlayGroupSound(GROUP_TYPING, this, false, true,
                                                          nullptr) &&
        CSoundManager::HasInstance())
        typingSource = static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());

    // 3. The player dies once the fall of a fatal impact is far enough.
    if (health == 0.0f && ((Is(pszName, "impact1front") && nFrame >= 18) ||
                           (Is(pszName, "impact2front") && nFrame >= 19)))
    {
        Die(1);
        return;
    }

    // 4. A chained attack waiting for its window.
    if (chainRetries > 0)
    {
        --chainRetries;
        if (ChainAttack())
            return;
    }

    // 5.-7. The jump to the roof.
    if (Is(pszName, "jumptoroof"))
    {
        if (nFrame < 50)
        {
            if (nFrame < 30)
                position.z = ROOF_JUMP_Z_EARLY;
            else
            {
                position.z = ROOF_JUMP_Z_LATE;
                position.y =
                    std::max(ROOF_JUMP_LOWEST, position.y - ROOF_JUMP_SINK_SPEED * frameTime);
            }
            if (nFrame == 49)
                Effect(renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_DUST, 1.0f);
            SetPosition(position);
            heading = CVector3D(0.0f, 0.0f, 1.0f);
            SetDirection(heading);
            return;
        }
        if (nFrame >= 54 && nFrame <= 63)
            Effect(BonePoint("left_shoe", CVector3D(0.0f, 0.0f, 0.0f)), EFFECT_SHOE_DUST, 1.0f);
        if (nFrame > 62)
        {
            position.z = ROOF_JUMP_Z_LAND;
            SetPosition(position);
            if (nFrame == 78)
            {
                Effect(renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_DUST, 1.0f);
                ShakeCamera(3.0f, 0.25f);
            }
            if (nFrame == 109)
                Say(CKvoString(" Ouch! "), CKvoString(""), nullptr, false, 0.0f, 0.0f);
            return;
        }
    }

    // 8. Over the fence.
    if (Is(pszName, "fencejump") && (nFrame < 25 || nFrame > 32))
    {
        position.x = FENCE_X;
        if (nFrame < 25)
        {
            position.z = nFrame <= 15 ? FENCE_Z_START : FENCE_Z_TOP;
            if (nFrame >= 11)
                position.y = FENCE_HEIGHT;
        }
        else
            position.z = FENCE_Z_LAND;
        SetPosition(position);
        heading = CVector3D(0.0f, 0.0f, -1.0f);
        SetDirection(heading);
        return;
    }

    // 9. The fire extinguisher.
    if (nFrame % 4 == 0 && spraying)
    {
        const bool moving = currentSpeed > 0.0f;
        if (heldCharge > EXTINGUISHER_LOWEST_CHARGE)
        {
            const CVector3D p =
                BonePoint("right_hand", CVector3D(3.0f, 5.0f, moving ? 10.0f : 6.0f));
            pWorld->SprayFoam(p, p + renderedFacing * FOAM_LENGTH, this);
            heldCharge -= FOAM_PER_SPRAY;
        }
        else if (nFrame < 10)
        {
            const CVector3D q =
                BonePoint("right_hand", CVector3D(3.0f, 5.0f, moving ? 18.0f : 10.5f));
            const CVector3D rise(0.0f, 20.0f, 0.0f);
            Effect(q, EFFECT_EXTINGUISHER_PUFF, 0.2f, &rise);
        }
    }

    // 10. The detonator.
    if (Is(pszName, "usedetonatorinit") && nFrame >= 24 && model &&
        !model->IsMeshVisible("detonator"))
    {
        if (CBaseEntity* pDetonator = Find("DETONATOR"))
            pDetonator->Kill();
        ShowMesh(model, "detonator", true);
    }
    if (Is(pszName, "usedetonatorend") && nFrame > 15)
        ShowMesh(model, "detonator", false);

    // 11. Picking up the lighter.
    if (Is(pszName, "picklighter") && nFrame > 18)
    {
        if (nFrame == 24)
        {
            ShowMesh(model, "lighter", true);
            if (CBaseEntity* pLighter = Find("LIGHTER"))
                pLighter->Kill();
        }
        else
        {
            if (nFrame > 80)
                ShowMesh(model, "lighter", false);
            if (nFrame == 39)
            {
                const CVector3D rise(0.0f, 0.5f, 0.0f);
                Effect(BonePoint("right_hand", CVector3D(2.0f, 1.5f, 0.8f)), EFFECT_LIGHTER_FLAME,
                       0.65f, &rise);
                PlayNamed(this, "lighter");
            }
        }
    }

    // 12.-14. Lighting the dynamite.
    if (Is(pszName, "lightdynamite"))
    {
        if (nFrame > 13)
        {
            if (nFrame == 46)
            {
                Say(CKvoString("Hey Brad, look!|A protein bar!"), CKvoString(""), nullptr, false,
                    0.0f, 0.0f);
                ShowMesh(model, "dynamite", true);
            }
            else if (nFrame == 88)
            {
                ThrowDynamite();
                ShowMesh(model, "dynamite", false);
            }
            else
                ShowMesh(model, "dynamite", nFrame < 88);
            if (nFrame >= 41 && nFrame <= 87)
                Effect(BonePoint("left_hand", CVector3D(-1.0f, 5.0f, 1.5f)), EFFECT_FUSE, 0.1f);
        }
        if (nFrame > 2)
            ShowMesh(model, "lighter", nFrame <= 100);
        if (nFrame == 19)
        {
            const CVector3D rise(0.0f, 0.5f, 0.0f);
            Effect(BonePoint("right_hand", CVector3D(2.0f, 5.0f, 3.0f)), EFFECT_LIGHTER_FLAME, 0.5f,
                   &rise);
            PlayNamed(this, "lighter");
        }
    }

    // 15. The coffee trail.
    if (coffeeBoostTime > 0.0f && nFrame % 10 == 0 && (Has(pszName, "run") || Has(pszName, "walk")))
        Effect(renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_COFFEE_TRAIL, 0.25f);

    // 16. Hand-offs of held items; these never stop the handler.
    if ((Is(pszName, "jumptoarnoldinit") && nFrame > 5) ||
        (Is(pszName, "leavegun") && nFrame > 4) || (Is(pszName, "leavefireext") && nFrame > 4))
        DropHeldItem();
    if (((Is(pszName, "throwgun") && nFrame > 8) || (Is(pszName, "throwfireext") && nFrame > 10)) &&
        GetHeldItemName()[0] != '\0')
        ThrowHeldItem(0.0f);
    if ((Is(pszName, "attackgun") && nFrame >= 9 && nFrame <= 11) ||
        (Is(pszName, "attackwfireext") && nFrame >= 9 && nFrame <= 15) ||
        (Is(pszName, "attackw2fireext") && nFrame >= 2 && nFrame <= 5))
        MeleeStrike();
    if (Is(pszName, "shoot") && nFrame == 9)
        FireGun(this);

    // 17. Up the ladder.
    if (Is(pszName, "climbladder") && nFrame % 6 == 0)
    {
        if (position.y < LADDER_TOP)
            SetPosition(position + CVector3D(0.0f, LADDER_STEP, 0.0f));
        return;
    }

    // 18. Mr. Dickhead out of the waste bin.
    if (Is(pszName, "pulldickhead3"))
    {
        if (nFrame == 3)
        {
            ShowMesh(model, "wastebindick", true);
            return;
        }
        if (nFrame > 50 && CMusicPlayer::HasInstance())
            CMusicPlayer::GetInstance()->RequestTrack("music/16.ogg", MUSIC_FADE_RATE);
    }
    if (Is(pszName, "pulldickhead4") && nFrame == 27)
    {
        ReleaseDickhead();
        return;
    }

    // 19. Catching Mr. Dickhead with the waste bin.
    if (Is(pszName, "catchdickheadwastebin") && nFrame >= 24)
    {
        if (nFrame == 58)
            PlayGroup(this, GROUP_WASTE_BIN);
        else if (nFrame == 24)
            ShakeCamera(2.0f, 0.1f);
        SetHeldItem(CKvoString("dickhead"));
        if (nFrame > 30)
        {
            if (syncedAction)
                syncedAction->SetActive(false, false);
            heading = CVector3D(0.0f, 0.0f, -1.0f);
            SetDirection(heading);
        }
        return;
    }

    // 20.-24.
    if (Is(pszName, "placeleg") && nFrame == 13)
    {
        PlaceLegOnWindow();
        return;
    }
    if (nFrame == 1 && Has(pszName, "attack"))
    {
        SetMood(1, RandomFloat(0.25f, 0.4f));
        return;
    }
    if (nFrame == 1 && Has(pszName, "zombiecatch"))
    {
        SetMood(3, RandomFloat(0.35f, 0.7f));
        return;
    }
    if (nFrame == 7 && (Has(pszName, "interact") || Is(pszName, "pickdynamite")))
    {
        if (CBaseEntity* pTarget = GetTarget())
            pTarget->Interact();
        return;
    }
    if (Is(pszName, "pickdynamite"))
    {
        if (nFrame == 25)
            Say(CKvoString("Mr. Dick had DYNAMITE|in the cupboard?!"), CKvoString(""), nullptr,
                false, 0.0f, 0.0f);
        else if (nFrame > 117)
        {
            ShowMesh(model, "dynamite", true);
            if (CBaseEntity* pCupboard = Find("DICKCUPBOARD"))
                ShowMesh(pCupboard->model, "dynamite", false);
        }
    }
    if (Is(pszName, "usedickhead") && nFrame == 15)
    {
        ShowMesh(model, "wastebin", false);
        return;
    }
    if (Is(pszName, "usedickhead") && nFrame == 20)
    {
        if (CBaseEntity* pTarget = GetTarget())
            pTarget->Interact();
        return;
    }
    if (Is(pszName, "endusedickhead") && nFrame == 137)
    {
        ShowMesh(model, "dickhead", false);
        ThrowDummyHead();
        SetHeldItem(CKvoString(""));
        return;
    }

    // 25. Footsteps.
    const bool runStep =
        (nFrame == 6 || nFrame == 18) &&
        (Has(pszName, "run") || Has(pszName, "lowstealthleft") || Has(pszName, "lowstealthright"));
    const bool walkStep = (nFrame == 7 || nFrame == 21) && Has(pszName, "walk");
    if (runStep || walkStep)
        PlayGroup(this, GROUP_FOOTSTEPS);

    // 26. Vending machines.
    if (Is(pszName, "usemachine") && UseVendingMachine(nFrame))
        return;

    // 27., 28.
    if (Is(pszName, "place") && nFrame > 5)
    {
        DropHeldItem();
        return;
    }
}

bool CPlayer::UseVendingMachine(int nFrame)
{
    CBaseEntity* pMachine = targetName.GetLength() > 0 ? Find(targetName.GetText()) : nullptr;
    const char* pszType = pMachine ? TextOf(pMachine->typeName.GetText()) : "";
    const bool soda = Has(pszType, "soda");
    const bool coffee = Is(pszType, "coffeemachine");
    if (nFrame == 22)
    {
        if (soda)
            PlayNamed(this, "sodamachine");
        else if (coffee)
            PlayNamed(this, "coffeemachine");
        return false;
    }
    if (nFrame == 47)
    {
        if (!pMachine)
            return true;
        pMachine->lastUseTime = CTimer::GetInstance().m_fClock.load();
        if (soda)
            SetHeldItem(CKvoString("can1"));
        else if (coffee)
            SetHeldItem(CKvoString("cup"));
        return true;
    }
    if (nFrame == 75)
    {
        const char* pszHeld = GetHeldItemName();
        if (Is(pszHeld, "can1"))
        {
            PlayNamed(this, "energyboost");
            if (CSteamManager::HasInstance())
                CSteamManager::GetInstance()->SetAchievement("SODA_FANBOY");
            health = maxHealth;
            shockWaveTime = 0.0f;
            return true;
        }
        if (Is(pszHeld, "cup"))
        {
            PlayNamed(this, "coffeeboost");
            if (CSteamManager::HasInstance())
                CSteamManager::GetInstance()->SetAchievement("CAFFEINE_ADDICT");
            StartCoffeeBoost();
            return true;
        }
    }
    return false;
}

void CPlayer::ReleaseDickhead()
{
    ShowMesh(model, "wastebindick", false);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const CVector3D hand = BonePoint("left_hand", CVector3D(0.0f, 0.0f, 0.0f));
    if (CBaseEntity* pBin = pWorld->CreateEntity("wastebin", nullptr, nullptr, floor))
    {
        pBin->SetPositionNow(hand);
        pBin->LoadWeaponDefinition("wastebin");
        pBin->SetPhysicsEnabled(true);
        pBin->throwerName = name;
        CVector3D d(RandomFloat(0.0f, 2.0f), 1.5f, RandomFloat(0.0f, 1.0f));
        d.Normalize();
        const float throwSpeed = heldWeapon ? heldWeapon->throwSpeed : 0.0f;
        const float dt = frameTime > 0.0f ? frameTime : FALLBACK_FRAME_TIME;
        pBin->SetForce(d * (throwSpeed / dt));
        pBin->Update(0.0f);
    }
    const CVector3D head = BonePoint("left_hand", CVector3D(-5.0f, 0.0f, 10.0f));
    if (CBaseEntity* pDickhead = pWorld->CreateEntity("dickhead", nullptr, nullptr, floor))
    {
        pDickhead->name = "DICKHEAD";
        pDickhead->SetPositionNow(head);
        Effect(head, EFFECT_POP, 1.0f);
        pDickhead->Activate();
        if (pDickhead->ai)
            pDickhead->ai->IgnoreEntity(name.GetText(), DICKHEAD_IGNORE_SECONDS);
        SetActionUnlessCurrent(pDickhead, "impactsoft");
    }
    if (CGameCamera::HasInstance())
        CGameCamera::GetInstance()->focusName = "DICKHEAD";
    lookAtFlag = true;
    lookAtName = "DICKHEAD";
}

CVector3D CPlayer::BonePoint(const char* bone, const CVector3D& offset)
{
    CVector3D world;
    LocalToWorld(world, BoneTranslation(model, bone) + offset);
    return world;
}

void CPlayer::ThrowDynamite()
{
    const CVector3D hand = BonePoint("left_hand", CVector3D(0.0f, 0.0f, 0.0f));
    const CVector3D upright(0.0f, 0.0f, 0.0f);
    CBaseEntity* pEntity = CGameWorld::GetInstance()->CreateEntity(
        "dynamite", &hand, &upright, CGameWorld::GetInstance()->currentScenario);
    auto* pDynamite = dynamic_cast<CBezierEntity*>(pEntity);
    if (!pEntity)
        return;
    pEntity->name = "DYNAMITE";
    if (!pDynamite)
        return;
    const CVector3D ahead = position + heading * DYNAMITE_THROW_DISTANCE;
    pDynamite->flightTarget = CVector3D(ahead.x, 0.0f, ahead.z);
    pDynamite->Launch();
}

void CPlayer::AimShot()
{
    if (!actions || !actions->IsPlaying("shoot") || !actions->current ||
        !(actions->current->name == "shoot"))
        return;
    const int frame = actions->GetFrame();
    if (frame < 0 || frame > 9)
        return;
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    CKvoDList<CBaseEntity*> inView;
    pFloor->CollectEntitiesInView(this, CScenario::FILTER_ZOMBIES_AGENTS, inView, true, true,
                                  AIM_ANGLE, AIM_RANGE);
    if (!inView.GetHead() || !inView.GetHead()->value)
        return;
    CBaseEntity* pTarget = inView.GetHead()->value;
    const CVector3D aim =
        pTarget->position + pTarget->facing * (pTarget->currentSpeed * AIM_LEAD_SECONDS);
    CVector3D d = aim - position;
    d.Normalize();
    heading = d;
    SetDirection(d);
    canSteer = false;
}

bool CPlayer::DropHeldItem()
{
    if (!heldWeapon || heldWeapon->itemName.GetLength() == 0)
        return true;
    if (heldWeapon->deskPlaceable && deskCell)
    {
        if (mayPlace)
        {
            PlayGroup(this, GROUP_FLOOR_IMPACT);
            PutHeldItemOnDesk();
        }
        return true;
    }
    return CCharacterEntity::DropHeldItem();
}

void CPlayer::PickUpTarget()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentScenario)
        return;
    CBaseEntity* pTarget = nullptr;
    if (CKvoHashEntry<CBaseEntity*>* pEntry = pWorld->entitiesByName.Find(useTargetName.GetText()))
    {
        if (!pEntry->value || pEntry->value->hidden)
            return;
        pTarget = pEntry->value;
    }
    else
        for (auto* pNode = pWorld->pendingEntities.GetHead(); pNode && !pTarget;
             pNode = pNode->next)
            if (pNode->value && pNode->value->name == useTargetName)
                pTarget = pNode->value;
    if (!pTarget || pTarget->floor != floor)
        return;
    CBaseEntity* pOwner = nullptr;
    // A computer belongs to whoever sits on the chair at its work place.
    if (pTarget->typeName == "computer1" || pTarget->typeName == "computer2")
    {
        auto* pComputer = dynamic_cast<CComputer*>(pTarget);
        if (CBaseEntity* pChair = pComputer ? pComputer->GetChair() : nullptr)
            pOwner = pChair->GetUser();
    }
    else
        pOwner = pTarget->GetUser();
    // Its owner waits for it back and is told when the player lets go of it.
    itemOwnerName = pOwner ? pOwner->name : CKvoString("");
    if (pOwner && pOwner->kind == EEntityKind::OfficeWorker)
    {
        const int state = CGameStateManager::GetInstance()->m_state;
        for (int protestState : PROTEST_STATES)
            if (state == protestState)
            {
                if (auto* pPawn = dynamic_cast<CPawn*>(pOwner))
                    pPawn->ProtestItemTaken(pTarget->typeName.GetText());
                break;
            }
    }
    CCharacterEntity::PickUpTarget();
}
