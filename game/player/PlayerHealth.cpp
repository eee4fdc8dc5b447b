// The player's health and what changes it: regeneration, melee hits, explosions, burning and
// death with its game over; his own blows' feedback, the screen blood splats, the chained wide
// attacks, the gun, the coffee boost, the soda shock wave and the reset at a checkpoint (see
// Player.h).
#include "player/Player.h"

#include "V7R/RenderValues.h"
#include "V7R/IFXManager.h"
#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "ai/core/BehaviourType.h"
#include "gui/GUIButton.h"
#include "sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "props/PooledEffects.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"
#include "world/GameOverKinds.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{
// Health regained per second at difficulties 0, 1 and 2.
constexpr float REGENERATION_RATES[] = {6.0f, 4.5f, 3.0f};
// A second blow 0.1 after an accepted one is dropped, while one 0.25 after it counts. Only
// accepted hits restart the interval.
constexpr float HIT_INTERVAL = 0.25f; // clock units between accepted melee hits
constexpr float PUSH_DISTANCE = 16.0f;
constexpr float HARD_PUSH_DISTANCE = 24.0f;
constexpr float BURN_DAMAGE_PER_SECOND = 200.0f;
constexpr float BURN_DEATH_POSE_SECONDS = 1.4f;
constexpr float BURN_INVULNERABILITY = 1.0f; // renewed every burning frame: no hits meanwhile
// A splat is added only while the camera is nearer than this to the player (squared).
constexpr float SPLAT_CAMERA_DISTANCE_SQUARED = 200.0f * 200.0f;
constexpr float GAME_OVER_SECONDS = 5.0f;
constexpr float INPUT_LOCK_AFTER_BURST = 2.0f;
constexpr float RESET_INVULNERABILITY = 1.0f;
constexpr float HELICOPTER_HIT_RADIUS = 40.0f;
constexpr float SHOT_HEIGHT = 20.0f;
constexpr float SHOT_RANGE = 1000.0f;
const CVector3D MUZZLE(6.0f, 20.0f, 16.0f); // in the shooter's model space

// Both ends are possible: 0 when KvoRand gives 0, and 1 when it gives KVO_RAND_MAX.
float Random01()
{
    return static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX);
}

// Needs the exact action name, so "impact1front" does not match "impact2front". Missing actions,
// or no current action, give false, so callers need no null test of their own.
bool CurrentIs(const CActionController* pActions, const char* name)
{
    return pActions && pActions->current && pActions->current->name == name;
}

bool CurrentContains(const CActionController* pActions, const char* text)
{
    return pActions && pActions->IsPlayingLike(text);
}

// Makes the named action current unless it is missing or already current.
void SetActionIfAny(CActionController* pActions, const char* name)
{
    if (!pActions)
        return;
    // An action that is already current is left alone, so calling this every frame does not set it
    // again and again.
    if (CAction* pAction = pActions->GetAction(name); pAction && pActions->current != pAction)
        pActions->SetAction(pAction);
}

// The world position of one of the entity's bones.
CVector3D BoneInWorld(CBaseEntity& entity, const char* bone)
{
    CVector3D out(0.0f, 0.0f, 0.0f);
    // Without a model the result is the world origin, not the entity's position.
    if (!entity.model)
        return out;
    CMatrix4x4 matrix;
    // The bone matrix is relative to the model, so its translation still has to go through
    // LocalToWorld.
    entity.model->GetBoneMatrix(&matrix, bone);
    entity.LocalToWorld(out, matrix.GetTranslation());
    return out;
}

