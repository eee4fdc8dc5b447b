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

#include "V7R/RenderValues.h"
#include "V7R/IModel.h"
#include "ai/Pawn.h"
#include "app/SteamManager.h"
#include "sound/MusicPlayer.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "entities/ActionController.h"
#include "ai/AIBase.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/FrameEvents.h"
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
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"

#include <cmath>
#include <cstring>

namespace
{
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
constexpr int PROTEST_STATES[] = {STORY_STATE_OFFICE_DAY, STORY_STATE_SENT_TO_DICK,
                                  STORY_STATE_AT_DICKS_OFFICE, STORY_STATE_DICK_WENT_DOWN};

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

} // namespace

// The handlers of the player's frame-event rows; a struct so that they may use his private parts.
struct STPlayerFrameEvents
{
    using Row = STFrameEventRow<CPlayer>;

    static EFrameFlow CatchRumble(CPlayer&, const char* name, int)
    {
        if (Has(name, "win") || Has(name, "fail"))
            return EFrameFlow::Next;
        CGameWorld::GetInstance()->VibratePad(RandomFloat(0.15f, 0.25f));
        return EFrameFlow::StepDone;
    }

    static EFrameFlow Typing(CPlayer& self, const char*, int frame)
    {
        if (!TimelinePlaying(ETimeLine::Initial) && (frame == 1 || frame % 10 == 0) &&
            CSoundGroupManager::HasInstance() &&
            CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_PAWN_KEYBOARD, &self,
                                                              false, true, nullptr) &&
            CSoundManager::HasInstance())
            self.typingSource = static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());
        return EFrameFlow::Next;
    }

    // The player dies once the fall of a fatal impact is far enough.
    static EFrameFlow DieWhenDown(CPlayer& self, const char*, int)
    {
        if (self.health != 0.0f)
            return EFrameFlow::Next;
        self.Die(1);
        return EFrameFlow::Stop;
    }

    // A chained attack waiting for its window.
    static EFrameFlow ChainWaiting(CPlayer& self, const char*, int)
    {
        if (self.chainRetries <= 0)
            return EFrameFlow::Next;
        --self.chainRetries;
        return self.ChainAttack() ? EFrameFlow::Stop : EFrameFlow::Next;
    }

    // The run-up of the roof jump: held on its line, sinking to the ledge.
    static EFrameFlow RoofRunUp(CPlayer& self, const char*, int frame)
    {
        if (frame < 30)
            self.position.z = ROOF_JUMP_Z_EARLY;
        else
        {
            self.position.z = ROOF_JUMP_Z_LATE;
            self.position.y =
                std::max(ROOF_JUMP_LOWEST, self.position.y - ROOF_JUMP_SINK_SPEED * self.frameTime);
        }
        if (frame == 49)
            Effect(self.renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_BLOOD, 1.0f);
        self.SetPosition(self.position);
        self.heading = CVector3D(0.0f, 0.0f, 1.0f);
        self.SetDirection(self.heading);
        return EFrameFlow::Stop;
    }

    static EFrameFlow RoofLanding(CPlayer& self, const char*, int frame)
    {
        self.position.z = ROOF_JUMP_Z_LAND;
        self.SetPosition(self.position);
        if (frame == 78)
        {
            Effect(self.renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_BLOOD, 1.0f);
            self.ShakeCamera(3.0f, 0.25f);
        }
        if (frame == 109)
            self.Say(CKvoString(" Ouch! "), CKvoString(""), nullptr, false, 0.0f, 0.0f);
        return EFrameFlow::Stop;
    }

    // Over the fence: up, then down on the far side.
    static EFrameFlow FenceClimb(CPlayer& self, const char*, int frame)
    {
        self.position.x = FENCE_X;
        if (frame < 25)
        {
            self.position.z = frame <= 15 ? FENCE_Z_START : FENCE_Z_TOP;
            if (frame >= 11)
                self.position.y = FENCE_HEIGHT;
        }
        else
            self.position.z = FENCE_Z_LAND;
        self.SetPosition(self.position);
        self.heading = CVector3D(0.0f, 0.0f, -1.0f);
        self.SetDirection(self.heading);
        return EFrameFlow::Stop;
    }

    static EFrameFlow Extinguisher(CPlayer& self, const char*, int frame)
    {
        if (frame % 4 != 0 || !self.spraying)
            return EFrameFlow::Next;
        const bool moving = self.currentSpeed > 0.0f;
        if (self.heldCharge > EXTINGUISHER_LOWEST_CHARGE)
        {
            const CVector3D p =
                self.BonePoint("right_hand", CVector3D(3.0f, 5.0f, moving ? 10.0f : 6.0f));
            CGameWorld::GetInstance()->SprayFoam(p, p + self.renderedFacing * FOAM_LENGTH, &self);
            self.heldCharge -= FOAM_PER_SPRAY;
        }
        else if (frame < 10)
        {
            const CVector3D q =
                self.BonePoint("right_hand", CVector3D(3.0f, 5.0f, moving ? 18.0f : 10.5f));
            const CVector3D rise(0.0f, 20.0f, 0.0f);
            Effect(q, EFFECT_SMOKE_WISP, 0.2f, &rise);
        }
        return EFrameFlow::Next;
    }

    static EFrameFlow TakeDetonator(CPlayer& self, const char*, int)
    {
        if (!self.model || self.model->IsMeshVisible("detonator"))
            return EFrameFlow::Next;
        if (CBaseEntity* pDetonator = Find("DETONATOR"))
            pDetonator->Kill();
        ShowMesh(self.model, "detonator", true);
        return EFrameFlow::Next;
    }

    template <const char* MESH, bool VISIBLE>
    static EFrameFlow ShowOwnMesh(CPlayer& self, const char*, int)
    {
        ShowMesh(self.model, MESH, VISIBLE);
        return EFrameFlow::Next;
    }

    static EFrameFlow TakeLighter(CPlayer& self, const char*, int)
    {
        ShowMesh(self.model, "lighter", true);
        if (CBaseEntity* pLighter = Find("LIGHTER"))
            pLighter->Kill();
        return EFrameFlow::Next;
    }

    static void LighterFlame(CPlayer& self, const CVector3D& offset, float scale)
    {
        const CVector3D rise(0.0f, 0.5f, 0.0f);
        Effect(self.BonePoint("right_hand", offset), EFFECT_FLAME_WISP, scale, &rise);
        PlayNamed(&self, "lighter");
    }

    static EFrameFlow PickedLighterFlame(CPlayer& self, const char*, int)
    {
        LighterFlame(self, CVector3D(2.0f, 1.5f, 0.8f), 0.65f);
        return EFrameFlow::Next;
    }

    static EFrameFlow DynamiteLighterFlame(CPlayer& self, const char*, int)
    {
        LighterFlame(self, CVector3D(2.0f, 5.0f, 3.0f), 0.5f);
        return EFrameFlow::Next;
    }

    static EFrameFlow DynamiteInHand(CPlayer& self, const char*, int frame)
    {
        if (frame == 46)
        {
            self.Say(CKvoString("Hey Brad, look!|A protein bar!"), CKvoString(""), nullptr, false,
                     0.0f, 0.0f);
            ShowMesh(self.model, "dynamite", true);
        }
        else if (frame == 88)
        {
            self.ThrowDynamite();
            ShowMesh(self.model, "dynamite", false);
        }
        else
            ShowMesh(self.model, "dynamite", frame < 88);
        return EFrameFlow::Next;
    }

    static EFrameFlow LighterInHand(CPlayer& self, const char*, int frame)
    {
        ShowMesh(self.model, "lighter", frame <= 100);
        return EFrameFlow::Next;
    }

    // The trail of the coffee boost, once per frame whatever the gait.
    static EFrameFlow CoffeeTrail(CPlayer& self, const char*, int frame)
    {
        if (self.coffeeBoostTime <= 0.0f || frame % 10 != 0)
            return EFrameFlow::Next;
        Effect(self.renderedPosition - CVector3D(0.0f, 10.0f, 0.0f), EFFECT_SMOKE_TRAIL, 0.25f);
        return EFrameFlow::StepDone;
    }

    // Hand-offs of held items; these never stop the walk.
    static EFrameFlow Drop(CPlayer& self, const char*, int)
    {
        self.DropHeldItem();
        return EFrameFlow::Next;
    }

    static EFrameFlow ThrowHeld(CPlayer& self, const char*, int)
    {
        if (self.GetHeldItemName()[0] != '\0')
            self.ThrowHeldItem(0.0f);
        return EFrameFlow::Next;
    }

    static EFrameFlow Strike(CPlayer& self, const char*, int)
    {
        self.MeleeStrike();
        return EFrameFlow::Next;
    }

    static EFrameFlow Shoot(CPlayer& self, const char*, int)
    {
        self.FireGun(&self);
        return EFrameFlow::Next;
    }

    static EFrameFlow ClimbLadder(CPlayer& self, const char*, int frame)
    {
        if (frame % 6 != 0)
            return EFrameFlow::Next;
        if (self.position.y < LADDER_TOP)
            self.SetPosition(self.position + CVector3D(0.0f, LADDER_STEP, 0.0f));
        return EFrameFlow::Stop;
    }

    static EFrameFlow ShowDickheadInBin(CPlayer& self, const char*, int)
    {
        ShowMesh(self.model, "wastebindick", true);
        return EFrameFlow::Stop;
    }

    static EFrameFlow DickheadMusic(CPlayer&, const char*, int)
    {
        if (CMusicPlayer::HasInstance())
            CMusicPlayer::GetInstance()->RequestTrack("music/16.ogg", MUSIC_FADE_RATE);
        return EFrameFlow::Next;
    }

    static EFrameFlow ReleaseDickhead(CPlayer& self, const char*, int)
    {
        self.ReleaseDickhead();
        return EFrameFlow::Stop;
    }

    static EFrameFlow CatchDickhead(CPlayer& self, const char*, int frame)
    {
        if (frame == 58)
            PlayGroup(&self, SOUND_GROUP_WASTE_BIN);
        else if (frame == 24)
            self.ShakeCamera(2.0f, 0.1f);
        self.SetHeldItem(CKvoString("dickhead"));
        if (frame > 30)
        {
            if (self.syncedAction)
                self.syncedAction->SetActive(false, false);
            self.heading = CVector3D(0.0f, 0.0f, -1.0f);
            self.SetDirection(self.heading);
        }
        return EFrameFlow::Stop;
    }

    static EFrameFlow PlaceLeg(CPlayer& self, const char*, int)
    {
        self.PlaceLegOnWindow();
        return EFrameFlow::Stop;
    }

    static EFrameFlow AttackMood(CPlayer& self, const char*, int)
    {
        self.SetMood(1, RandomFloat(0.25f, 0.4f));
        return EFrameFlow::Stop;
    }

    static EFrameFlow CaughtMood(CPlayer& self, const char*, int)
    {
        self.SetMood(3, RandomFloat(0.35f, 0.7f));
        return EFrameFlow::Stop;
    }

    static EFrameFlow InteractWithTarget(CPlayer& self, const char*, int)
    {
        if (CBaseEntity* pTarget = self.GetTarget())
            pTarget->Interact();
        return EFrameFlow::Stop;
    }

    static EFrameFlow DynamiteFound(CPlayer& self, const char*, int)
    {
        self.Say(CKvoString("Mr. Dick had DYNAMITE|in the cupboard?!"), CKvoString(""), nullptr,
                 false, 0.0f, 0.0f);
        return EFrameFlow::Next;
    }

    static EFrameFlow DynamiteTaken(CPlayer& self, const char*, int)
    {
        ShowMesh(self.model, "dynamite", true);
        if (CBaseEntity* pCupboard = Find("DICKCUPBOARD"))
            ShowMesh(pCupboard->model, "dynamite", false);
        return EFrameFlow::Next;
    }

    static EFrameFlow BinOffDickhead(CPlayer& self, const char*, int)
    {
        ShowMesh(self.model, "wastebin", false);
        return EFrameFlow::Stop;
    }

    static EFrameFlow ThrowDickhead(CPlayer& self, const char*, int)
    {
        ShowMesh(self.model, "dickhead", false);
        self.ThrowDummyHead();
        self.SetHeldItem(CKvoString(""));
        return EFrameFlow::Stop;
    }

    static EFrameFlow VendingMachine(CPlayer& self, const char*, int frame)
    {
        return self.UseVendingMachine(frame) ? EFrameFlow::Stop : EFrameFlow::Next;
    }

    static EFrameFlow PutDown(CPlayer& self, const char*, int)
    {
        self.DropHeldItem();
        return EFrameFlow::Stop;
    }

    // --- Changes of action.

    static EFrameFlow SlideSound(CPlayer& self, const char*, const char* pszNew)
    {
        if (Has(pszNew, "low"))
            return EFrameFlow::Next;
        PlayGroup(&self, SOUND_GROUP_STEALTH_SLIDE);
        return EFrameFlow::StepDone;
    }

    // The typing of "work" ends by itself.
    static EFrameFlow StopTyping(CPlayer& self, const char*, const char*)
    {
        if (self.typingSource != -1)
            StopSource(self.typingSource);
        return EFrameFlow::Next;
    }

    static EFrameFlow CaughtSounds(CPlayer& self, const char*, const char*)
    {
        PlayGroup(&self, SOUND_GROUP_CLOTHES);
        StopSource(self.extinguisherSource);
        return EFrameFlow::Next;
    }

    // One attack in four grunts; the die is cast on every change.
    static EFrameFlow AttackEffort(CPlayer& self, const char*, const char* pszNew)
    {
        if (KvoRand() % 4 == 0 && Has(pszNew, "attack"))
            PlayGroup(&self, SOUND_GROUP_ORRIN_EFFORT);
        return EFrameFlow::Next;
    }

    static EFrameFlow StealthSteering(CPlayer& self, const char* pszOld, const char* pszNew)
    {
        if (Has(pszNew, "stealthend"))
            self.canSteer = false;
        else if (Has(pszOld, "stealthend"))
            self.canSteer = true;
        return EFrameFlow::Next;
    }

    // The facing once the cover entry is over.
    static EFrameFlow FaceOutOfCover(CPlayer& self, const char*, const char*)
    {
        if (self.cover)
            self.SetDirection(self.cover->normal);
        return EFrameFlow::Next;
    }

    static EFrameFlow JumpEffort(CPlayer& self, const char*, const char*)
    {
        PlayGroup(&self, SOUND_GROUP_ORRIN_EFFORT);
        PlayGroup(&self, SOUND_GROUP_CLOTHES);
        return EFrameFlow::Next;
    }

    static EFrameFlow JumpCry(CPlayer& self, const char*, const char*)
    {
        self.Say(CKvoString("Aaaaaaaaaaah!"), CKvoString(""), nullptr, false, 0.0f, 0.0f);
        return EFrameFlow::Stop;
    }

    static EFrameFlow DeathPose(CPlayer& self, const char*, const char*)
    {
        self.Die(1);
        return EFrameFlow::Stop;
    }

    static EFrameFlow ArmedAttack(CPlayer& self, const char*, const char*)
    {
        self.invulnerableTime = ATTACK_INVULNERABILITY;
        return EFrameFlow::Next;
    }

    static EFrameFlow UseMachine(CPlayer& self, const char*, const char*)
    {
        if (CBaseEntity* pTarget = self.GetTarget())
            pTarget->Interact();
        return EFrameFlow::Stop;
    }

    static EFrameFlow JumpToHelicopter(CPlayer&, const char*, const char*)
    {
        CTimeLineManager::GetInstance()->Play(ETimeLine::JumpToHelicopter);
        return EFrameFlow::Stop;
    }

    // The catch struggle begins or is over.
    static EFrameFlow CatchStruggle(CPlayer& self, const char*, const char* pszNew)
    {
        if (!Has(pszNew, "win") && !Has(pszNew, "fail"))
        {
            self.catchActive = 1;
            self.catchTime = 0.0f;
            self.catchPresses = 0;
            self.catchResult = 0;
            self.catchHealth = self.health;
        }
        else
        {
            self.catchTime = 0.0f;
            self.catchActive = 0;
            self.catchResult = 0;
        }
        return EFrameFlow::Stop;
    }

    // Over the fence onto the ledge: the player stands where his feet came down.
    static EFrameFlow FenceLanded(CPlayer& self, const char*, const char*)
    {
        CVector3D feet =
            (BoneTranslation(self.model, "right_foot") + BoneTranslation(self.model, "left_shoe")) *
            0.5f;
        feet.y = 0.0f;
        CVector3D landed;
        self.LocalToWorld(landed, feet);
        self.SetPositionNow(landed);
        if (self.actions)
            self.actions->Update(self.frameTime);
        ShowFists(self.model, true);
        if (auto* pLogo = dynamic_cast<CDynamicCollisionEntity*>(Find("KVOLOGO")))
            if (pLogo->rails.GetHead())
                self.SetCover(pLogo->rails.GetHead()->value);
        return EFrameFlow::Stop;
    }

    static EFrameFlow FenceStarted(CPlayer& self, const char*, const char*)
    {
        self.onLedge = true;
        ShowFists(self.model, false);
        return EFrameFlow::Next;
    }

    // Pulling Mr. Dickhead out of the waste bin: the nearest living zombie is put in the hands.
    static EFrameFlow PullDickhead(CPlayer& self, const char*, const char*)
    {
        if (!TimelinePlaying(ETimeLine::TakeDickHeadOut))
            return EFrameFlow::Next;
        CBaseEntity* pZombie = nullptr;
        if (self.floor)
            for (auto* pEntry = self.floor->zombiesByName.GetHead(); pEntry && !pZombie;
                 pEntry = pEntry->next)
            {
                CBaseEntity* pCandidate = pEntry->value;
                if (pCandidate && !pCandidate->hidden && pCandidate->health > 0.0f &&
                    CVector3D::SqrDist(pCandidate->renderedPosition, self.position) <
                        DICKHEAD_PULL_RANGE_SQUARED)
                    pZombie = pCandidate;
            }
        if (!pZombie)
            return EFrameFlow::Stop;
        pZombie->SetPosition(self.position + self.heading * DICKHEAD_PULL_DISTANCE);
        pZombie->SetDirection(self.heading);
        SetActionUnlessCurrent(pZombie, "pulldickhead");
        if (pZombie->actions && pZombie->actions->current)
            pZombie->actions->current->elapsed = ONE_FRAME;
        self.lookAtFlag = true;
        self.lookAtName = "";
        ShowFists(self.model, false);
        return EFrameFlow::StepDone;
    }

    static EFrameFlow DickheadPulled(CPlayer& self, const char*, const char*)
    {
        if (TimelinePlaying(ETimeLine::TakeDickHeadOut))
            ShowFists(self.model, true);
        return EFrameFlow::Next;
    }

    // Bare hands for the close work, fists again after it.
    static EFrameFlow BareHands(CPlayer& self, const char*, const char*)
    {
        if (self.model)
            self.model->SetReceiveShadowFactor(0.95f);
        ShowFists(self.model, false);
        return EFrameFlow::StepDone;
    }

    static EFrameFlow FistsAgain(CPlayer& self, const char*, const char*)
    {
        if (self.model)
            self.model->SetReceiveShadowFactor(0.7f);
        ShowFists(self.model, true);
        return EFrameFlow::StepDone;
    }

    // The carry begins once its set-up is over.
    static EFrameFlow CarryPartner(CPlayer& self, const char*, const char*)
    {
        if (self.syncedAction && self.syncedAction->active)
            if (auto* pPartner = dynamic_cast<CCharacterEntity*>(self.syncedAction->GetPartner()))
                self.CarryEntity(pPartner);
        return EFrameFlow::Next;
    }
};

