/*
 * The camera rows of the BuildingExplodes sequence.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"
#include "story/TimeLine.h"

using namespace ShotKit;

namespace
{
// Frames the explosion from two high fixed eyes. Shot 0 aims at an offset from the helicopter
// while the sequence's flag is set and the entity is found, and otherwise at a fixed point, so it
// gives a pose even without the helicopter.
const STShotRow ROWS[] = {
    {0, SHOT({
         CBaseEntity* heli = in.sequence->m_helicopterFlag ? Named("HELICOPTER") : nullptr;
         Fixed(pose, CVector3D(-200, 900, -700),
               heli ? heli->position + CVector3D(100, -300, -100) : CVector3D(0, -500, 100));
         return true;
     }),
     4, 5, EBlend::Smooth, false, true},
    {1, SHOT({
         Fixed(pose, CVector3D(-500, 1000, -700), CVector3D(0, 1500, 100));
         return true;
     }),
     0.75f, 0.5f, EBlend::Smooth, false, true},
};
} // namespace

// The true makes a number other than 0 or 1 leave the camera alone.
extern const STSequenceShots BUILDING_EXPLODES_SHOTS = {
    ETimeLine::BuildingExplodes, EShotKey::Number, true, {-1, -1}, ROWS, std::size(ROWS),
};