// A point projected to screen fractions, y counted upward as the screen effects take it.
void ProjectForEffects(IRenderDevice* pDevice, const CVector3D& point, float* pX, float* pY)
{
    // The sizes start at zero and are tested before dividing, so a device that reports no size
    // gives 0 for both fractions. Pixel rows count downward, hence the flip: row 270 of 1080
    // becomes 1 - 0.25 = 0.75.
    float W = 0.0f, H = 0.0f;
    pDevice->GetScreenSizeF(&W, &H);
    int pixels[2] = {0, 0};
    pDevice->WorldToScreen(&point, pixels);
    *pX = W > 0.0f ? static_cast<float>(pixels[0]) / W : 0.0f;
    *pY = H > 0.0f ? 1.0f - static_cast<float>(pixels[1]) / H : 0.0f;
}

bool CameraNear(const CPlayer& player)
{
    // Both sides of the comparison are squared, which saves the square root. At exactly 200 units
    // the camera no longer counts as near.
    const CVector3D& camera = CGameCamera::GetInstance()->position;
    return CVector3D::SqrDist(camera, player.renderedPosition) < SPLAT_CAMERA_DISTANCE_SQUARED;
}
} // namespace

float CPlayer::RegenerationRate(int difficulty)
{
    // The last index comes from the table itself, so adding a rate needs no change here.
    // Difficulties outside the table take the nearest end: -1 gives 6.0 and 5 gives 3.0.
    const int last = static_cast<int>(std::size(REGENERATION_RATES)) - 1;
    return REGENERATION_RATES[std::clamp(difficulty, 0, last)];
}

void CPlayer::Regenerate(float dt)
{
    // Zero health never regenerates, so a dead player cannot come back to life this way. The cap
    // below stops the last step from overshooting maxHealth.
    if (health <= 0.0f || health >= maxHealth)
        return;
    const float rate = RegenerationRate(CGameWorld::GetInstance()->options.difficulty);
    health = std::min(maxHealth, health + dt * rate);
}