namespace
{
constexpr char DETONATOR[] = "detonator";
constexpr char LIGHTER[] = "lighter";

constexpr int ALL = ALL_FRAMES_FIRST;
constexpr int END = ALL_FRAMES_LAST;
constexpr EFrameMatch WHOLE = EFrameMatch::Whole;
constexpr EFrameMatch PART = EFrameMatch::Part;
constexpr EFrameMatch ANY = EFrameMatch::AnyAction;
using P = STPlayerFrameEvents;

// Bodies falling to the floor; a caught player's pad rumbles instead. One sound a frame.
const STFrameEventRow<CPlayer> FALL_ROWS[] = {
    {0, PART, "zombiecatch", 7, 7, -1, nullptr, {}, &P::CatchRumble},
    {0, WHOLE, "impact3front", 8, 8, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact3back", 8, 8, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact4back", 8, 8, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact4front", 10, 10, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchfloor", 10, 10, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchdickheadfail", 12, 12, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact1front", 13, 13, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "impact2front", 13, 13, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchfrontfail", 50, 50, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchfront2fail", 58, 58, SOUND_GROUP_BODY_FALL},
    {0, WHOLE, "zombiecatchbackfail", 59, 59, SOUND_GROUP_BODY_FALL},
};

// The player's own frame events, after the character's and the falls.
const STFrameEventRow<CPlayer> PLAYER_FRAME_ROWS[] = {
    // 1. Single sounds of the story moves: at most one a frame.
    {1, WHOLE, "repairinit", 8, 8, -1, "fingercrack"},
    {1, WHOLE, "jumptoroof", 57, 57, -1, "slip"},
    {1, WHOLE, "fencejump", 15, 15, SOUND_GROUP_CLOTHES},
    {1, WHOLE, "fencejump", 40, 40, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "jumptoroof", 73, 73, SOUND_GROUP_BODY_FALL},
    {1, WHOLE, "pulldickhead", 33, 33, SOUND_GROUP_RUBBER},
    {1, WHOLE, "pulldickhead", 70, 70, SOUND_GROUP_RUBBER},
    {1, WHOLE, "pulldickhead", 127, 127, SOUND_GROUP_RUBBER},
    {1, WHOLE, "pulldickhead2", 25, 25, SOUND_GROUP_RUBBER},
    // 2. Typing at the desk.
    {2, WHOLE, "work", ALL, END, -1, nullptr, {}, &P::Typing},
    {2, WHOLE, "repair", ALL, END, -1, nullptr, {}, &P::Typing},
    // 3. A fatal impact.
    {3, WHOLE, "impact1front", 18, END, -1, nullptr, {}, &P::DieWhenDown},
    {3, WHOLE, "impact2front", 19, END, -1, nullptr, {}, &P::DieWhenDown},
    // 4.
    {4, ANY, nullptr, ALL, END, -1, nullptr, {}, &P::ChainWaiting},
    // 5.-7. The jump to the roof.
    {5, WHOLE, "jumptoroof", ALL, 49, -1, nullptr, {}, &P::RoofRunUp},
    {6, WHOLE, "jumptoroof", 54, 63, -1, nullptr, {EFFECT_BLOOD_SMALL, "left_shoe"}},
    {7, WHOLE, "jumptoroof", 63, END, -1, nullptr, {}, &P::RoofLanding},
    // 8. Over the fence, except while on top of it.
    {8, WHOLE, "fencejump", ALL, 24, -1, nullptr, {}, &P::FenceClimb},
    {8, WHOLE, "fencejump", 33, END, -1, nullptr, {}, &P::FenceClimb},
    // 9.
    {9, ANY, nullptr, ALL, END, -1, nullptr, {}, &P::Extinguisher},
    // 10. The detonator.
    {10, WHOLE, "usedetonatorinit", 24, END, -1, nullptr, {}, &P::TakeDetonator},
    {10, WHOLE, "usedetonatorend", 16, END, -1, nullptr, {}, &P::ShowOwnMesh<DETONATOR, false>},
    // 11. Picking up the lighter.
    {11, WHOLE, "picklighter", 24, 24, -1, nullptr, {}, &P::TakeLighter},
    {11, WHOLE, "picklighter", 81, END, -1, nullptr, {}, &P::ShowOwnMesh<LIGHTER, false>},
    {11, WHOLE, "picklighter", 39, 39, -1, nullptr, {}, &P::PickedLighterFlame},
    // 12.-14. Lighting the dynamite.
    {12, WHOLE, "lightdynamite", 14, END, -1, nullptr, {}, &P::DynamiteInHand},
    {12,
     WHOLE,
     "lightdynamite",
     41,
     87,
     -1,
     nullptr,
     {EFFECT_FUSE_SPARKS, "left_hand", -1.0f, 5.0f, 1.5f, 0.1f}},
    {13, WHOLE, "lightdynamite", 3, END, -1, nullptr, {}, &P::LighterInHand},
    {14, WHOLE, "lightdynamite", 19, 19, -1, nullptr, {}, &P::DynamiteLighterFlame},
    // 15.
    {15, PART, "run", ALL, END, -1, nullptr, {}, &P::CoffeeTrail},
    {15, PART, "walk", ALL, END, -1, nullptr, {}, &P::CoffeeTrail},
    // 16. Hand-offs of held items.
    {16, WHOLE, "jumptoarnoldinit", 6, END, -1, nullptr, {}, &P::Drop},
    {16, WHOLE, "leavegun", 5, END, -1, nullptr, {}, &P::Drop},
    {16, WHOLE, "leavefireext", 5, END, -1, nullptr, {}, &P::Drop},
    {16, WHOLE, "throwgun", 9, END, -1, nullptr, {}, &P::ThrowHeld},
    {16, WHOLE, "throwfireext", 11, END, -1, nullptr, {}, &P::ThrowHeld},
    {16, WHOLE, "attackgun", 9, 11, -1, nullptr, {}, &P::Strike},
    {16, WHOLE, "attackwfireext", 9, 15, -1, nullptr, {}, &P::Strike},
    {16, WHOLE, "attackw2fireext", 2, 5, -1, nullptr, {}, &P::Strike},
    {16, WHOLE, "shoot", 9, 9, -1, nullptr, {}, &P::Shoot},
    // 17.
    {17, WHOLE, "climbladder", ALL, END, -1, nullptr, {}, &P::ClimbLadder},
    // 18. Mr. Dickhead out of the waste bin.
    {18, WHOLE, "pulldickhead3", 3, 3, -1, nullptr, {}, &P::ShowDickheadInBin},
    {18, WHOLE, "pulldickhead3", 51, END, -1, nullptr, {}, &P::DickheadMusic},
    {18, WHOLE, "pulldickhead4", 27, 27, -1, nullptr, {}, &P::ReleaseDickhead},
    // 19. Catching him with the waste bin.
    {19, WHOLE, "catchdickheadwastebin", 24, END, -1, nullptr, {}, &P::CatchDickhead},
    // 20.-24.
    {20, WHOLE, "placeleg", 13, 13, -1, nullptr, {}, &P::PlaceLeg},
    {21, PART, "attack", 1, 1, -1, nullptr, {}, &P::AttackMood},
    {22, PART, "zombiecatch", 1, 1, -1, nullptr, {}, &P::CaughtMood},
    {23, PART, "interact", 7, 7, -1, nullptr, {}, &P::InteractWithTarget},
    {23, WHOLE, "pickdynamite", 7, 7, -1, nullptr, {}, &P::InteractWithTarget},
    {23, WHOLE, "pickdynamite", 25, 25, -1, nullptr, {}, &P::DynamiteFound},
    {23, WHOLE, "pickdynamite", 118, END, -1, nullptr, {}, &P::DynamiteTaken},
    {24, WHOLE, "usedickhead", 15, 15, -1, nullptr, {}, &P::BinOffDickhead},
    {24, WHOLE, "usedickhead", 20, 20, -1, nullptr, {}, &P::InteractWithTarget},
    {24, WHOLE, "endusedickhead", 137, 137, -1, nullptr, {}, &P::ThrowDickhead},
    // 25. Footsteps: one a frame.
    {25, PART, "run", 6, 6, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "run", 18, 18, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthleft", 6, 6, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthleft", 18, 18, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthright", 6, 6, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "lowstealthright", 18, 18, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "walk", 7, 7, SOUND_GROUP_FOOTSTEPS},
    {25, PART, "walk", 21, 21, SOUND_GROUP_FOOTSTEPS},
    // 26. Vending machines.
    {26, WHOLE, "usemachine", ALL, END, -1, nullptr, {}, &P::VendingMachine},
    // 27., 28.
    {27, WHOLE, "place", 6, END, -1, nullptr, {}, &P::PutDown},
};

constexpr EActionSide OLD = EActionSide::Old;
constexpr EActionSide NEW = EActionSide::New;

// What the start of one action and the end of the last do, after the character's own.
const STActionChangeRow<CPlayer> PLAYER_CHANGE_ROWS[] = {
    // 1.-5. Sounds, and the sources that end with their action.
    {1, NEW, PART, "stealthinit", SOUND_GROUP_STEALTH_ENTER},
    {2, NEW, PART, "stealthright", -1, &P::SlideSound},
    {2, NEW, PART, "stealthleft", -1, &P::SlideSound},
    {3, OLD, WHOLE, "repair", -1, &P::StopTyping},
    {4, NEW, PART, "zombiecatch", -1, &P::CaughtSounds},
    {5, NEW, ANY, nullptr, -1, &P::AttackEffort},
    // 6., 7. Stealth steering, and the facing once the cover entry is over.
    {6, NEW, ANY, nullptr, -1, &P::StealthSteering},
    {7, OLD, PART, "stealthinit", -1, &P::FaceOutOfCover},
    // 8.-13.
    {8, NEW, WHOLE, "jumptoarnoldinit", -1, &P::JumpEffort},
    {9, NEW, WHOLE, "jumptoarnold", -1, &P::JumpCry},
    {10, NEW, PART, "deathpose", -1, &P::DeathPose},
    {11, NEW, PART, "attackw", -1, &P::ArmedAttack},
    {12, NEW, WHOLE, "usemachine", -1, &P::UseMachine},
    {13, NEW, WHOLE, "jumptoarnoldinit", -1, &P::JumpToHelicopter},
    // 14.
    {14, NEW, PART, "zombiecatch", -1, &P::CatchStruggle},
    // 15., 16. Over the fence onto the ledge.
    {15, OLD, WHOLE, "fencejump", -1, &P::FenceLanded},
    {16, NEW, WHOLE, "fencejump", -1, &P::FenceStarted},
    // 17. Pulling Mr. Dickhead out of the waste bin, while that sequence plays.
    {17, NEW, WHOLE, "pulldickhead", -1, &P::PullDickhead},
    {17, OLD, WHOLE, "pulldickhead4", -1, &P::DickheadPulled},
    // 18. The hands for the close work; the carry begins.
    {18, NEW, WHOLE, "repairinit", -1, &P::BareHands},
    {18, NEW, WHOLE, "whyinit", -1, &P::BareHands},
    {18, OLD, WHOLE, "repairend", -1, &P::FistsAgain},
    {18, OLD, WHOLE, "whyend", -1, &P::FistsAgain},
    {18, OLD, WHOLE, "carryinit", -1, &P::CarryPartner},
};
} // namespace

void CPlayer::OnActionChanged(const char* pszOldAction, const char* pszNewAction)
{
    CCharacterEntity::OnActionChanged(pszOldAction, pszNewAction);
    CallActionChangeEvents(PLAYER_CHANGE_ROWS, *this, pszOldAction, pszNewAction);
}

void CPlayer::PlayFallSounds(const char* pszAction, int nFrame)
{
    CallFrameEvents(FALL_ROWS, *this, pszAction, nFrame);
}

void CPlayer::OnActionFrame(const char* pszAction, int nFrame)
{
    CCharacterEntity::OnActionFrame(pszAction, nFrame);
    PlayFallSounds(pszAction, nFrame);
    CallFrameEvents(PLAYER_FRAME_ROWS, *this, pszAction, nFrame);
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
        Effect(head, EFFECT_SMOKE_PUFF_FAINT, 1.0f);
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
            PlayGroup(this, SOUND_GROUP_IMPACT_FLOOR);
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
