/*
 * CWeaponDefinition: what one holdable item is, for its holder (attach meshes, the action names
 * it plays, the combo window, handling values) and as a loose entity (the item parameters of its
 * flight, its use action and reach, its health). The world keeps one per item of its weapon
 * table, keyed by item name, shared read-only by every holder and loose item, and deletes them.
 */
#pragma once

#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;

// Frames (30 per second) of the wide attacks in which an attack press chains into the next one.
struct STComboWindow
{
    int32_t firstStart = 0;  // first wide attack: window start
    int32_t firstEnd = 0;    // first wide attack: window end
    int32_t secondStart = 0; // second wide attack: window start
    int32_t secondEnd = 0;   // second wide attack: window end
    int32_t resumeFrame = 0; // frame the first attack resumes at when chained from the second
};

// Axis bits of the spin, settle and random-orientation flags.
enum EItemAxisBit : int32_t
{
    ItemAxisX = 1,
    ItemAxisY = 2,
    ItemAxisZ = 4,
};

// Finisher played on a victim of the held item; 0 for none.
enum EFinisherType : int32_t
{
    FinisherNone = 0,
    FinisherStick1 = 1, // "catchstick1" .. "catchstick4"
    FinisherStick2 = 2,
    FinisherStick3 = 3,
    FinisherStick4 = 4,
    FinisherPlank1 = 5,   // "catchplank1"
    FinisherPlank2 = 6,   // "catchplank2"
    FinisherChair = 7,    // "catchchair"
    FinisherWasteBin = 8, // "catchwastebin"
};

class CWeaponDefinition
{
  public:
    // Copies the six names; the second wide attack and the combo window follow from the wide
    // attack's name (letter case ignored).
    CWeaponDefinition(const char* pszItemName, const char* pszLocomotionSuffix,
                      const char* pszWideAttack, const char* pszDirectAttack,
                      const char* pszThrowAction, const char* pszLeaveAction);
    ~CWeaponDefinition() = default;
    CWeaponDefinition(const CWeaponDefinition&) = delete;
    CWeaponDefinition& operator=(const CWeaponDefinition&) = delete;

    // Stores the flight parameters of the loose item; no-spin and kill-on-landing become false,
    // usable-on-landing true and the settle rotation (0, 0, 0).
    void SetItemParameters(float fRadius, float fBounceFactor, int32_t nMaxBounces,
                           int32_t nSpinFlags, const CVector3D& vSpinRates, int32_t nSettleFlags,
                           const CVector3D& vSettleRotation, int32_t nRandomOrientationBits,
                           int32_t nBouncesBeforeSettling, float fHeightOffset);
    // Copies the item parameters out to a loose item entity.
    void GetItemParameters(CBaseEntity* pEntity) const;
    // Appends the sub-mesh name unless an equal one (letter case ignored) is already listed.
    void AddAttachMesh(const char* pszName);

    CKvoList<CKvoString> attachMeshes; // holder's sub-meshes shown while held
    CKvoString itemName;               // "" for bare hands
    CKvoString locomotionSuffix;
    CKvoString stealthSuffix;
    CKvoString wideAttack; // either attack may be empty
    CKvoString secondWideAttack;
    CKvoString directAttack;
    CKvoString leaveAction;
    CKvoString throwAction;
    STComboWindow comboWindow; // all 0 for a wide attack that chains into nothing
    int32_t finisherType = FinisherNone;
    bool noCollision = false;

    // Item parameters: the loose item's flight.
    float radius = 2.0f;
    float bounceFactor = 0.5f;
    int32_t maxBounces = 4;
    bool noSpin = false;
    int32_t spinFlags = ItemAxisX | ItemAxisY;
    CVector3D spinRates{0.05f, 0.025f, 0.05f};
    int32_t settleFlags = ItemAxisX | ItemAxisZ;
    CVector3D settleRotation;
    bool killOnLanding = false;
    bool usableOnLanding = true;
    int32_t randomOrientationBits = ItemAxisY;
    int32_t bouncesBeforeSettling = 0; // 0 until the item parameters are set
    float heightOffset = 0.0f;

    CKvoString useAction;
    CKvoString itemClass;
    float useReach = 0.0f;
    float throwSpeed = 100.0f;
    bool deskPlaceable = false;
    bool placedOnFloor = false;
    CVector3D pullBackProbePoint; // model space of the holder
    float pullBackLength = 0.0f;  // 0: no pull-back test
    float initialHealth = 100.0f;
    float wearPerHit = 10.0f;
    float initialCharge = 0.0f;
    float damage = 0.0f;
    float reach = 16.0f;
    float strikeRadius = 3.0f;
    int32_t hitSoundGroup = 3;
    bool stealthAllowed = false;
    bool droppedForStealth = false;
};
