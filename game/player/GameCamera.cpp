// The game camera's frame: shake, subject, shots, cover, the follow framing and its output
// (see GameCamera.h). The floor and player questions are in GameCameraWorld.cpp, the cover and
// surveillance framings in GameCameraCover.cpp.
#include "player/GameCamera.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"
#include "player/GameCameraWorld.h"
#include "player/Player.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "shared/maths/Matrix4x4.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"
#include "floor/Scenario.h"

#include <algorithm>
#include <cmath>

namespace
{
// The floor of the roof, and that of the basement's repair framing.
constexpr int ROOF_FLOOR = 7;
constexpr int BASEMENT_FLOOR = 0;
constexpr float AGENT_PULL_RADIUS = 250.0f;
// Compared with SqrDist, which saves a square root: 22500 is 150 units squared.
constexpr float CONVERSATION_RANGE_SQUARED = 22500.0f;
// An eye at this height or above skips the wall check and is handled as if its view were clear.
constexpr float WALL_CHECK_MAX_EYE_HEIGHT = 500.0f;
constexpr float SIDE_PROBE_MIN_HEADING_X = 0.6f;

float ClockValue()
{
    return CTimer::GetInstance().m_fClock;
}

// An entity without an action controller plays nothing, so it falls through to the framings that
// don't depend on actions.
bool Playing(const CBaseEntity* pEntity, const char* pszText)
{
    return pEntity->actions && pEntity->actions->IsPlayingLike(pszText);
}

// The world position of one of the subject's bones.
CVector3D BonePosition(CBaseEntity* pSubject, const char* pszBone)
{
    CVector3D local(0.0f, 0.0f, 0.0f);
    // Without a model the local point stays at zero, and the result is the subject's own origin in
    // the world.
    if (pSubject->model)
    {
        CMatrix4x4 bone;
        pSubject->model->GetBoneMatrix(&bone, pszBone);
        local = bone.GetTranslation();
    }
    CVector3D world;
    pSubject->LocalToWorld(world, local);
    return world;
}

int StoryState()
{
    return CGameStateManager::GetInstance()->m_state;
}

bool PowerOff()
{
    return CGameStateManager::GetInstance()->m_powerOff;
}

bool AnyTimeline()
{
    return CTimeLineManager::GetInstance()->GetCurrent() != nullptr;
}

bool TimelinePlaying(ETimeLine id)
{
    return CTimeLineManager::GetInstance()->IsPlaying(id);
}

// The -1 for a missing floor equals neither floor constant, so callers can compare the result
// without a null check.
int FloorIndexOf(CScenario* pFloor)
{
    return pFloor ? CameraFloorIndex(pFloor) : -1;
}

CVector3D Normalized(CVector3D v)
{
    v.Normalize();
    return v;
}
} // namespace

// Draws a new offset for this frame while shake time is left. The time is reduced before the draw,
// so a request shorter than one frame still shakes once: 0.01 seconds drops to 0 and the offset is
// drawn all the same. The offset is cleared first, so the last one doesn't linger when the time
// has run out.
void CGameCamera::UpdateShake(float dt)
{
    shakeOffset = CVector3D(0.0f, 0.0f, 0.0f);
    if (shakeTime <= 0.0f)
        return;
    shakeTime = std::max(0.0f, shakeTime - dt);
    // Drawn z, y, x: the order the random sequence is consumed in.
    shakeOffset.z = RandomFloat(-shakeAmplitude, shakeAmplitude);
    shakeOffset.y = RandomFloat(-shakeAmplitude, shakeAmplitude);
    shakeOffset.x = RandomFloat(-shakeAmplitude, shakeAmplitude);
}

CBaseEntity* CGameCamera::FindSubject() const
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    // A focus name wins over both the editor and the player. If it finds no entity there is no
    // fallback to the player: Update gets null and leaves the camera where it is.
    if (focusName.GetLength() > 0)
        return pWorld->FindEntity(focusName.GetText(), false);
    if (pWorld->editorEnabled)
        return CLevelEditor::GetInstance()->GetCurrentEntity();
    return static_cast<CBaseEntity*>(pWorld->player);
}

