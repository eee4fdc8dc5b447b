/*
 * The helicopter's tail: it falls (its speed changes once per update, its move is speed x dt x
 * dt, so the fall depends on the frame rate, as it always has), and the first time it lands
 * during the helicopter's crash it burns, becomes solid and tells the sequence. While the
 * building blows up it hangs silent until the sequence's clock passes 4 s, then drops through
 * the floor.
 */
#include "props/Vehicles.h"

#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "sound/SoundManager.h"
#include "story/TimeLineManager.h"
#include "story/kit/StorySettings.h"
#include "story/kit/StorySignals.h"

namespace
{
constexpr float TAIL_HEALTH = 100.0f;
constexpr float TAIL_MOVE_SPEED = 100.0f;
constexpr float TAIL_RADIUS = 6.0f;
// Speed changes per update.
constexpr float FALL_STEP = 250.0f;
constexpr float BLAST_FALL_STEP = 50.0f;
// During the explosion the tail hangs until the sequence has run this long.
constexpr float BLAST_HOLD_SECONDS = 4.0f;
} // namespace

CHeliTail::CHeliTail()
{
    health = maxHealth = TAIL_HEALTH;
    moveSpeed = TAIL_MOVE_SPEED;
    currentSpeed = 0.0f;
    rotationMode = 1;
    renderedPositionSnaps = 1;
    noCollision = true;
    radius = TAIL_RADIUS;
    heightOffset = 0.0f;
    velocity.y = 0.0f;
}

void CHeliTail::StopFireLoop()
{
    if (fireLoopSource == -1)
        return;
    if (CSoundManager::HasInstance())
        CSoundManager::GetInstance()->StopSource(static_cast<unsigned int>(fireLoopSource));
    fireLoopSource = -1;
}

void CHeliTail::Kill()
{
    StopFireLoop();
    CBaseEntity::Kill();
}

void CHeliTail::Update(float dt)
{
    CTimeLineManager* pTimeLines = CTimeLineManager::GetInstance();
    const bool bBlast = StorySetting(EStorySetting::HeliTailHeldByBlast);
    if (bBlast)
    {
        StopFireLoop();
        if (pTimeLines->GetCurrent()->m_time <= BLAST_HOLD_SECONDS)
            velocity.y = 0.0f;
        else
            velocity.y -= BLAST_FALL_STEP;
    }
    else
        velocity.y -= FALL_STEP;
    CVector3D next = position + CVector3D(0.0f, velocity.y * dt * dt, 0.0f);
    if (!bBlast && next.y < 0.0f)
    {
        next.y = 0.0f;
        if (!landed && StorySetting(EStorySetting::HeliTailBurnsOnLanding))
        {
            if (CSoundGroupManager::HasInstance() &&
                CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_FIRE_LOOP, this, true,
                                                                  true, nullptr) &&
                CSoundManager::HasInstance())
                fireLoopSource =
                    static_cast<int32_t>(CSoundManager::GetInstance()->GetLastSource());
            landed = 1;
            RaiseStorySignal(EStorySignal::HeliTailLanded, this);
            noCollision = false;
        }
    }
    CBaseEntity::SetPosition(next);
    CBaseEntity::Update(dt);
}

void CHeliTail::SetPhysicsEnabled(bool) {}

void CHeliTail::BreakIntoPieces() {}

bool CHeliTail::CanOccupyTile(CTile*)
{
    return true;
}

void CHeliTail::OccupyCurrentTile() {}

void CHeliTail::RestoreSpawnState()
{
    CBaseEntity::RestoreSpawnState();
}
