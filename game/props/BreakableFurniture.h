/*
 * What desks, tables, the whisky table, sofas and plants share: the blow rule with its
 * cooldown and noise, the break's shake and sound, the broken mesh, the low-cover rails round
 * a desk or sofa, the glass top of the coffee and whisky tables, and the knocked character's
 * flight onto a table.
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CBaseEntity;
class CCharacterEntity;
class CDynamicCollisionEntity;
struct STKnockBack;

// Seconds between two accepted blows.
constexpr float BREAKABLE_HIT_COOLDOWN = 0.2f;

// How one class takes a blow.
struct STBlowRules
{
    float noiseRadius;       // the agents within this hear it break
    float hitShakeSeconds;   // the camera shake of every blow
    bool clampToCoffeeTable; // a coffee table counts at most its own health
    bool rumbles;            // the pad vibrates on every blow
    bool leaves;             // every counted blow shakes leaves off, with a hit sound
};

enum class EBlowResult
{
    Ignored, // within the cooldown
    Taken,   // health lost, still standing
    Broken,  // broken into pieces and killed
};

// A blow on a breakable piece of furniture; at no health left it makes its noise, breaks
// (the class's BreakIntoPieces) and is killed.
EBlowResult TakeBreakableBlow(CDynamicCollisionEntity& object, const STBlowRules& rules,
                              float amount);
// The shake, the sound group (none when negative) and, when asked, the early-story game-over
// countdown of a break; the debris is the class's own.
void ReactToBreak(CDynamicCollisionEntity& object, float shakeSeconds, int soundGroup,
                  bool armsCountdown);
// Shows the mesh named like the model, or "<model>_broken" instead; a model that lacks one of
// them simply shows nothing different.
void ShowBrokenMesh(CBaseEntity& object, bool broken);
// The four low-cover rails round the model's footprint, made once; models without a size
// get none.
void AddLowCoverRails(CDynamicCollisionEntity& object);
// The half extents of a model's rail rectangle; false for models without rails.
bool FindRailExtents(const CKvoString& modelName, float& halfX, float& halfZ);
// Two translucent triangles over the local corners (x, z pairs at the glass height), unless
// the power is off.
void DrawGlassTop(CBaseEntity& table, const float (&corners)[4][2]);
// The flight of a knocked character onto the table: from where it stands (or where its
// synced action holds it) to the table's middle, raised by its own height, arcing up to 15;
// the table breaks when the flight arrives.
bool WriteTableVaultPath(CBaseEntity& table, CCharacterEntity* pCharacter, STKnockBack& path,
                         float& eventTime);
