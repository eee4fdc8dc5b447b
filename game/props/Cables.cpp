/*
 * A bundle of cables. Broken, it throws yellow spark arcs from its top to the floor around it,
 * renewed every one to two and a half seconds with a crackle. Only the cables of the fire
 * sequence are broken, and only while the story is in its fire and blackout stretch.
 */
#include "props/Decor.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "sound/SoundGroupManager.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "story/GameStateManager.h"
#include "story/StoryStates.h"
#include "sound/SoundGroups.h"

namespace
{
constexpr float COUNTDOWN_LOW = 1.0f;
constexpr float COUNTDOWN_SPREAD = 1.5f;
constexpr float ARC_SPEED_LOW = 1.5f;
constexpr float ARC_RISE = 50.0f; // the arc's control point above the floor
constexpr float SPARK_HALF_WIDTH = 0.75f;
constexpr float SPARK_COLOUR[4] = {0.9f, 0.9f, 0.0f, 0.6f};
// The sparking cables and the story states in which they are broken.
constexpr const char* SPARKING_NAME = "CABLESFIRE";

// One arc of a round: where it leaves the bundle and the ranges its floor end is drawn from.
struct STArcRow
{
    CVector3D start;
    float endX;
    float endXSpread;
    float endZ;
    float endZSpread;
};
const STArcRow ARC_ROWS[] = {
    {{-2.0f, 15.0f, 5.0f}, -26.0f, 20.0f, 20.0f, 20.0f}, // left
    {{2.0f, 15.0f, 5.0f}, 6.0f, 20.0f, 20.0f, 26.0f},    // right
    {{0.0f, 15.0f, 5.0f}, -6.0f, 12.0f, 20.0f, 20.0f},   // middle
};

float Unit()
{
    return static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX);
}
} // namespace

CCables::CCables()
{
    health = maxHealth = 100.0f;
    radius = 6.0f;
    heightOffset = 0.0f;
    rotationMode = 3; // turns at once
}

void CCables::SetBroken(bool value)
{
    broken = value;
    if (!model)
        return;
    model->SetMeshVisible("cables_broken", value);
    model->SetMeshVisible("cables", !value);
}

void CCables::ApplyStoryState()
{
    arcCountdown = FIRST_ARC_COUNTDOWN;
    const int state = CGameStateManager::GetInstance()->m_state;
    SetBroken(state >= STORY_STATE_UP_FROM_GROUND_FLOOR && state <= STORY_STATE_ROOF_BATTLE &&
              name == SPARKING_NAME);
}

void CCables::Activate()
{
    CBaseEntity::Activate();
    ApplyStoryState();
}

void CCables::RestoreSpawnState()
{
    CBaseEntity::RestoreSpawnState();
    ApplyStoryState();
}

void CCables::Update(float dt)
{
    CBaseEntity::Update(dt);
    arcCountdown = arcCountdown - dt > 0.0f ? arcCountdown - dt : 0.0f;
    if (arcCountdown == 0.0f)
    {
        if (broken && CSoundGroupManager::HasInstance())
            CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_SPARKS, this, false, true,
                                                              nullptr);
        arcCountdown = COUNTDOWN_LOW + COUNTDOWN_SPREAD * Unit();
        RenewArcs();
    }
    if (broken)
        DrawArcs(dt);
}

void CCables::RenewArcs()
{
    arcs.Clear();
    for (int round = 0; round < ARC_ROUNDS; ++round)
        for (const STArcRow& row : ARC_ROWS)
        {
            STBezierTrajectory arc;
            LocalToWorld(arc.start, row.start);
            const float x = row.endX + row.endXSpread * Unit();
            const float z = row.endZ + row.endZSpread * Unit();
            LocalToWorld(arc.end, CVector3D(x, 0.0f, z));
            arc.control = CVector3D((arc.start.x + arc.end.x) * 0.5f, ARC_RISE,
                                    (arc.start.z + arc.end.z) * 0.5f);
            arc.progress = 0.0f;
            arc.speed = ARC_SPEED_LOW + Unit();
            arcs.PushBack(arc);
        }
}

void CCables::DrawArcs(float dt)
{
    for (auto* p = arcs.GetHead(); p; p = p->next)
    {
        STBezierTrajectory& arc = p->value;
        // Not clamped: a spark runs on past its end until the arcs are renewed.
        arc.progress += arc.speed * dt;
        const CVector3D a = QuadraticBezier(arc.start, arc.control, arc.end, arc.progress);
        const CVector3D b =
            QuadraticBezier(arc.start, arc.control, arc.end, arc.progress + arc.speed * dt);
        CVector3D d = b - a;
        d.Normalize();
        const CVector3D side = CVector3D(-d.z, d.y, d.x) * SPARK_HALF_WIDTH;
        const CVector3D aSide = a + side, bSide = b + side;
        if (device)
        {
            device->AddFilledTriangle(&a, &b, &aSide, SPARK_COLOUR);
            device->AddFilledTriangle(&aSide, &bSide, &b, SPARK_COLOUR);
        }
    }
}