// Applies one blow in a fixed order: refusals, effects, damage, push back, reaction, facing. The
// damage has to come before the push, because the push distance and the reaction both depend on
// the health that is left.
void CPlayer::TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // These refusals come before the cover check, so a blow ignored here leaves his cover as it
    // was. One refused by the second test below has already had the cover checked.
    if (invulnerableTime > 0.0f || watchingCameras || !pWorld->currentScenario ||
        (syncedAction && syncedAction->active))
        return;
    // A blow takes him out of cover when no wall is left behind him.
    CheckCover();
    const double now = CGameWorld::GetInstance()->playSeconds;
    // A negative gameOverDuration means that no game over is running. The two hard impact
    // reactions shield him while they play; the soft ones do not, so only HIT_INTERVAL spaces out
    // blows during those.
    if (health == 0.0f || pWorld->gameOverDuration >= 0.0f || scriptedEngagement != 0 ||
        now - lastHitTime < HIT_INTERVAL || CurrentIs(actions, "impact1front") ||
        CurrentIs(actions, "impact2front"))
        return;

    const CVector3D blood =
        renderedPosition +
        CVector3D(RandomFloat(0.0f, 10.0f), RandomFloat(5.0f, 15.0f), RandomFloat(0.0f, 10.0f));
    pWorld->SpawnEffect(blood, EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    const CVector3D spark =
        BoneInWorld(*this, "spine") +
        CVector3D(RandomFloat(-4.0f, 4.0f), RandomFloat(0.0f, 6.0f), RandomFloat(-4.0f, 4.0f));
    pWorld->SpawnEffect(spark, EFFECT_SMOKE_PUFF_FAINT, 1.0f, nullptr, nullptr, nullptr);
    PlayGroupAt(SOUND_GROUP_FLESH_IMPACT, this);
    pWorld->VibratePad(0.15f);
    lastHitTime = now;

    health -= damage;
    // Health is held at exactly 0 because the refusal test above compares it with 0.0f; a negative
    // value would slip past and let a dead player be hit again.
    if (health < 0.0f)
    {
        health = 0.0f;
        PlayGroupAt(SOUND_GROUP_ORRIN_DEATH, this);
    }
    else
    {
        PlayGroupAt(SOUND_GROUP_ORRIN_IMPACT, this);
    }
    PutDownCarried();
    // The blow knocks the spraying off.
    StopExtinguisherSound();
    spraying = false;

    // Despite its name this is the direction he ends up facing: toward the attacker, or his
    // present heading when there is none. Where he is moved is worked out from the position passed
    // in as the blow's origin.
    CVector3D push = heading;
    float distance = PUSH_DISTANCE;
    bool pushed = true;
    if (pAttacker)
    {
        push = CVector3D(pAttacker->renderedPosition.x - renderedPosition.x, 0.0f,
                         pAttacker->renderedPosition.z - renderedPosition.z);
        push.Normalize();
        // Zombies other than BRADZOMBIE push 24 units instead of 16 if he is already reeling, if
        // they hit at a run, or if this blow left him under half health. With a maximum of 100,
        // going from 55 to 45 is enough.
        if (pAttacker->kind == EEntityKind::Zombie && !(pAttacker->name == "BRADZOMBIE") &&
            (CurrentContains(actions, "impact") ||
             CurrentContains(pAttacker->actions, "attackrun") || health < maxHealth / 2.0f))
            distance = HARD_PUSH_DISTANCE;
    }

    CVector3D target;
    // If no push back position is found he stays where he is, and clearing the flag selects a soft
    // reaction further down.
    if (!pWorld->currentScenario->FindPushBackPosition(this, from, distance, target))
    {
        target = renderedPosition;
        pushed = false;
    }
    // The way is tested with a margin of a quarter over his radius, so a radius of 5 needs 6.25
    // units clear. A blocked way cancels the whole push; it is not shortened.
    if (!pWorld->currentScenario->IsPathClear(renderedPosition, target, 1.25f * radius))
    {
        target = renderedPosition;
        pushed = false;
    }
    SetPosition(target);

    SetActionIfAny(actions, "relax");
    const char* reaction = "impactsoftfront";
    // A blow that moves or kills him gets one of the two hard reactions at even odds. Otherwise he
    // flinches in place, from behind if both face within about 60 degrees of each other (dot
    // product over 0.5); the direction is then reversed so that he keeps his back to the attacker.
    if (pushed || health <= 0.0f)
    {
        reaction = KvoRand() % 2 != 0 ? "impact1front" : "impact2front";
    }
    else if (pAttacker && CVector3D::Dot(pAttacker->renderedFacing, renderedFacing) > 0.5f)
    {
        reaction = "impactsoftback";
        push = push * -1.0f;
    }
    if (actions)
        actions->PlayAction(reaction, false);

    // Facing, heading and movement input are all given the same direction. BlowToPieces reads
    // moveInput right after this call.
    SetDirection(push);
    heading = push;
    moveInput = push;
    ShakeCamera(3.0f, 0.25f);
}

