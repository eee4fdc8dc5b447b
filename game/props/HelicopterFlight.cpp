/*
 * The helicopter's flight: the curve it arrives on, the hover and sweep, the descent, the
 * strafing runs over the roof, the fall after the hit and the leaving flight, and the rotor
 * loop that goes with them.
 */
#include "props/Vehicles.h"

#include "entities/ActionController.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "player/Player.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundManager.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"

#include <algorithm>

namespace
{
constexpr const char* ROTOR_LOOP = "chopperloop";
// The curves run at these rates of progress per second.
constexpr float FLIGHT_RATE = 0.1f;
// A fall takes four seconds whatever its length, a curve at the flight rate ten.
constexpr float FALL_RATE = 0.25f;
// Measured in curve progress, not in distance.
constexpr float LOOK_AHEAD = 0.1f;
// The arrival bends this far above or below the midpoint of its way.
constexpr float ARRIVAL_BEND = 100.0f;
// From this far along the arrival it turns to face the roof.
constexpr float FACE_ROOF_FROM = 0.7f;
const CVector3D ROOF_WAY(0.0f, 0.0f, -1.0f);
// Facing the roof within these dot products: it hovers, it fires.
constexpr float HOVER_ALIGNMENT = 0.99f;
constexpr float FIRE_ALIGNMENT = 0.7f;
// The sweep while hovering: right until 6 s are left, left until 2, then straight.
constexpr float SWEEP_RIGHT_UNTIL = 6.0f;
constexpr float SWEEP_LEFT_UNTIL = 2.0f;
const CVector3D SWEEP_RIGHT(0.8f, 0.0f, -1.0f);
const CVector3D SWEEP_LEFT(-0.8f, 0.0f, -1.0f);
constexpr float DESCENT_SPEED = 25.0f;
// The strafing runs: their two ends, the control's z, the points it aims at, and when it fires.
const CVector3D RUN_EAST_END(350.0f, 80.0f, 300.0f);
const CVector3D RUN_WEST_END(-350.0f, 80.0f, 300.0f);
constexpr float RUN_TURN_X = 100.0f;
constexpr float RUN_CONTROL_Z = 200.0f;
const CVector3D AIM_WEST(-200.0f, 0.0f, -200.0f);
const CVector3D AIM_EAST(200.0f, 0.0f, -200.0f);
// A player this close to the roof's near edge is aimed at instead.
constexpr float AIM_AT_PLAYER_BELOW_Z = 100.0f;
// Bounds in progress of a run: at 0.1 per second, {0.2, 0.5} lasts from second 2 to second 5.
struct STFiringWindow
{
    float from, to;
};
const STFiringWindow RUN_FIRING[] = {{0.2f, 0.5f}, {0.6f, 0.9f}};
constexpr float FALL_SPIN = 5.0f; // radians per second
// The leaving flight.
const CVector3D AWAY_BEND(-100.0f, 100.0f, -100.0f);
const CVector3D AWAY_END(-800.0f, 500.0f, 800.0f);

// Dropping the height before normalising keeps the result a unit direction in the x-z plane, so a
// climbing or sinking curve does not tilt the facing.
CVector3D Horizontal(CVector3D v)
{
    v.y = 0.0f;
    v.Normalize();
    return v;
}

bool IsCurrentAction(const CActionController* pActions, const char* pszName)
{
    return pActions && pActions->current && pActions->current == pActions->GetAction(pszName);
}
} // namespace

CVector3D CHelicopter::FlightPoint(float t) const
{
    return QuadraticBezier(flightStart, flightControl, flightEnd, t);
}

// The control point lies above the midpoint when the way leads down, below it otherwise. From
// height 200 to 80 the midpoint is at 140 and the control at 240, so the curve passes 190 halfway.
void CHelicopter::FlyTo(const CVector3D& target)
{
    flightStart = position;
    flightEnd = target;
    flightControl = (flightStart + flightEnd) * 0.5f;
    flightControl.y += flightStart.y > target.y ? ARRIVAL_BEND : -ARRIVAL_BEND;
    flightProgress = 0.0f;
    state = ARRIVE;
}

// A repeated call must not restart the curve: progress would go back to 0 each time and the
// helicopter would never get away.
void CHelicopter::FlyAway()
{
    if (state == FLY_AWAY)
        return;
    flightStart = position;
    flightControl = flightStart + AWAY_BEND;
    flightEnd = AWAY_END;
    flightProgress = 0.0f;
    state = FLY_AWAY;
}

// Runs when "takeoff" ends and again at the end of each run. The previous flightEnd picks the
// side: an x above 100 sends it west, anything else east, so the runs alternate.
void CHelicopter::StartStrafingRun()
{
    const CVector3D start = position;
    const CVector3D end = flightEnd.x > RUN_TURN_X ? RUN_WEST_END : RUN_EAST_END;
    CVector3D control = (start + flightControl) * 0.5f;
    control.z = RUN_CONTROL_Z;
    // The old control and end were read above, so they may be overwritten only from here on.
    flightStart = start;
    flightControl = control;
    flightEnd = end;
    state = STRAFE;
    flightProgress = 0.0f;
}

// The flying states call this every frame; a loopSource other than -1 means the loop already plays
// and keeps a second one from starting.
void CHelicopter::StartRotorLoop()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (loopSource != -1 || !pWorld->player || pWorld->player->health == 0.0f ||
        pWorld->IsFading() || pWorld->gameOverDuration >= 0.0f)
        return;
    if (StorySetting(EStorySetting::HelicopterRotorSilent))
        return;
    // The source is asked for right after the sound starts, while it is still the last one. If the
    // sound does not start, loopSource stays -1 and the next call tries again.
    if (CSoundGroupManager::HasInstance() &&
        CSoundGroupManager::GetInstance()->PlaySound(this, ROTOR_LOOP, true, false, nullptr) &&
        CSoundManager::HasInstance())
        loopSource = static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());
}

