/*
 * A zombie's blows and the blows it takes: its strike, blood, knock-back, crashing through
 * furniture, the impact actions with the zombies' own counters, damage, the burst head, being
 * blown apart, provoking the zombies around, the finishers' outcomes and the model kept out of
 * walls during an impact.
 */
#include "ai/workers/Pawn.h"
#include "ai/zombies/Zombie.h"
#include "ai/workers/HitPipeline.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "V7R/RenderValues.h"
#include "ai/core/AIBase.h"
#include "app/SteamManager.h"
#include "entities/ActionController.h"
#include "entities/CharacterText.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/ModelBones.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "shared/KvoDList.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Polygon.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "story/TimeLineManager.h"
#include "supply/WeaponDefinition.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace
{
// The blow: reach and damage, a running lunge's, and the share of it by difficulty.
constexpr float STRIKE_REACH = 15.0f;
// The three difficulties turn this into 12.5, 18.75 and 25.
constexpr float STRIKE_DAMAGE = 25.0f;
constexpr float LUNGE_REACH = 32.0f;
// By difficulty a lunge deals 20, 30 or 40.
constexpr float LUNGE_DAMAGE = 40.0f;
constexpr float DAMAGE_SHARES[] = {0.5f, 0.75f, 1.0f};
// Lies in model space, ten units along z. Reach is measured from this point and not from the
// zombie's own position.
const CVector3D STRIKE_POINT(0.0f, 0.0f, 10.0f);

constexpr float PROVOKE_RADIUS = 100.0f;
// Blood of a blow.
constexpr int BLOW_BLOOD_TRAILS = 20;
constexpr int BLOW_FLOOR_SPLATS = 4;
constexpr float BLOW_WALL_SPLAT_RADIUS = 50.0f;
constexpr int BLOW_WALL_SPLATS = 2;
// The burst head.
constexpr int HEAD_BLOOD_TRAILS = 10;
constexpr float HEAD_SHAKE = 6.0f;
// Serves both as the length of the shake and as the limit ShakeForHead compares with, so a longer
// shake is not cut short.
constexpr float HEAD_SHAKE_SECONDS = 0.25f;
constexpr float HEAD_WALL_SPLAT_RADIUS = 50.0f;
constexpr int HEAD_WALL_SPLATS = 4;
constexpr int SCREEN_SPLATS = 3;
constexpr float PAD_SECONDS = 0.25f;
// Has to cover the same indices, 0 to 3, that SetSkin can show. Otherwise a face could survive the
// burst.
constexpr int FACE_VARIANTS = 4;
// Blown apart.
constexpr float BLOWN_SHAKE = 5.0f;
constexpr float BLOWN_SHAKE_SECONDS = 0.25f;
// The model is kept out of walls during an impact.
constexpr float HEAD_PROBE_UP = 8.0f;
constexpr float WALL_KEEP_OFF = 10.0f;
// Negative because a back impact shifts the model the other way along z, and slightly further: 30
// becomes -34.5.
constexpr float BACK_WALL_FACTOR = -1.15f;
constexpr float WALL_EASE_RATE = 10.0f;

constexpr const char* ZOMBIES_KILLED = "ZOMBIES_KILLED";
// What a rescued team-mate says.
constexpr const char* THANKS_LINES[] = {" Thanks Orrin! ", " That was close! ", " I Had this! ",
                                        " They almost got me! ", " Phew! Thanks! "};

// False for a null entity and while no player exists, so callers may pass a partner or killer
// unchecked.
bool IsPlayer(const CBaseEntity* pEntity)
{
    const CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    return pPlayer && pEntity == static_cast<const CBaseEntity*>(pPlayer);
}

// Returns an empty string when there is no entity, controller or action, which lets callers search
// the result directly.
const char* CurrentName(const CBaseEntity* pEntity)
{
    return pEntity && pEntity->actions && pEntity->actions->current
               ? TextOf(pEntity->actions->current->name)
               : "";
}

void RaiseZombiesKilled()
{
    CSteamManager* pSteam = CSteamManager::GetInstance();
    // A statistic not yet in the table counts as 0, so the first kill stores 1.
    const auto* pEntry = pSteam->m_Stats.Find(ZOMBIES_KILLED);
    pSteam->SetStat(ZOMBIES_KILLED, (pEntry ? pEntry->value : 0) + 1);
}

// The camera shakes for a burst head only while the zombie is in view and no longer shake runs.
void ShakeForHead(IModel* pModel)
{
    CGameCamera* pCamera = CGameCamera::GetInstance();
    if (pModel && pModel->IsInFrustum() && pCamera->shakeTime <= HEAD_SHAKE_SECONDS)
    {
        pCamera->shakeAmplitude = HEAD_SHAKE;
        pCamera->shakeTime = HEAD_SHAKE_SECONDS;
    }
}

// Includes the kill statistic, so a path that calls this must not raise it again.
// LodgeFinisherWeapon calls it only where it does not go through CrushHead.
void BloodOnThePlayer()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    RaiseZombiesKilled();
    pWorld->VibratePad(PAD_SECONDS);
    if (pWorld->player)
        for (int i = 0; i < SCREEN_SPLATS; ++i)
            pWorld->player->AddScreenBloodSplat(true);
}