void CPlayer::BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // A hidden model also marks a player who has already burst, so a second explosion does nothing
    // until ResetState shows the model again.
    if (invulnerableTime > 0.0f || (model && !model->IsVisible()) || deathMode != 0 ||
        pWorld->gameOverDuration >= 0.0f)
        return;
    const int difficulty = pWorld->options.difficulty;
    const float damage = difficulty == 0   ? RandomFloat(20.0f, 40.0f)
                         : difficulty == 1 ? RandomFloat(40.0f, 60.0f)
                                           : RandomFloat(60.0f, 100.0f);
    // The damage is rolled once and decides between a blow and bursting. With 50 health, a roll of
    // 35 goes to TakeHit and leaves 15; a roll of 50 or more bursts him. TakeHit can still refuse
    // the blow for its own reasons.
    if (health - damage > 0.0f)
    {
        TakeHit(damage, pKiller, vPosition);
        const bool moving = moveInput.x != 0.0f || moveInput.y != 0.0f || moveInput.z != 0.0f;
        // Swaps the reaction that TakeHit has just started for the explosion's own. The tests are
        // made afterwards because TakeHit may have refused the blow or changed moveInput.
        if ((!syncedAction || !syncedAction->active) && IsAlive() &&
            CurrentContains(actions, "impact") && moving)
            SetActionIfAny(actions, "impactmissile");
        return;
    }

    ShakeCamera(5.0f, 0.5f);
    pWorld->VibratePad(0.15f);
    pWorld->SpawnBloodTrails(renderedPosition, 15);
    for (int i = 0; i < 5; ++i)
    {
        const CVector3D at =
            renderedPosition +
            CVector3D(RandomFloat(-5.0f, 5.0f), RandomFloat(2.5f, 5.0f), RandomFloat(-5.0f, 5.0f));
        pWorld->SpawnEffect(at, EFFECT_BLOOD, 1.0f, nullptr, nullptr, nullptr);
    }
    for (int i = 0; i < 7; ++i)
        pWorld->SpawnFloorSplat(
            position + CVector3D(RandomFloat(-10.0f, 10.0f), 0.0f, RandomFloat(-10.0f, 10.0f)));
    SpawnFleshDebris(DebrisSpawner::GetInstance(), renderedPosition);
    if (model)
        model->SetVisible(false);
    // Bursting ends his health directly without going through TakeHit, so there is no push. The
    // game over is raised in Die, not here.
    health = 0.0f;
    SetActionIfAny(actions, "impact1front");
    timer = INPUT_LOCK_AFTER_BURST;
}

void CPlayer::Die(int nMode)
{
    CCharacterEntity::Die(nMode);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // Mode 0 raises no game over, and one that is already running is neither replaced nor
    // restarted.
    if (nMode != 0 && pWorld->gameOverDuration < 0.0f)
    {
        pWorld->SetGameOver("Orrin is dead", GAME_OVER_SECONDS, GAME_OVER_DEAD);
        StopEffects();
    }
}

void CPlayer::UpdateBurning(float dt)
{
    if (!burning)
        return;
    // Renewed each burning frame, this makes TakeHit and BlowToPieces refuse everything, so the
    // fire alone decides his death. It does not hold back the burn damage below, which goes
    // through SetHealth.
    invulnerableTime = BURN_INVULNERABILITY;
    burnLevel += dt;
    // The burning look is complete after half a second: a burnLevel of 0.25 gives 0.5, and from
    // 0.5 on the factor stays at 1.
    if (model)
        model->SetBurningFactor(std::min(1.0f, 2.0f * burnLevel));
    // During a synced action he goes on burning visibly but loses no health; the damage resumes
    // once the action is over.
    if (syncedAction && syncedAction->active)
        return;
    if (!IsTalking())
        Say("AAAAAAARGH!", "", nullptr, false, 0.0f, 0.0f);
    // At 200 per second, 100 health lasts half a second.
    SetHealth(health - BURN_DAMAGE_PER_SECOND * dt);
    if (health > 0.0f)
        return;
    health = 0.0f;
    // The death action is entered at 1.4 seconds instead of its beginning. The time must be set
    // after the action is made current, or it would go to the previous one.
    SetActionIfAny(actions, "zombiecatchbackfail");
    if (actions && actions->current)
        actions->current->elapsed = BURN_DEATH_POSE_SECONDS;
    // Clearing the flag makes this ending run once; the next call returns at the top.
    burning = false;
    burnLevel = 0.0f;
    StopEffects(); // the fire effect
}

void CPlayer::OnDealtHit(CBaseEntity* pVictim, float damage)
{
    if (!pVictim)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (heldWeapon)
    {
        // Blows without a held weapon give neither sound nor vibration here. Actions matching
        // "attackw" vibrate at 0.1 to 0.2, those matching "attackd" at 0.15 to 0.3.
        PlayGroupAt(heldWeapon->hitSoundGroup, this);
        if (CurrentContains(actions, "attackw"))
            pWorld->VibratePad(0.1f + 0.1f * Random01());
        else if (CurrentContains(actions, "attackd"))
            pWorld->VibratePad(RandomFloat(0.15f, 0.3f));
    }
    if (pVictim->kind == EEntityKind::Zombie && screenSplats.GetCount() < MAX_SCREEN_SPLATS &&
        CameraNear(*this))
        AddScreenBloodSplat(false);
}