// Picks one owner for the frame, in falling priority: surveillance view, scripted shot, wall
// cover, cover transition, follow framing. Each owner places the camera itself and ends the frame,
// so two of them never blend against each other in one call.
void CGameCamera::Update(float dt)
{
    // Blends use rate times time as their fraction, so a long frame must be capped: at rate 10 and
    // time scale 1, a 0.1 second hitch would jump all the way, while the cap allows a third of it.
    dt = std::min(dt, MAX_FRAME_TIME);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    if (!pWorld->currentMode)
        return;
    UpdateShake(dt);
    // The shake above runs on unscaled time. Everything below uses h, so a time scale under 1
    // slows the blends, sways and transitions but not the shake.
    const float h = dt * pWorld->timeScale;

    CBaseEntity* pPlayer = static_cast<CBaseEntity*>(pWorld->player);
    // Tested before the subject is looked up, so the surveillance view holds even when a focus
    // entity or a sequence would claim the frame.
    if (pPlayer && CameraPlayerWatchesSurveillance(pPlayer))
    {
        UpdateSurveillanceView(h);
        return;
    }
    CBaseEntity* pSubject = FindSubject();
    if (!pSubject)
        return;
    // True can also mean that the shot wants the camera left still, so nothing further may move it
    // in this frame.
    if (UpdateScriptedShot(pSubject, h))
        return;
    // The cover framings apply only while the player is the subject. In the roof battle the follow
    // framing is used even at a rail, and a running transition doesn't count down.
    if (pSubject == pPlayer && StoryState() != STORY_STATE_ROOF_BATTLE)
    {
        if (CameraPlayerCover(pPlayer))
        {
            UpdateInCover(pPlayer, h);
            return;
        }
        if (coverTransitionTime > 0.0f)
        {
            UpdateCoverTransition(pPlayer, h);
            return;
        }
    }
    ApplyFraming(FrameSubject(pSubject, h), h);
}