// Gives the partner without asking whether the synced action is active. Callers that depend on
// that test it themselves.
CCharacterEntity* SyncedPartner(const CZombie& zombie)
{
    return zombie.syncedAction ? dynamic_cast<CCharacterEntity*>(zombie.syncedAction->GetPartner())
                               : nullptr;
}

bool HitIgnoredByScene()
{
    return StorySetting(EStorySetting::ZombiesIgnoreBlows);
}

// The heavy counter alternates 3, 4, 3, and the light one below 1, 2, 1, so successive blows do
// not repeat the same animation.
int OtherHeavy(int n)
{
    return n == 3 ? 4 : 3;
}

int OtherLight(int n)
{
    return n == 1 ? 2 : 1;
}

void PlayImpact(CZombie& zombie, const char* pszAction)
{
    if (!zombie.actions)
        return;
    // When the same impact is already playing, relax is set in between so that the second call is
    // a real change of action and not a request for the current one.
    if (zombie.actions->current && zombie.actions->current->name == pszAction)
        zombie.actions->SetAction(zombie.actions->GetAction("relax"));
    zombie.actions->SetAction(zombie.actions->GetAction(pszAction));
}

bool IgnoresBlows(CPawn& self)
{
    // The cast is unchecked: this table of rules must be used only for a CZombie, as
    // CZombie::TakeHit does.
    auto& zombie = static_cast<CZombie&>(self);
    return (zombie.actions && zombie.actions->IsPlaying("breakdoor")) || HitIgnoredByScene() ||
           zombie.entryActive;
}

// After the finale the player's first blow provokes a zombie and those around it.
bool Provoked(CPawn& self, STBlow& blow)
{
    if (blow.byPlayer && CGameStateManager::GetInstance()->m_state >= STORY_STATE_AFTER_FINALE &&
        self.ai && !self.ai->provoked)
    {
        // The alert goes out only while this zombie is still unprovoked, so later blows do not
        // repeat it.
        CAIBase::AlertZombiesAround(self.position, PROVOKE_RADIUS);
        self.ai->provoked = true;
    }
    return true;
}

void KnockOffBin(CPawn& self)
{
    static_cast<CZombie&>(self).KnockOffWasteBin();
}