void CPlayer::AddScreenBloodSplat(bool force)
{
    // Forcing skips both the limit on splats and the camera distance, so the list can grow past
    // MAX_SCREEN_SPLATS.
    if (!force && (screenSplats.GetCount() >= MAX_SCREEN_SPLATS || !CameraNear(*this)))
        return;
    float W = 0.0f, H = 0.0f;
    if (!GetScreenSize(W, H))
        return;
    // Sizes are fractions of the screen, so the height is scaled by the aspect to look square. At
    // 1920 by 1080 a width of 0.2 is 384 pixels, and the height of about 0.356 is also 384.
    const float aspect = W / H;
    const float w = 0.15f + 0.2f * Random01();
    const float h = w * aspect;
    // Each side of the screen's centre lines with even odds.
    const float x =
        KvoRand() % 2 == 0 ? RandomFloat(0.51f, 0.99f - w) : RandomFloat(0.01f, 0.49f - w);
    const float y =
        KvoRand() % 2 == 0 ? RandomFloat(0.51f, 0.99f - h) : RandomFloat(0.01f, 0.49f - h);
    char texture[48];
    std::snprintf(texture, sizeof texture, "Textures/scorer/camerasplat0%i.tga", KvoRand() % 3 + 1);
    // The list holds plain pointers and owns the buttons; UpdateScreenBloodSplats deletes each one
    // when it has faded.
    CGUIButton* pSplat = new CGUIButton(device, x, y, w, h);
    pSplat->SetImage(texture);
    // Starts nearly opaque and fades toward 0, which is also the sign for removal. The varied
    // speed keeps splats added together from vanishing together.
    pSplat->m_fAlpha = 0.9f;
    pSplat->m_fAlphaTarget = 0.0f;
    pSplat->m_fFadeSpeed = 0.9f + 0.3f * Random01();
    screenSplats.PushBack(pSplat);
}

void CPlayer::UpdateScreenBloodSplats()
{
    auto* pNode = screenSplats.GetHead();
    while (pNode)
    {
        // The next node is taken first, because Erase may remove the current one from under the
        // loop.
        auto* pNext = pNode->next;
        CGUIButton* pSplat = pNode->value;
        pSplat->Render();
        if (pSplat->m_fAlpha <= 0.0f)
        {
            delete pSplat;
            screenSplats.Erase(pNode);
        }
        pNode = pNext;
    }
}

// Alternates the weapon's two wide attacks while each press falls inside the frame window of the
// swing being played. False with chainRetries at 3 means the press came too early and may be tried
// again; false with 0 means there is nothing to chain.
bool CPlayer::ChainAttack()
{
    chainRetries = 0;
    if (!heldWeapon || !actions)
        return false;
    const int frame = actions->current ? actions->GetFrame() : 0;
    const STComboWindow& window = heldWeapon->comboWindow;
    const char* wide = heldWeapon->wideAttack.GetText();
    const char* second = heldWeapon->secondWideAttack.GetText();
    if (heldWeapon->wideAttack.GetLength() > 0 && CurrentIs(actions, wide))
    {
        // With a window of 10 to 15, frame 8 asks for retries, frames 10 and 15 both chain, and
        // frame 16 is too late.
        if (frame < window.firstStart)
        {
            chainRetries = 3;
            return false;
        }
        if (frame > window.firstEnd)
            return false;
        if (actions->GetAction(second))
            actions->PlayAction(second, false);
        return true;
    }
    if (heldWeapon->secondWideAttack.GetLength() > 0 && CurrentIs(actions, second))
    {
        if (frame < window.secondStart)
        {
            chainRetries = 3;
            return false;
        }
        if (frame > window.secondEnd)
            return false;
        actions->PlayAction(wide, false);
        // Going back to the first attack skips its opening frames. At 30 frames per second a
        // resumeFrame of 6 starts it at 0.2 seconds; the cast keeps the division from dropping the
        // fraction.
        if (actions->current)
            actions->current->elapsed =
                static_cast<float>(window.resumeFrame) / CActionController::FRAMES_PER_SECOND;
        return true;
    }
    return false;
}

