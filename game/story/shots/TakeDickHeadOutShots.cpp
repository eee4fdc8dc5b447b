/*
 * The camera rows of the TakeDickHeadOut sequence, on Mr. Dickhead alone.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

#include <strings.h>

using namespace ShotKit;

namespace
{
// Frames the subject from a fixed offset, provided its type name is "dickhead" in any letter case.
// The row does not test this itself; IsDickhead is handed over as framesSubject.
bool IsDickhead(const CBaseEntity* pEntity)
{
    return pEntity->typeName.GetText() && strcasecmp(pEntity->typeName.GetText(), "dickhead") == 0;
}

const STShotRow ROWS[] = {
    {-1, SHOT({
         Fixed(pose, in.subject->position + CVector3D(50, 80, -80), in.subject->position);
         return true;
     }),
     2, 2, EBlend::Smooth, false, true},
};
} // namespace

// The two -1 values repeat the alias defaults, spelled out only to reach framesSubject after them.
extern const STSequenceShots TAKE_DICK_HEAD_OUT_SHOTS = {
    ETimeLine::TakeDickHeadOut,
    EShotKey::Always,
    false,
    {-1, -1},
    ROWS,
    std::size(ROWS),
    -1,
    -1,
    &IsDickhead,
};