// Chooses one base framing, then lets the later steps adjust it in order. Each step reads the eye,
// look point and rates left by the one before, so moving a step changes the result. The call also
// advances the sway phases and writes the wall stamps, so it should run once per frame.
STCameraFraming CGameCamera::FrameSubject(CBaseEntity* pSubject, float h)
{
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CScenario* pFloor = pWorld->currentScenario;
    const CVector3D& P = pSubject->position;
    const CVector3D& R = pSubject->renderedPosition;
    const CVector3D& M = pSubject->heading;
    const bool melee = pWorld->options.meleeCamera == 1;
    const bool talking = pSubject->lookAtFlag;
    const bool powerOff = PowerOff();
    const float frame = pSubject->actions ? float(pSubject->actions->GetFrame()) : 0.0f;
    const bool isPlayer = pSubject == static_cast<CBaseEntity*>(pWorld->player);

    // 1. Action classes of the current action's name.
    bool isCatch =
        Playing(pSubject, "catch") && !Playing(pSubject, "win") && !Playing(pSubject, "fail");
    // Stays set while the subject talks, unlike isCatch, which is cleared below. That is why the
    // zombie rules test talking themselves and the wall check asks for both flags.
    const bool catchZombie = isCatch && Playing(pSubject, "zombie");
    bool strikeDown = !isCatch && (Playing(pSubject, "attackd") || Playing(pSubject, "_2"));
    bool weaponStrike = !isCatch && Playing(pSubject, "attackw");
    const bool repair = !isCatch && (Playing(pSubject, "repair") || Playing(pSubject, "why"));
    // Clearing these lets a talking subject reach the conversation rules further down. The repair
    // flag is left set, so its rules exclude talking on their own.
    if (talking)
        isCatch = strikeDown = weaponStrike = false;

    // 2. The base framing: the first rule that applies.
    STCameraFraming f;
    CVector3D& E = f.eye;
    CVector3D& L = f.look;
    auto rates = [&f](float position, float direction)
    {
        f.positionRate = position;
        f.directionRate = direction;
    };
    const STCameraCell cell = pFloor ? CameraCellAt(pFloor, P) : STCameraCell();
    bool defaultRule = false;
    if (pWorld->editorEnabled && !isPlayer)
    {
        L = P;
        E = P + CLevelEditor::GetInstance()->cameraOffset;
        rates(1.25f, 2.0f);
    }
    else if (isCatch && !talking && powerOff)
    {
        L = P;
        E = L + CVector3D(-50.0f, 60.0f, -60.0f);
        rates(2.0f, 2.0f);
    }
    else if (catchZombie && !talking && melee)
    {
        // The look point rocks 5 units either way along the heading. The sine takes half the frame
        // number, so one full swing lasts about 12.6 animation frames.
        L = BonePosition(pSubject, "head") + M * (5.0f * std::sin(frame * 0.5f));
        E = L + CVector3D(0.0f, 60.0f, -60.0f) + L * (0.25f * std::sin(frame * 0.125f));
        rates(5.0f, 5.0f);
    }
    else if (catchZombie && !talking)
    {
        L = BonePosition(pSubject, "head") + M;
        // The height jitters by up to 10 units and is drawn anew each frame, which takes one more
        // value from the random sequence after those of the shake.
        E = L + CVector3D(0.0f, 60.0f, -60.0f) + CVector3D(0.0f, RandomFloat(-10.0f, 10.0f), 0.0f);
        rates(1.0f, 1.0f);
    }
    else if (isCatch)
    {
        L = BonePosition(pSubject, "left_hand") + M * 10.0f;
        E = L + CVector3D(0.0f, 70.0f, -80.0f);
        melee ? rates(8.0f, 10.0f) : rates(2.0f, 2.0f);
    }
    else if (strikeDown)
    {
        L = BonePosition(pSubject, "head") + (melee ? M * (5.0f * std::sin(frame * 0.5f)) : M);
        E = L + CVector3D(0.0f, 100.0f, -100.0f);
        melee ? rates(5.0f, 5.0f) : rates(2.0f, 2.0f);
    }
    else if (weaponStrike)
    {
        L = BonePosition(pSubject, "left_hand") + (melee ? M * (5.0f * std::sin(frame * 0.5f)) : M);
        E = L + CVector3D(0.0f, 110.0f, -90.0f);
        melee ? rates(3.0f, 3.0f) : rates(2.0f, 2.0f);
    }
    else if (repair && !talking && FloorIndexOf(pFloor) == BASEMENT_FLOOR)
    {
        repairSwayPhase += h;
        L = R + CVector3D(-10.0f, 8.0f, 20.0f);
        E = R + CVector3D(-70.0f, 100.0f, -50.0f) + L * (0.025f * std::sin(repairSwayPhase));
        rates(2.0f, 2.0f);
    }
    else if (repair && !talking)
    {
        repairSwayPhase += h;
        L = R + CVector3D(0.0f, 8.0f, 0.0f);
        // This offset is in the subject's own space, so the eye turns with the subject. The
        // basement rule above uses world axes and keeps its side.
        pSubject->LocalToWorld(E, CVector3D(50.0f, 100.0f, 80.0f));
        E = E + L * (0.025f * std::sin(repairSwayPhase));
        rates(10.0f, 10.0f);
    }
    else if (cell.liftTile && cell.lift)
    {
        L = cell.lift->position + CVector3D(0.0f, 0.0f, 10.0f);
        // The eye takes x from the rendered position but y and z from the plain one.
        E = CVector3D(R.x, P.y + 140.0f, P.z - 40.0f);
        rates(3.0f, 2.0f);
    }
    else if (cell.liftTile)
    {
        L = P - M * 5.0f;
        E = P + CVector3D(0.0f, 110.0f, -90.0f);
        rates(3.0f, 2.0f);
    }
    else
    {
        CBaseEntity* pPartner = talking ? pSubject->GetLookAtEntity() : nullptr;
        // The midpoint is framed only within 150 units. A partner farther away falls through to
        // the plain talking rules, which frame the subject alone.
        if (pPartner &&
            CVector3D::SqrDist(R, pPartner->renderedPosition) < CONVERSATION_RANGE_SQUARED)
        {
            L = (R + pPartner->renderedPosition) * 0.5f;
            E = L + CVector3D(0.0f, 130.0f, -120.0f);
            rates(0.6f, 0.8f);
        }
        else if (talking && TimelinePlaying(ETimeLine::OrrinWarnsDick))
        {
            L = R + M * 2.0f;
            E = P + CVector3D(0.0f, 140.0f, -120.0f);
            rates(1.0f, 1.0f);
        }
        else if (talking)
        {
            L = R + M * 2.0f;
            E = P + CVector3D(0.0f, 150.0f, -140.0f);
            rates(0.5f, 0.6f);
        }
        else
        {
            // Only this last rule lets the agents of step 3 change the framing; special framings
            // keep their own eye and look point.
            defaultRule = true;
            L = R + M * 2.0f;
            // The floor number alone is not enough: a subject at y -200 or lower on that floor
            // gets the ordinary offset.
            const bool roof = P.y > -200.0f && FloorIndexOf(pFloor) == ROOF_FLOOR;
            E = P + (roof ? CVector3D(0.0f, 200.0f, -170.0f) : CVector3D(0.0f, 150.0f, -140.0f));
            rates(2.0f, 2.0f);
        }
    }

    // 3. Agents pull the default framing toward the nearest of them.
    if (defaultRule && pFloor && StoryState() >= STORY_STATE_AGENTS_ARRIVE && !AnyTimeline() &&
        isPlayer)
    {
        const std::vector<CBaseEntity*> agents = CameraAgentsNear(pFloor, P, AGENT_PULL_RADIUS);
        if (!agents.empty())
        {
            const CVector3D& N = agents.front()->position;
            // The eye is rebuilt from P, dropping the offset chosen above. With the subject at x 0
            // and the agent at x 200, the eye goes to x 50 and the look point to about 66, so the
            // view turns toward the agent more than it moves.
            E = LerpVector(P, N, 0.25f) + CVector3D(0.0f, 200.0f, -170.0f);
            L = LerpVector(L, N, 0.33f);
        }
    }

    // 4. Wall check: a wall between the eye and the subject moves the eye in front of it.
    bool wallCounted = false;
    CVector3D hit;
    // The probe ends 15 units above the rendered position, or 15 below it on a lift tile.
    if (pFloor && E.y < WALL_CHECK_MAX_EYE_HEIGHT && pSubject->kind != EEntityKind::Wall &&
        CameraWallBetween(pFloor, E, R + CVector3D(0.0f, cell.liftTile ? -15.0f : 15.0f, 0.0f),
                          &hit))
    {
        wallCounted = true;
        if (cell.liftTile)
        {
            L = cell.lift ? cell.lift->renderedPosition : R;
            E = CVector3D(R.x, E.y + 30.0f, hit.z);
        }
        else if (!talking)
        {
            // With the subject at z 0, the eye 150 high at z -140 and the hit at z -60, the eye
            // goes to z -80 at height 200 and the look point to z -50, giving a steep view down. A
            // talking subject keeps its framing and only gets new rates.
            L = CVector3D(hit.x, hit.y, hit.z + 10.0f);
            E = CVector3D(R.x, E.y + 50.0f, hit.z - 20.0f);
        }
        rates(2.0f, 2.0f);
        occludedStamp = ClockValue();
        // Seconds since the view was last clear. The rate grows with it, so a briefly passed wall
        // hardly moves the camera: 0.2 at first, 1.0 after 0.25 seconds, and 2.0 at half a second,
        // where it meets the normal rate without a step.
        const float d = occludedStamp - clearStamp;
        if (d < 0.5f && !(isCatch && catchZombie))
        {
            const float rate = 2.0f * std::max(0.1f, 2.0f * d);
            rates(rate, rate);
        }
        // Comes after the ramp so that catches replace it with a quick, fixed rate and look
        // straight at the subject.
        if (isCatch || catchZombie)
        {
            rates(4.0f, 4.0f);
            L = P;
        }
        if (powerOff) // 7.
            f.positionRate *= 0.5f;
    }
    else if (!(isCatch || catchZombie || talking || strikeDown || weaponStrike))
    {
        // 5. A clear view; walking sideways along a wall moves the eye off it.
        clearStamp = ClockValue();
        // The probe reaches 50 units ahead along the heading, and runs only when the heading is
        // mostly along x, as the follow eye stands off along -z.
        if (pFloor && !cell.liftTile && std::fabs(M.x) > SIDE_PROBE_MIN_HEADING_X &&
            CameraSideProbeHits(pFloor, P, P + M * 50.0f))
        {
            const bool keep =
                (StoryState() <= STORY_STATE_SENT_TO_DICK && FloorIndexOf(pFloor) == 4) ||
                TimelinePlaying(ETimeLine::VanAgents);
            if (!keep)
            {
                // The eye shifts against the walk: heading along +x puts it 80 units toward -x.
                // The low rate makes this a slow drift.
                E = P + CVector3D(-M.x * 80.0f, 150.0f, -150.0f);
                f.positionRate = 0.7f;
            }
        }
        // 6. The rates ramp up again after a blocked view.
        const float d = ClockValue() - occludedStamp;
        // Half a second after a blocked frame the rates are halved, and from one second on they
        // are whole. The floor of 0.1 keeps the camera from standing still right after the wall.
        if (d < 1.0f)
        {
            f.positionRate *= std::max(0.1f, d);
            f.directionRate *= std::max(0.1f, d);
        }
        if (powerOff) // 7.
            f.positionRate *= 0.5f;
    }
    (void)wallCounted;

    // 8. A look target pulls the look point halfway.
    if (targetName.GetLength() > 0)
        if (CBaseEntity* pTarget = pWorld->FindEntity(targetName.GetText(), false))
        {
            // Replaces the rates, so the ramps and the halving for lost power computed above no
            // longer count while a look target exists.
            L = (L + pTarget->position) * 0.5f;
            rates(1.5f, 1.5f);
        }

    // 9. The van sequence.
    if (TimelinePlaying(ETimeLine::VanAgents))
    {
        if (pSubject->kind == EEntityKind::Van)
        {
            // Moves the eye 40 units back along its line of sight. Setting the device here makes
            // the position blend in ApplyFraming start at the target, so the position practically
            // cuts while the direction still blends.
            E = E - Normalized(L - E) * 40.0f;
            if (deviceCamera)
                deviceCamera->SetPosition(&E);
        }
        else if (!isPlayer)
        {
            E.y += 25.0f;
            L = L + CVector3D(0.0f, 10.0f, 10.0f);
            rates(0.5f, 0.5f);
        }
    }

    // 10, 11. Story states with framings of their own.
    const int state = StoryState();
    if (state == STORY_STATE_ON_THE_ROOF)
    {
        // These offsets add to the base framing: the default roof eye of 200 up and 170 back
        // becomes 350 up and 290 back.
        L = L + CVector3D(0.0f, 0.0f, 20.0f);
        E = E + CVector3D(0.0f, 150.0f, -120.0f);
    }
    if (state == STORY_STATE_ROOF_BATTLE)
    {
        if (isPlayer)
        {
            CBaseEntity* pHelicopter = pWorld->FindEntity("HELICOPTER", false);
            if (pHelicopter && pHelicopter->actions && pHelicopter->actions->IsPlaying("fly"))
            {
                if (P.y > 100.0f)
                {
                    L = L + CVector3D(0.0f, 0.0f, 20.0f);
                    E = E + CVector3D(0.0f, 150.0f, -50.0f);
                }
                else
                {
                    L = L + CVector3D(0.0f, 60.0f, 80.0f);
                    E = E + CVector3D(0.0f, 200.0f, -170.0f);
                }
            }
            else
            {
                L = L + CVector3D(0.0f, 0.0f, 20.0f);
                E = E + CVector3D(0.0f, 100.0f, -100.0f);
            }
        }
        else
            E = E + CVector3D(0.0f, 20.0f, -100.0f);
    }

    // 12. Sequences sway the eye slowly (by the look point, as it always did).
    if (AnyTimeline())
    {
        // The swing scales with the look point's world coordinates: at x 400 it reaches 10 units
        // in x, at x 0 none. One cycle takes about 6.3 scaled seconds. The phase is shared with
        // the scripted shots.
        sequenceSwayPhase += h;
        E = E + L * (0.025f * std::sin(sequenceSwayPhase));
    }

    // 13. Faster subjects are followed faster still.
    float s = pSubject->animationSpeed;
    // A speed of 1.5 counts as 1.8, while 1 and below are used as they are. At speed 0 both rates
    // become 0 and a smoothed camera stands still.
    if (s > 1.0f)
        s *= 1.2f;
    f.positionRate *= s;
    f.directionRate *= s;

    // 14. With the power off the camera sits lower.
    if (powerOff)
        E.y -= 20.0f;
    return f;
}

