// The entity base's usable-object operations: the usable flag and its registration, use
// suspension, reservation, the reach and facing test, the use actions and the loose item's
// parameters from the weapon table (see BaseEntity.h).
#include "entities/BaseEntity.h"

#include "entities/ActionController.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"

#include <cstring>

namespace
{
// The use reach is stretched by this much for the reach test.
constexpr float USE_REACH_SCALE = 1.25f;
// Model-space points of the user's facing wedge: left and right ahead, the apex behind.
const CVector3D WEDGE_LEFT(-20.0f, 0.0f, 25.0f);
const CVector3D WEDGE_RIGHT(20.0f, 0.0f, 25.0f);
const CVector3D WEDGE_APEX(0.0f, 0.0f, -15.0f);
// The settle rotation of a random x or z orientation: upside down (3.14, not pi) or upright.
constexpr float FLIPPED_ANGLE = 3.14f;
constexpr float FULL_TURN = 6.28f;
constexpr float RAND_RANGE = 32767.0f;

// y component of the right-handed cross product a x b.
float CrossY(const CVector3D& a, const CVector3D& b)
{
    return a.z * b.x - a.x * b.z;
}

CVector3D Normalised(CVector3D v)
{
    v.Normalize();
    return v;
}
} // namespace

// The flag is stored before the world updates its registration, so the world is handed the entity
// with its new value. Writing the field directly would skip the registration.
void CBaseEntity::SetUsable(bool value)
{
    usable = value;
    CGameWorld::GetInstance()->UpdateUsableRegistration(this);
}

void CBaseEntity::SuspendUse(float seconds)
{
    SetUsable(false);
    useSuspension = seconds;
}

CBaseEntity* CBaseEntity::GetUser() const
{
    // The reservation is held by name and looked up on each call, so a user the world no longer
    // finds counts as none and ClaimTarget may take the object over. An object that is not usable
    // reports no user, whatever userName holds.
    if (!usable || userName.GetLength() == 0)
        return nullptr;
    return CGameWorld::GetInstance()->FindEntity(userName.GetText(), false);
}

bool CBaseEntity::ClaimTarget(const char* pszName)
{
    if (usable)
        return false;
    CBaseEntity* pObject =
        pszName ? CGameWorld::GetInstance()->FindEntity(pszName, false) : nullptr;
    // A null or unknown name also drops the target claimed before.
    if (!pObject)
    {
        targetLocked = false;
        useTargetName = "";
        return false;
    }
    if (pObject->usable && pObject->GetUser())
    {
        // The object has a living reservation. If it is this entity's own, the claim stands and
        // useTargetName is refreshed, unless targetLocked keeps the stored name. If another holds
        // it, nothing changes.
        const bool mine = pObject->userName == name;
        if (!targetLocked && mine)
            useTargetName = pObject->name;
        return mine;
    }
    targetLocked = false;
    pObject->userName = name;
    useTargetName = pObject->name;
    return true;
}

// Pieces are tried in the object's order and the first one this entity can play wins. With
// useActions of interact|pickchair and the filter pick, interact lacks the substring, so pickchair
// is returned if the controller has it. A null or empty filter lets each piece through.
CKvoString CBaseEntity::FindUseAction(CBaseEntity* pObject, const char* pszFilter)
{
    if (!pObject || !actions)
        return CKvoString("");
    const bool filtered = pszFilter && pszFilter[0] != '\0';
    CKvoList<CKvoString> pieces;
    CKvoString::Split(pObject->useActions.GetText(), "|", pieces);
    for (auto* pNode = pieces.GetHead(); pNode; pNode = pNode->next)
    {
        const char* pszAction = pNode->value.GetText();
        if (!pszAction || pszAction[0] == '\0')
            continue;
        if (filtered && !std::strstr(pszAction, pszFilter))
            continue;
        if (actions->GetAction(pszAction))
            return pNode->value;
    }
    return CKvoString("");
}