// Pushed back with an impact or thrown over furniture. A blow in a synced scene breaks only a
// zombie catch (a rescued team-mate thanks the player) and does nothing else; a killing blow
// crushes the head.
bool React(CPawn& self, STBlow& blow)
{
    auto& zombie = static_cast<CZombie&>(self);
    // A zombie that cannot react takes no damage here either, because the health is lowered
    // further down.
    if (!zombie.CanReactToHit())
        return true;
    // A zombie thrown over furniture skips the push, the impact action and the synced-action
    // rules, but still takes the damage below.
    if (!VaultOverFurniture(zombie, blow))
    {
        // The spot is worked out first and used only after the synced action has been dealt with,
        // so a blow that is refused there moves nobody.
        const CVector3D aimed = PushBackSpot(zombie, blow);
        char szImpact[32];
        FaceImpact(zombie, blow.push, blow.heavy ? CZombie::heavyImpact : CZombie::lightImpact,
                   szImpact);
        if (zombie.syncedAction && zombie.syncedAction->active)
        {
            const char* pszMine = CurrentName(&zombie);
            // Leaving here skips the damage too. Only a catch that has not yet reached its "fail"
            // action can be broken by a blow.
            if (!Contains(pszMine, "zombiecatch") || Contains(pszMine, "fail"))
                return false;
            auto* pVictim = dynamic_cast<CPawn*>(zombie.syncedAction->GetPartner());
            if (blow.byPlayer && pVictim && pVictim->kind == EEntityKind::OfficeWorker &&
                pVictim->teamMember)
                pVictim->Say(CKvoString(THANKS_LINES[KvoRand() % 5]), CKvoString(""), nullptr,
                             false, 0.0f, 0.0f);
            // The catch must end before the impact is played, so that the zombie is no longer
            // bound to its victim when it is pushed away.
            zombie.syncedAction->SetActive(false, true);
        }
        // Without an AI, or when the spot is not walkable, the zombie takes the impact where it
        // stands.
        if (zombie.ai && zombie.ai->IsWalkable(aimed))
            zombie.SetPosition(aimed);
        PlayImpact(zombie, szImpact);
        // Both counters are static and shared by all zombies. Each impact advances both, whichever
        // was played: light 1 and heavy 3 become 2 and 4.
        CZombie::lightImpact = OtherLight(CZombie::lightImpact);
        CZombie::heavyImpact = OtherHeavy(CZombie::heavyImpact);
    }
    PlayGroupAt(SOUND_GROUP_FLESH_IMPACT, &zombie);
    zombie.health -= blow.damage;
    // Exactly zero is death: a blow of 25 kills a zombie with 25 left.
    if (zombie.health <= 0.0f)
    {
        if (blow.byPlayer)
            RaiseZombiesKilled();
        zombie.health = 0.0f;
        zombie.CrushHead();
    }
    else
    {
        if (zombie.ai)
            zombie.ai->OnHit(blow.attacker);
        // A surviving zombie cries out on about two blows in three.
        if (KvoRand() % 3 != 0)
            PlayGroupAt(zombie.female ? SOUND_GROUP_WOMAN_ZOMBIE_IMPACT : SOUND_GROUP_ZOMBIE_IMPACT,
                        &zombie);
    }
    return true;
}

// Agents' blows hurt a zombie; thrown objects only stagger it, and not at all in a scene.
constexpr STHitRow ZOMBIE_HITS = {
    .ignores = IgnoresBlows,
    .onCurrentFloor = true,
    .playerByKind = false,
    .agentsFight = true,
    .thrownShieldedFirst = true,
    .counted = Provoked,
    .bloodTrails = BLOW_BLOOD_TRAILS,
    .floorSplats = BLOW_FLOOR_SPLATS,
    .wallSplatRadius = BLOW_WALL_SPLAT_RADIUS,
    .wallSplats = BLOW_WALL_SPLATS,
    .puffAtRenderedPosition = true,
    .beforeWeighing = KnockOffBin,
    .vaultsFurniture = true,
    .react = React,
};
} // namespace

// Strikes everything in reach of one point ahead of the zombie, not just a chosen target. Each
// entity struck gets the full damage.
void CZombie::MeleeStrike()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    float reach = STRIKE_REACH;
    float damage = STRIKE_DAMAGE;
    if (Contains(CurrentName(this), "attackrun"))
    {
        reach = LUNGE_REACH;
        damage = LUNGE_DAMAGE;
    }
    const int difficulty = CGameWorld::GetInstance()->options.difficulty;
    // Difficulty is clamped to the three shares, so -1 uses the first and 5 the last.
    damage *= DAMAGE_SHARES[difficulty <= 0 ? 0 : (difficulty >= 2 ? 2 : 1)];
    CVector3D strikePoint;
    LocalToWorld(strikePoint, STRIKE_POINT);

    for (auto* pEntry = pFloor->flaggedByName.GetHead(); pEntry; pEntry = pEntry->next)
    {
        CBaseEntity* pEntity = pEntry->value;
        // Zombies do not hurt one another, and entities already marked killed may still be in the
        // list.
        if (!pEntity || pEntity->killed || pEntity == this || pEntity->kind == EEntityKind::Zombie)
            continue;
        if (pEntity->IgnoresCollisionWith(nullptr) && !pEntity->passThrough)
            continue;
        // Height is ignored and squares are compared to save the root. At reach 15, an offset of 9
        // and 12 gives exactly 225 and is still struck.
        if (FlatSquaredDistance(pEntity->position, strikePoint) > reach * reach)
            continue;
        CVector3D wallHit;
        // The ray runs to the strike point, not to the entity, so it tells where a wall cuts off
        // the blow itself.
        CPolygon* pWall = pFloor->RayCast(position, strikePoint, &wallHit, nullptr, true,
                                          CScenario::SURFACE_ALL, nullptr);
        auto* pOwner = pWall ? dynamic_cast<CDynamicCollisionEntity*>(
                                   static_cast<CBaseEntity*>(pWall->GetOwner()))
                             : nullptr;
        // With a wall hit at distance 8, an entity at 6 is struck (36 <= 64) and one at 12 is not.
        // The exception is an entity attached to the very object that owns the wall, which would
        // otherwise be shielded by its own collision.
        const bool bStruck = !pWall ||
                             FlatSquaredDistance(pEntity->position, position) <=
                                 FlatSquaredDistance(wallHit, position) ||
                             (pOwner && pOwner->attachedNames.Contains(pEntity->name));
        if (!bStruck)
            continue;
        pEntity->TakeHit(damage, this, renderedPosition);
        OnDealtHit(pEntity, damage);
    }
}