// Blends from the device camera's present pose toward the framing, or jumps to it when smoothing
// is off, a snap is running or no frame came before.
void CGameCamera::ApplyFraming(const STCameraFraming& framing, float h)
{
    // Kept in the fields because some scripted shots set only one rate, or none, and go on with
    // what the last frame left here.
    positionRate = framing.positionRate;
    directionRate = framing.directionRate;
    // Counted down before the test below, so a snap shorter than h already blends in this frame. A
    // negative value is not counted and keeps the camera cutting until it is overwritten.
    if (snapTime >= 0.0f)
        snapTime = std::max(0.0f, snapTime - h);
    const bool smooth = smoothing && hasPreviousFrame && snapTime == 0.0f && deviceCamera;
    CVector3D placed = framing.eye;
    if (smooth)
        placed = LerpVector(*deviceCamera->GetPosition(), framing.eye, positionRate * h);
    placed = placed + shakeOffset;
    // Aimed from the shaken place, so the target direction still points at the look point during a
    // shake.
    CVector3D view = Normalized(framing.look - placed);
    // A blend of two unit vectors is shorter than one, about 0.71 halfway between directions at
    // right angles, so it is normalised again.
    if (smooth)
        view = Normalized(LerpVector(*deviceCamera->GetDirection(), view, directionRate * h));
    Place(placed, view);
    hasPreviousFrame = 1;
}

void CGameCamera::Place(const CVector3D& eye, const CVector3D& viewDirection)
{
    // The fields are updated even without a device camera, and the device is handed their
    // addresses rather than those of the arguments, which may be temporaries.
    position = eye;
    direction = viewDirection;
    if (!deviceCamera)
        return;
    deviceCamera->SetPosition(&position);
    deviceCamera->SetDirection(&direction);
}

bool CGameCamera::IsFloorChangePending() const
{
    return CGameWorld::GetInstance()->IsFloorChangePending();
}

void CGameCamera::StartCoverTransition(const CRail* pRail)
{
    coverTransitionTime = COVER_TRANSITION_SECONDS;
    // Without a rail the last normal stays in use, at first the +z of the field's initial value.
    if (pRail)
        coverVectorB = CameraRailNormal(pRail);
}
