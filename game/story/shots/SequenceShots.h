/*
 * The sequences' camera shots as rows. While a sequence that owns camera work is current, its
 * shot number (or camera flag) picks one of its rows; a row computes an eye target E and a look
 * point L and says how the camera reaches them: blended from the device camera or from the
 * stored pose, cut at once, or blended and then aimed. The camera's machinery that plays a row
 * is in player/GameCameraShots.cpp; a sequence's rows live in a file of their own here, listed
 * once in ShotTable.cpp.
 *
 * Some sways add a multiple of the look point L, an absolute world point, so their amplitude
 * grows with the distance from the world's origin; the framings were tuned that way.
 */
#pragma once

#include "shared/maths/Vector3D.h"
#include "story/TimeLine.h"

#include <cstddef>
#include <iterator>

class CBaseEntity;
class CGameCamera;

// What a shot's routine gets.
struct STShotInput
{
    CGameCamera& camera;
    CBaseEntity* subject;
    CBaseEntity* player;
    CTimeLine* sequence;
    float h;
};

// What a routine computes: E and L, and where D is aimed from when that is not E.
struct STShotPose
{
    CVector3D eye;
    CVector3D look;
    bool aimFromSet = false;
    CVector3D aimFrom;

    void AimFrom(const CVector3D& point)
    {
        aimFromSet = true;
        aimFrom = point;
    }
};

// Computes the pose; false when an anchor entity is missing (the camera stays for that frame).
using ShotPoseFn = bool (*)(STShotInput&, STShotPose&);

enum class EBlend
{
    Smooth,       // position and direction blended
    Cut,          // E and D at once
    AimedAfter,   // position blended and placed, then aimed from there
    DirectionOnly // the position is E as it is; the direction blends
};

struct STShotRow
{
    int shot; // -1 for the one row of a sequence keyed by flag or always
    ShotPoseFn pose;
    float positionBlend;
    float directionBlend;
    EBlend blend;
    bool stored; // blends start from the stored pose, not the device camera's
    bool shake;  // the shake offset joins the position
};

// How a sequence's number picks its shot.
enum class EShotKey
{
    Number,  // the shot number picks the row
    Flag,    // the row runs while the camera flag is set
    Always,  // the one row runs
    Special, // a routine of the camera's own
};

// One sequence's camera work.
struct STSequenceShots
{
    ETimeLine sequence;
    EShotKey key;
    bool otherNumbersFreeze; // a number without a shot leaves the camera alone
    int frozenNumbers[2];    // numbers that leave it alone (-1: none)
    const STShotRow* rows;
    std::size_t rowCount;
    int aliasNumber = -1; // a shot number that plays the row of aliasRow
    int aliasRow = -1;
    bool (*framesSubject)(const CBaseEntity* pSubject) = nullptr; // null: any subject
};

// The camera work of a sequence; null when it has none.
const STSequenceShots* FindSequenceShots(ETimeLine sequence);
// The row a shot number plays, after the sequence's alias; null when it has none.
const STShotRow* FindShotRow(const STSequenceShots& shots, int number);

// The helpers the rows share.
namespace ShotKit
{
CVector3D Normalized(CVector3D v);
CBaseEntity* Named(const char* pszName);
CVector3D BonePosition(CBaseEntity* pEntity, const char* pszBone);
float ActionFrame(CBaseEntity* pEntity);
// The sway phase advances before it is used.
float Advance(STShotInput& in, float rate = 1.0f);
// Sway after D is taken: the eye moves, the aim stays.
void SwayAfterAim(STShotInput& in, STShotPose& pose, float k);
// Sway with D taken from the swayed eye.
void SwayBeforeAim(STShotInput& in, STShotPose& pose, float k);
CVector3D Wobble(float phase);
void Fixed(STShotPose& pose, const CVector3D& eye, const CVector3D& look);
} // namespace ShotKit

#define SHOT(body) [](STShotInput & in, STShotPose & pose) -> bool body