void CPlayer::FireGun(CBaseEntity* pShooter)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pShooter || !pWorld->currentScenario)
        return;
    CSoundGroupManager::GetInstance()->PlaySound(pShooter, "weaponshot", false, true, nullptr);
    CVector3D muzzle;
    pShooter->LocalToWorld(muzzle, MUZZLE);
    const CVector3D aim = muzzle + pShooter->renderedFacing * SHOT_RANGE;
    // The shot starts at a fixed height and its end below uses the same one, so ordinary shots fly
    // level whatever the height of the muzzle.
    const CVector3D from(muzzle.x, SHOT_HEIGHT, muzzle.z);

    if (CGameStateManager::GetInstance()->m_state == STORY_STATE_ROOF_BATTLE)
    {
        CBaseEntity* pHelicopter = pWorld->FindEntity("HELICOPTER", false);
        if (pHelicopter && !CurrentContains(pHelicopter->actions, "burden"))
        {
            // Aim and helicopter are flattened to the ground plane, so the helicopter's height
            // does not matter: a line of fire passing within 40 units of its centre, seen from
            // above, is a hit.
            const CVector3D start(muzzle.x, 0.0f, muzzle.z), end(aim.x, 0.0f, aim.z);
            const CVector3D centre(pHelicopter->position.x, 0.0f, pHelicopter->position.z);
            CVector3D point;
            if (SegmentSphereIntersect(start, end, centre, HELICOPTER_HIT_RADIUS, &point))
            {
                const CVector3D to = BoneInWorld(*pHelicopter, "bone04") + CVector3D(0, 20, 0);
                if (CShot* pShot = pWorld->FireShot(pShooter, from, to))
                {
                    // Only this shot can bring the helicopter down.
                    pShot->explosive = true;
                    CTimeLineManager::GetInstance()->Play(ETimeLine::HelicopterHit);
                }
                // Returns even if FireShot gave no shot, so a shot at the helicopter never turns
                // into an ordinary one as well.
                return;
            }
        }
    }

    // Starts as the far end of the range, the point to fly to if the ray cast writes no hit.
    CVector3D hit = aim;
    pWorld->currentScenario->RayCast(muzzle, aim, &hit, nullptr, true, CScenario::SURFACE_ALL,
                                     nullptr);
    auto* pShot = static_cast<CShot*>(pWorld->TakeFromPool(pWorld->shotPool));
    // The pool may have no shot to give; the sound has been played by then, but nothing flies.
    if (!pShot)
        return;
    pShot->SetPositionNow(from);
    pWorld->LaunchProjectile(from, pShot, CVector3D(hit.x, SHOT_HEIGHT, hit.z));
    pShot->shooterName = pShooter->name;
}

void CPlayer::StartCoffeeBoost()
{
    // A boost that is still running is neither extended nor restarted by another coffee.
    if (coffeeBoostTime <= 0.0f)
        coffeeBoostTime = COFFEE_BOOST_SECONDS;
}