void CHelicopter::StopRotorLoop()
{
    if (loopSource == -1)
        return;
    if (CSoundManager::HasInstance())
        CSoundManager::GetInstance()->StopSource(static_cast<unsigned int>(loopSource));
    // Cleared even without a sound manager, so that StartRotorLoop can start a new loop later.
    loopSource = -1;
}

void CHelicopter::FaceAlongCurve(float t)
{
    SetDirection(Horizontal(FlightPoint(t + LOOK_AHEAD) - FlightPoint(t)));
}

// Runs one step of the current state; a state set inside a step takes effect on the next frame.
// The steps scale by frameTime, which Update sets first.
void CHelicopter::UpdateMovement()
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->player || pWorld->IsFading() || pWorld->gameOverDuration >= 0.0f)
        StopRotorLoop();
    switch (state)
    {
    case HOLD:
        SetPositionNow(position);
        FaceDirection(facing);
        break;
    case ARRIVE:
        Arrive();
        break;
    case HOVER:
        HoverAndSweep();
        break;
    case DESCEND:
        Descend();
        break;
    case STRAFE:
        Strafe();
        break;
    case FALLING:
        Fall();
        break;
    case FLY_AWAY:
        LeaveAway();
        break;
    // The end of the "takeoff" action, not this switch, brings it from here into the strafing
    // runs.
    default: // landed: it stands
        break;
    }
}

void CHelicopter::Arrive()
{
    StartRotorLoop();
    SetPosition(FlightPoint(flightProgress));
    flightProgress = std::min(flightProgress + FLIGHT_RATE * frameTime, 1.0f);
    if (flightProgress < FACE_ROOF_FROM)
        FaceAlongCurve(flightProgress);
    else
        SetDirection(ROOF_WAY);
    const float alignment = CVector3D::Dot(renderedFacing, ROOF_WAY);
    // The clamp makes progress exactly 1, so the equality holds. At the end of the curve it waits
    // until the rendered facing is within about 8 degrees of the roof's.
    if (flightProgress == 1.0f && alignment > HOVER_ALIGNMENT)
    {
        state = HOVER;
        approachCountdown = HOVER_SECONDS;
    }
    // Set from about 45 degrees on and not cleared here: it stays set through the hover until
    // touchdown.
    if (alignment > FIRE_ALIGNMENT)
        approaching = 1;
}

void CHelicopter::HoverAndSweep()
{
    approachCountdown -= frameTime;
    // With 7 s left it faces right, with 4 s left, with 1 s straight ahead, so it begins the
    // descent facing the roof.
    const CVector3D way = approachCountdown > SWEEP_RIGHT_UNTIL  ? SWEEP_RIGHT
                          : approachCountdown > SWEEP_LEFT_UNTIL ? SWEEP_LEFT
                                                                 : ROOF_WAY;
    SetDirection(way);
    if (approachCountdown < 0.0f)
        state = DESCEND;
}

void CHelicopter::Descend()
{
    CVector3D down = position;
    down.y -= DESCENT_SPEED * frameTime;
    if (down.y > 0.0f)
    {
        SetPosition(down);
        return;
    }
    // The roof is at height 0; the clamp keeps a long frame from sinking the helicopter into it.
    down.y = 0.0f;
    SetPosition(down);
    StopRotorLoop();
    approachCountdown = 0.0f;
    approaching = 0;
    // When this action ends, OnActionChanged raises the landed signal.
    if (actions)
        actions->PlayAction("land", false);
    state = LANDED;
}

void CHelicopter::Strafe()
{
    StartRotorLoop();
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->player)
        return;
    SetPosition(FlightPoint(flightProgress));
    flightProgress += FLIGHT_RATE * frameTime;
    // The new run resets progress and swaps the end, so the aim and firing windows below already
    // belong to it.
    if (flightProgress >= 1.0f)
        StartStrafingRun();
    // It aims at the side opposite to the one it flies to.
    CVector3D aim = flightEnd.x > 0.0f ? AIM_WEST : AIM_EAST;
    if (pWorld->player->position.z < AIM_AT_PLAYER_BELOW_Z)
        aim = pWorld->player->position;
    SetDirection(Horizontal(aim - position));
    approaching = 0;
    for (const STFiringWindow& window : RUN_FIRING)
        if (flightProgress >= window.from && flightProgress <= window.to)
            approaching = 1;
}

void CHelicopter::Fall()
{
    // Without this, a further update after the crash would repeat the signal and the debris.
    if (killed)
        return;
    StartRotorLoop();
    SetPosition(FlightPoint(flightProgress));
    flightProgress = std::min(flightProgress + FALL_RATE * frameTime, 1.0f);
    rotationMode = 2;
    // Over the four seconds of the fall this adds 20 radians, a little more than three turns.
    rotation.y += FALL_SPIN * frameTime;
    approaching = 0;
    if (flightProgress < 1.0f)
        return;
    RaiseStorySignal(EStorySignal::HelicopterCrashed, this);
    SpawnHelicopterDebris(DebrisSpawner::HasInstance() ? DebrisSpawner::GetInstance() : nullptr,
                          this);
    StopRotorLoop();
    Kill();
}

void CHelicopter::LeaveAway()
{
    StartRotorLoop();
    approaching = 0;
    // It hangs in place with its progress unchanged until this action is over, then starts along
    // the curve.
    if (IsCurrentAction(actions, "mountorrin"))
        return;
    SetPosition(FlightPoint(flightProgress));
    flightProgress = std::min(flightProgress + FLIGHT_RATE * frameTime, 1.0f);
    FaceAlongCurve(flightProgress);
}
