// The zombie waiting in the dark while the power is off: it stands facing the player, shadows
// him along the far wall, and grabs him once he has stayed close long enough (see
// AIZombieBehaviours.h).
#include "ai/zombies/AIZombieBehaviours.h"

#include "ai/core/AIBase.h"
#include "ai/workers/OfficeLifeHelpers.h"
#include "ai/zombies/Zombie.h"
#include "entities/SyncedAction.h"
#include "player/Player.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "world/GameWorld.h"

#include <iterator>

using namespace OfficeLife;

namespace
{
// The player's cry at the first contact, by a draw of 7; the last two say nothing.
const char* const FIRST_CONTACT_CRIES[] = {" WHOA! ", " DAMN! ", " OUCH! ", " ARGH! ",
                                           " OH CRAP! "};
constexpr int FIRST_CONTACT_DRAWS = 7;
constexpr float GRAB_CRY_OFFSET_Y = 0.15f;

void Say(CCharacterEntity& who, const char* pszText, float fOffsetY = 0.0f)
{
    who.Say(CKvoString(pszText), CKvoString(""), nullptr, false, 0.0f, fOffsetY);
}
} // namespace

// Drops the path, speed and input left by the previous behaviour so that the zombie stands still,
// and empties the contact timer so that the next touch counts as a first one.
void CAIZombiePowerOffBehaviour::Enter()
{
    if (!controller || !controller->owner)
        return;
    controller->ClearPath();
    contactTimer = 0.0f;
    CBaseEntity* pOwner = controller->owner;
    pOwner->currentSpeed = 0.0f;
    pOwner->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    PlayIfNotCurrent(pOwner, "relax");
}

// The contact timer carries the scene from frame to frame: it grows by dt while the player is
// within contact distance, shrinks by dt while he is not, and past GRAB_AFTER starts the catch.
// With the player dead or in an active synced action nothing is touched, and the timer keeps its
// value.
void CAIZombiePowerOffBehaviour::Update(float dt)
{
    auto* pZombie = dynamic_cast<CZombie*>(controller ? controller->owner : nullptr);
    CPlayer* pPlayer = CGameWorld::GetInstance()->player;
    if (!pZombie || !pPlayer || pPlayer->health <= 0.0f ||
        (pPlayer->syncedAction && pPlayer->syncedAction->active))
        return;
    const float d2 = FlatSquaredDistance(pPlayer->position, pZombie->position);
    pZombie->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    const CVector3D toPlayer = FlatUnit(pPlayer->position - pZombie->position);
    if (toPlayer.GetSqrMagnitude() > 0.0f)
    {
        pZombie->SetDirection(toPlayer);
        pZombie->heading = toPlayer;
    }
    if (pZombie->position.x > SHADOW_FROM_X && pPlayer->position.z > -SHADOW_BAND &&
        pPlayer->position.z < SHADOW_BAND)
    {
        // Only z follows the player; x is pinned to SHADOW_X. The timer is set afresh in each
        // frame spent here, so what earlier frames added or took away is lost.
        pZombie->SetPosition(CVector3D(SHADOW_X, 0.0f, pPlayer->position.z));
        contactTimer = SHADOW_CONTACT;
    }
    if (d2 >= CONTACT_SQUARED)
    {
        // Time runs off instead of being reset: 0.5 s of contact followed by 0.2 s apart leaves
        // 0.3 s, so a short step back neither restarts the count nor repeats the cry. The clamp
        // gives exactly zero, which the first-contact test below compares with.
        contactTimer -= dt;
        if (contactTimer < 0.0f)
            contactTimer = 0.0f;
        return;
    }
    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_ZOMBIE_GROWL, pZombie, false,
                                                      true, nullptr);
    if (contactTimer == 0.0f)
    {
        Say(*pZombie, "");
        pPlayer->moveInput = CVector3D(0.0f, 0.0f, 0.0f);
        const CVector3D toZombie = FlatUnit(pZombie->position - pPlayer->position);
        if (toZombie.GetSqrMagnitude() > 0.0f)
        {
            pPlayer->SetDirection(toZombie);
            pPlayer->heading = toZombie;
        }
        PlayIfNotCurrent(pPlayer, "impactsoftfront");
        const int draw = KvoRand() % FIRST_CONTACT_DRAWS;
        if (draw < static_cast<int>(std::size(FIRST_CONTACT_CRIES)))
            Say(*pPlayer, FIRST_CONTACT_CRIES[draw]);
    }
    contactTimer += dt;
    if (contactTimer > GRAB_AFTER)
    {
        Say(*pPlayer, " AAAAAARGH!! ", GRAB_CRY_OFFSET_Y);
        // StartCatch makes no checks of its own, so the distance and timer tests above decide
        // alone.
        pZombie->StartCatch(pPlayer, GRAB_VARIANT);
    }
}