bool CBaseEntity::LoadWeaponDefinition(const char* pszName)
{
    // An unknown name fails before a field is touched. The random orientation further down has to
    // follow the copies, since it adds bits to the copied flags and replaces the copied rotation.
    CWeaponDefinition* pDefinition = CGameWorld::GetInstance()->FindWeaponDefinition(pszName);
    if (!pDefinition)
        return false;
    noCollision = pDefinition->noCollision;
    radius = pDefinition->radius;
    bounceFactor = pDefinition->bounceFactor;
    maxBounces = pDefinition->maxBounces;
    noSpin = pDefinition->noSpin;
    spinFlags = pDefinition->spinFlags;
    spinRates = pDefinition->spinRates;
    settleFlags = pDefinition->settleFlags;
    settleRotation = pDefinition->settleRotation;
    killOnLanding = pDefinition->killOnLanding;
    usableOnLanding = pDefinition->usableOnLanding;
    bouncesBeforeSettling = pDefinition->bouncesBeforeSettling;
    heightOffset = pDefinition->heightOffset;
    // Random resting orientations: flipped or not about x and z, any heading about y.
    const int bits = pDefinition->randomOrientationBits;
    if (bits & ItemAxisX)
    {
        spinFlags |= ItemAxisX;
        settleFlags |= ItemAxisX;
        settleRotation.x = (KvoRand() % 2 == 0) ? FLIPPED_ANGLE : 0.0f;
    }
    if (bits & ItemAxisY)
    {
        spinFlags |= ItemAxisY;
        settleFlags |= ItemAxisY;
        // A draw of 16384 gives 16384 / 32767 * 6.28, about 3.14, before WrapAngle.
        settleRotation.y = WrapAngle(static_cast<float>(KvoRand()) / RAND_RANGE * FULL_TURN);
    }
    if (bits & ItemAxisZ)
    {
        spinFlags |= ItemAxisZ;
        settleFlags |= ItemAxisZ;
        settleRotation.z = (KvoRand() % 2 == 0) ? FLIPPED_ANGLE : 0.0f;
    }
    useActions = pDefinition->useAction;
    itemClass = pDefinition->itemClass;
    useReach = pDefinition->useReach;
    health = pDefinition->initialHealth;
    return true;
}

bool CBaseEntity::CanBeUsedBy(CBaseEntity* pUser, const char* pszFilter)
{
    if (!usable || !pUser || !pUser->actions)
        return false;
    const bool isPlayer = pUser == CGameWorld::GetInstance()->GetPlayerEntity();
    // A reservation keeps out other characters, but not the player.
    if (!isPlayer && userName.GetLength() > 0 && !(userName == pUser->name))
        return false;
    const float reach = USE_REACH_SCALE * useReach;
    const float dx = position.x - pUser->position.x;
    const float dz = position.z - pUser->position.z;
    const float userRadius = pUser->GetRadius();
    // The squares are added, not the lengths: with a user radius of 10 and a useReach of 20, reach
    // is 25, and 100 + 625 = 725 allows a distance of about 26.9, not 35. Height plays no part.
    if (userRadius * userRadius + reach * reach < dx * dx + dz * dz)
        return false;
    CVector3D left, right, apex;
    pUser->LocalToWorld(left, WEDGE_LEFT);
    pUser->LocalToWorld(right, WEDGE_RIGHT);
    pUser->LocalToWorld(apex, WEDGE_APEX);
    const CVector3D toApex = Normalised((apex - position).CutY());
    const CVector3D g = Normalised(left - apex);
    const CVector3D h = Normalised(right - apex);
    // The object must lie strictly between the wedge's two edges, seen from the apex. For an
    // unrotated user at the origin, an object at (0, 0, 20) gives about 0.45 and -0.45 and passes;
    // one at (30, 0, 0) gives 1.0 and 0.6 and fails at the right edge.
    if (!(CrossY(toApex, g) > 0.0f) || !(CrossY(toApex, h) < 0.0f))
        return false;
    return pUser->FindUseAction(this, pszFilter).GetLength() > 0;
}

void CBaseEntity::StartUsing(CBaseEntity* pObject, const char* pszFilter)
{
    if (!pObject)
        return;
    CKvoString action;
    // The types named here get a fixed action, whatever the object's useActions or the filter say.
    if (pObject->typeName == "whiskytable")
        action = "pickbottle";
    else if (std::strstr(pObject->typeName.GetText(), "picture"))
        // A picture still on its wall is taken down; one lying about is picked up.
        action =
            CGameWorld::GetInstance()->IsFixedInPlace(pObject) ? "pickpicture" : "pickpicturefloor";
    else
        action = FindUseAction(pObject, pszFilter);
    CVector3D toObject = (pObject->position - position).CutY();
    // An object straight above or below gives no direction to normalise, so the heading stays.
    if (toObject.GetSqrMagnitude() > 0.0f)
    {
        toObject.Normalize();
        heading = toObject;
        SetDirection(heading);
    }
    if (!actions)
        return;
    CAction* pAction = actions->GetAction(action.GetText());
    // An action already running is not set again. If none was found, the turn towards the object
    // has still been made.
    if (pAction && pAction != actions->current)
        actions->SetAction(pAction);
}

void CBaseEntity::PickUpTarget()
{
    if (!floor)
        return;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    CBaseEntity* pObject = pWorld->FindEntity(useTargetName.GetText(), false);
    // An object the world does not find by name may still be waiting in pendingEntities.
    if (!pObject)
    {
        for (auto* pNode = pWorld->pendingEntities.GetHead(); pNode; pNode = pNode->next)
            if (pNode->value && pNode->value->name == useTargetName)
            {
                pObject = pNode->value;
                break;
            }
    }
    if (pObject && pObject->floor == floor)
        pObject->Kill();
}
