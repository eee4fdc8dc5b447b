/*
 * CWeaponDefinition: the constructor's defaults, the combo windows chosen by the wide attack's
 * name, and the item-parameter and attach-mesh operations.
 */
#include "supply/WeaponDefinition.h"

#include "entities/BaseEntity.h"

#include <iterator>

namespace
{

// The wide attacks that chain, with their second attack and window. Any other wide attack
// chains into nothing and keeps the all-zero window.
struct STComboRow
{
    // Compared as a whole name with letter case ignored, so "attackw" does not also catch
    // "attackwstick" and the order of the rows is free.
    const char* pszWideAttack;
    const char* pszSecondWideAttack;
    STComboWindow window;
};

// For "attackwstick" the second attack is "attackw2stick", the windows run over frames 8 to 11 and
// 6 to 10, and the first attack resumes at frame 4. The "push" windows start at 1 and end at 0, so
// no frame lies within them.
constexpr STComboRow kComboRows[] = {
    {"attackwstick", "attackw2stick", {8, 11, 6, 10, 4}},
    {"attackwplank", "attackw2plank", {9, 13, 7, 10, 4}},
    {"attackwwastebin", "attackw2wastebin", {9, 13, 7, 10, 4}},
    {"attackwchair", "attackw2chair", {9, 12, 9, 12, 4}},
    {"attackw", "attackw2", {9, 12, 7, 10, 3}},
    {"push", "", {1, 0, 1, 0, 0}},
    {"attackwfireext", "attackw2fireext", {14, 18, 12, 14, 1}},
    {"attackwpicture", "attackw2picture", {8, 12, 10, 12, 4}},
};

// Lets a caller pass null for a name it does not have. The result is the caller's own pointer or a
// literal, so there is nothing to free.
const char* TextOrEmpty(const char* pszText)
{
    return pszText ? pszText : "";
}

} // namespace

// The throw action comes before the leave action in the parameters, and all six have the same
// type, so swapped arguments still compile. Values not set here start from the defaults in the
// class.
CWeaponDefinition::CWeaponDefinition(const char* pszItemName, const char* pszLocomotionSuffix,
                                     const char* pszWideAttack, const char* pszDirectAttack,
                                     const char* pszThrowAction, const char* pszLeaveAction)
    : itemName(TextOrEmpty(pszItemName)), locomotionSuffix(TextOrEmpty(pszLocomotionSuffix)),
      stealthSuffix(""), wideAttack(TextOrEmpty(pszWideAttack)), secondWideAttack(""),
      directAttack(TextOrEmpty(pszDirectAttack)), leaveAction(TextOrEmpty(pszLeaveAction)),
      throwAction(TextOrEmpty(pszThrowAction)), useAction(""), itemClass("")
{
    // Runs after the members are initialised, so it can read the stored wideAttack, which is never
    // null text. Changing wideAttack later does not update the second attack or the window.
    for (const STComboRow& row : kComboRows)
    {
        if (KvoCompareNoCase(wideAttack.GetText(), row.pszWideAttack) != 0)
            continue;
        secondWideAttack = row.pszSecondWideAttack;
        comboWindow = row.window;
        break;
    }
}

void CWeaponDefinition::SetItemParameters(float fRadius, float fBounceFactor, int32_t nMaxBounces,
                                          int32_t nSpinFlags, const CVector3D& vSpinRates,
                                          int32_t nSettleFlags, const CVector3D& vSettleRotation,
                                          int32_t nRandomOrientationBits,
                                          int32_t nBouncesBeforeSettling, float fHeightOffset)
{
    radius = fRadius;
    bounceFactor = fBounceFactor;
    maxBounces = nMaxBounces;
    spinFlags = nSpinFlags;
    spinRates = vSpinRates;
    settleFlags = nSettleFlags;
    settleRotation = vSettleRotation;
    randomOrientationBits = nRandomOrientationBits;
    bouncesBeforeSettling = nBouncesBeforeSettling;
    heightOffset = fHeightOffset;
    // These three are not parameters and are reset on each call, so a definition that needs other
    // values must set them afterwards.
    noSpin = false;
    killOnLanding = false;
    usableOnLanding = true;
}

// Copies values, so changes to the loose item do not reach this shared definition.
// randomOrientationBits is not copied; code that needs it reads it from here. A null entity is
// ignored.
void CWeaponDefinition::GetItemParameters(CBaseEntity* pEntity) const
{
    if (!pEntity)
        return;
    pEntity->flightRadius = radius;
    pEntity->bounceFactor = bounceFactor;
    pEntity->maxBounces = maxBounces;
    pEntity->noSpin = noSpin;
    pEntity->spinFlags = spinFlags;
    pEntity->spinRates = spinRates;
    pEntity->settleFlags = settleFlags;
    pEntity->settleRotation = settleRotation;
    pEntity->killOnLanding = killOnLanding;
    pEntity->usableOnLanding = usableOnLanding;
    pEntity->bouncesBeforeSettling = bouncesBeforeSettling;
    pEntity->heightOffset = heightOffset;
}

void CWeaponDefinition::AddAttachMesh(const char* pszName)
{
    // Built once for both the search and the insertion; null becomes an empty name.
    const CKvoString name(TextOrEmpty(pszName));
    if (!attachMeshes.Contains(name))
        attachMeshes.PushBack(name);
}
