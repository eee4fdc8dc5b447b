/*
 * The camera rows of the BlockWindow sequence; its shot 5 is the follow camera's, and shot 6 reuses
 * shot 4.
 */
#include "story/shots/SequenceShots.h"

#include "entities/BaseEntity.h"

#include <cmath>

using namespace ShotKit;

namespace
{
// Frames the window from four shots on the same side, all with the shake offset. Shots 1 and 2 are
// still; 3 and 4 swing the eye's x between -230 and -210 on the camera's sway phase while the look
// point's x follows the player. Without a player, 3 and 4 return false before Advance, so the
// phase stands still too.
const STShotRow ROWS[] = {
    {1, SHOT({
         Fixed(pose, CVector3D(-245, 100, -400), CVector3D(-255, -30, -300));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {2, SHOT({
         Fixed(pose, CVector3D(-200, 120, -480), CVector3D(-255, -20, -300));
         return true;
     }),
     3, 2, EBlend::Smooth, false, true},
    {3, SHOT({
         if (!in.player)
             return false;
         const float phase = Advance(in);
         Fixed(pose, CVector3D(10.0f * std::sin(phase) - 220.0f, 160, -410),
               CVector3D(in.player->position.x - 40.0f, -200, -250));
         return true;
     }),
     4, 4, EBlend::Smooth, false, true},
    {4, SHOT({
         if (!in.player)
             return false;
         const float phase = Advance(in);
         Fixed(pose, CVector3D(10.0f * std::sin(phase) - 220.0f, 140, -410),
               CVector3D(in.player->position.x, -100, -250));
         return true;
     }),
     1, 1, EBlend::Smooth, false, true},
};
} // namespace

// The trailing 6, 4 are the alias: FindShotRow turns 6 into 4 before it searches, while 5 finds no
// row.
extern const STSequenceShots BLOCK_WINDOW_SHOTS = {
    ETimeLine::BlockWindow, EShotKey::Number, false, {-1, -1}, ROWS, std::size(ROWS), 6, 4,
};