void CZombie::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    TakeBlow(*this, ZOMBIE_HITS, damage, pAttacker, from);
}

// Moves only the drawn model, through its root offset. The zombie's position is untouched, so
// collision and reach do not change.
void CZombie::UpdateHeldItemPose()
{
    CScenario* pFloor = CGameWorld::GetInstance()->currentScenario;
    if (!pFloor)
        return;
    const float dt = frameTime;
    const char* pszAction = CurrentName(this);
    CVector3D target(0.0f, 0.0f, 0.0f);
    // Outside an impact near a wall the target is zero and this slow rate lets the offset fade
    // instead of snapping back.
    float rate = dt;
    if (Contains(pszAction, "impact"))
    {
        const CVector3D head =
            BoneWorldPoint(model, "head", position) + CVector3D(0.0f, HEAD_PROBE_UP, 0.0f);
        CVector3D hit;
        if (pFloor->RayCast(position, head, &hit, nullptr, true, CScenario::SURFACE_WALLS, nullptr))
        {
            // The shift grows with the distance to the wall: a hit 20 units away gives 30, or
            // -34.5 for a back impact.
            float k = std::sqrt(FlatSquaredDistance(position, hit)) + WALL_KEEP_OFF;
            if (Contains(pszAction, "back"))
                k *= BACK_WALL_FACTOR;
            if (std::fabs(k) > 0.0f)
            {
                target = CVector3D(0.0f, 0.0f, k);
                rate = WALL_EASE_RATE * dt;
            }
        }
    }
    // At dt 0.02 the factor is 0.2 toward a wall offset but only 0.02 on the way back.
    rootOffset = LerpVector(rootOffset, target, rate);
    if (model)
        model->SetRootTranslation(&rootOffset);
}

void CZombie::KillWithImpact(CZombie* pZombie, const CVector3D& from)
{
    if (!pZombie)
        return;
    // Advanced before use, whereas React advances after playing. Either way the next heavy impact
    // differs from this one.
    heavyImpact = OtherHeavy(heavyImpact);
    char szImpact[32];
    FaceImpact(*pZombie, FlatUnit(pZombie->renderedPosition - from), heavyImpact, szImpact);
    // Ending the synced action first also means CrushHead finds it inactive, and so does not put
    // blood on the player's screen or raise the statistic.
    if (pZombie->syncedAction && pZombie->syncedAction->active)
        pZombie->syncedAction->SetActive(false, false);
    if (pZombie->actions)
        pZombie->actions->SetAction(pZombie->actions->GetAction(szImpact));
    pZombie->health = 0.0f;
    pZombie->CrushHead();
}