void CPlayer::UpdateBoost(float dt)
{
    if (device)
    {
        float x = 0.0f, y = 0.0f;
        ProjectForEffects(device, renderedPosition, &x, &y);
        // The third value stays at 2 for most of the boost and follows the remaining time over its
        // last two seconds, so the effect dies away instead of stopping at once. The flag switches
        // it off at 0.
        device->SetRadialBlur(x, y, std::min(coffeeBoostTime, 2.0f), coffeeBoostTime > 0.0f);
    }
    if (coffeeBoostTime >= 0.0f)
        coffeeBoostTime = std::max(0.0f, coffeeBoostTime - dt);

    // The order sets the priority. The "dickhead" actions named here keep normal speed even during
    // a boost, while the boost in turn outranks an active synced action.
    if ((CurrentContains(actions, "pulldickhead") && !CurrentIs(actions, "pulldickhead4")) ||
        CurrentContains(actions, "usedickhead"))
        animationSpeed = 1.0f;
    else if (coffeeBoostTime > 0.0f)
        animationSpeed =
            CurrentContains(actions, "run") || CurrentContains(actions, "walk") ? 2.0f : 1.5f;
    else if (syncedAction && syncedAction->active)
        animationSpeed = 1.0f;
    else
        animationSpeed = DEFAULT_ACTION_SPEED;
}

void CPlayer::UpdateShockWave(float dt)
{
    if (!device)
        return;
    // Past its duration the wave is switched off on every call. The time is not put back here, so
    // a new wave begins only when shockWaveTime is set again.
    if (shockWaveTime > shockWaveDuration)
    {
        device->SetShockWave(0.0f, 0.0f, 0.0f, false);
        return;
    }
    float x = 0.0f, y = 0.0f;
    ProjectForEffects(device, renderedPosition, &x, &y);
    device->SetShockWave(x, y, shockWaveTime, true);
    shockWaveTime += dt;
}

void CPlayer::ResetState()
{
    StopExtinguisherSound();
    spraying = false;
    // The maximum is restored too, so any change made to it does not outlive the reset.
    health = maxHealth = MAX_HEALTH;
    deathMode = 0;
    timer = 0.0f;
    canMove = true;
    moveSpeed = currentSpeed = WALK_SPEED;
    radius = 5.0f;
    heightOffset = 10.0f;
    // A second of protection, during which TakeHit and BlowToPieces refuse everything.
    invulnerableTime = RESET_INVULNERABILITY;
    SetHeldItem("");
    if (actions)
    {
        actions->defaultName = "relax";
        SetActionIfAny(actions, "relax");
        actions->paused = false;
    }
    coffeeBoostTime = 0.0f;
    scriptedEngagement = 0;
    scriptedPartnerName = "";
    if (syncedAction)
        syncedAction->active = false;
    // Facing and heading are set to the same direction, as TakeHit does, so that they agree when
    // he starts to move.
    FaceDirection(CVector3D(0.0f, 0.0f, -1.0f));
    carriedCharacter = nullptr;
    cover = nullptr;
    heading = CVector3D(0.0f, 0.0f, -1.0f);
    teamUpName = "";
    noCollision = false;
    burning = false;
    burnLevel = 0.0f;
    StopEffects(); // the fire effect
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    // Cleared before the two calls below: the device is passed this flag, and the emergency lights
    // are refreshed after it.
    pStory->m_powerOff = false;
    if (device)
        device->SetStaticShadowsAlwaysUpdate(pStory->m_powerOff);
    pStory->RefreshEmergencyLights();
    if (model)
    {
        // Undoes what burning and bursting did to the model: UpdateBurning leaves the factor at
        // its last value, and BlowToPieces hides the model.
        model->SetBurningFactor(0.0f);
        model->SetVisible(true);
        for (const char* mesh : {"dynamite", "lighter", "detonator"})
            model->SetMeshVisible(mesh, false);
        model->SetEmergencyFactor(1.0f);
    }
    // Set by TryJumpToHelicopter when he reaches the hold point; cleared so that he no longer
    // counts as hanging there.
    heliJumpTarget = nullptr;
    liftPanelOpen = false;
    readingNewspaper = false;
    repairGame.ClearPrompts();
    repairGame.SetCallback(nullptr);
    catchActive = 0;
    ShowFace(0);
    if (ai)
        ai->SetBehaviour(EBehaviourType::None);
    CGameCamera* pCamera = CGameCamera::GetInstance();
    pCamera->focusName = "";
    pCamera->smoothing = 1;
}