// The common end of a zombie whose head is destroyed: effects, debris, zero health and the hidden
// face. Callers may have set health to zero already, and that does not stop it.
void CZombie::CrushHead()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CCharacterEntity* pPartner = SyncedPartner(*this);
    if (syncedAction && syncedAction->active && IsPlayer(pPartner))
        BloodOnThePlayer();
    // The weapon's sound needs only a partner holding one, while the screen blood above also needs
    // an active synced action.
    if (pPartner && pPartner->heldWeapon)
        PlayGroupAt(pPartner->heldWeapon->hitSoundGroup, this);
    const CVector3D head = BoneWorldPoint(model, "head", renderedPosition);
    pWorld->SpawnEffect(head + CVector3D(0.0f, 5.0f, 0.0f), EFFECT_BLOOD, 1.0f, nullptr, nullptr,
                        nullptr);
    for (int i = 0; i < 2; ++i)
        pWorld->SpawnEffect(
            head + RandomVector(CVector3D(-5.0f, 2.5f, -5.0f), CVector3D(5.0f, 5.0f, 5.0f)),
            EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    pWorld->SpawnBloodTrails(head, HEAD_BLOOD_TRAILS);
    ShakeForHead(model);
    PlayGroupAt(SOUND_GROUP_HEAD_CRUSH, this);
    // The skin is passed on so that the debris can match the face being hidden below.
    SpawnZombieHeadDebris(DebrisSpawner::GetInstance(), skin, head);
    pWorld->SplatBloodOnWalls(head, HEAD_WALL_SPLAT_RADIUS, HEAD_WALL_SPLATS);
    SetHealth(0.0f);
    // Counts each burst head in the present story state, whoever caused it, unlike the statistic
    // for the player's kills.
    ++CGameStateManager::GetInstance()->m_killsInState;
    if (!model)
        return;
    char szMesh[16];
    // Hides every variant instead of only the current skin. The neck meshes are not in the list
    // and stay visible.
    for (int i = 0; i < FACE_VARIANTS; ++i)
        for (const char* pszPattern : {"face%i", "eyeL%i", "eyeR%i"})
        {
            std::snprintf(szMesh, sizeof(szMesh), pszPattern, i);
            model->SetMeshVisible(szMesh, false);
        }
}

// Leaves no corpse behind to wait for UpdateCorpse: the body breaks up and the entity is killed at
// once.
void CZombie::BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller)
{
    if (IsInvulnerable())
        return;
    if (model && model->IsInFrustum())
        ShakeCamera(BLOWN_SHAKE, BLOWN_SHAKE_SECONDS);
    // The partner's scene is ended before Kill, while this zombie still exists to be released from
    // it.
    if (syncedAction && syncedAction->active)
        syncedAction->SetActive(false, true);
    BreakIntoPieces();
    Kill();
    if (IsPlayer(pKiller))
        RaiseZombiesKilled();
}

// Only effects: health, face meshes and the kill counters are left alone, so it can accompany a
// finisher that has not killed yet.
void CZombie::SpillHeadBlood()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    const CVector3D head = BoneWorldPoint(model, "head", renderedPosition);
    for (int i = 0; i < 4; ++i)
        pWorld->SpawnEffect(
            head + RandomVector(CVector3D(-2.0f, 5.0f, -2.0f), CVector3D(2.0f, 5.0f, 2.0f)),
            EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    pWorld->SpawnBloodTrails(head, HEAD_BLOOD_TRAILS);
    ShakeForHead(model);
}

// Ends a finisher in one of two ways: the weapon stays in the head as a mesh of the zombie's
// model, or the head bursts and the weapon breaks. Does nothing outside an active synced action
// with a character.
void CZombie::LodgeFinisherWeapon()
{
    CCharacterEntity* pPartner = SyncedPartner(*this);
    if (!syncedAction || !syncedAction->active || !pPartner)
        return;
    const CWeaponDefinition* pWeapon = pPartner->heldWeapon;
    if (pWeapon)
        PlayGroupAt(pWeapon->hitSoundGroup, this);
    health = 0.0f;
    const char* pszWeapon = pWeapon ? TextOf(pWeapon->itemName) : "";
    // The model must own a mesh named exactly like the weapon's item. An empty name, a missing
    // mesh or no model leads to the burst head.
    if (!model || pszWeapon[0] == '\0' || !model->HasMesh(pszWeapon))
    {
        CrushHead();
        // Needs the synced action still active, so it must come before anything that ends the
        // scene.
        BreakFinisherWeapon();
        return;
    }
    PlayGroupAt(SOUND_GROUP_HEAD_CRUSH, this);
    if (IsPlayer(pPartner))
        BloodOnThePlayer();
    // The name is stored before the partner's hand is emptied, because pszWeapon was read from the
    // weapon held there.
    lodgedWeapon = pszWeapon;
    pPartner->SetHeldItem(CKvoString(""));
    // The partner no longer holds a weapon, so the default must not remain one that belongs to it.
    if (pPartner->actions)
        pPartner->actions->defaultName = "relax";
    model->SetMeshVisible(lodgedWeapon.GetText(), true);
}

// The partner does the breaking, since the weapon is in its hands. Outside an active synced action
// the call has no effect.
void CZombie::BreakFinisherWeapon()
{
    CCharacterEntity* pPartner = SyncedPartner(*this);
    if (!syncedAction || !syncedAction->active || !pPartner)
        return;
    pPartner->BreakFinisherWeaponAtHead();
}
