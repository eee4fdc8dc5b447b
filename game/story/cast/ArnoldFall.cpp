// Arnold's fall from the helicopter: three curves, each bounce a body fall and a cry, and on the
// ground the sequence's callback, run once.
#include "ai/workers/Pawn.h"
#include "story/cast/Arnold.h"

#include "entities/Action.h"
#include "entities/ActionController.h"
#include "shared/Functor.h"
#include "shared/Random.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"

#include <iterator>

namespace
{
// The control points' heights, as fractions of his height when he lets go.
constexpr float FIRST_ARC = 1.5f;
// These factors multiply his absolute height, not his height above the landing point. Let go at y
// = 100, the second and third control points lie at y = 60 and y = 30.
constexpr float SECOND_ARC = 0.6f;
constexpr float THIRD_ARC = 0.3f;
// Progress runs from 0 to 1 on each curve whatever its length, so a curve takes 1 / 1.5, about
// 0.67 seconds, and the whole fall about two seconds.
constexpr float PROGRESS_PER_SECOND = 1.5f;
constexpr float SPIN_PER_SECOND = 5.0f;
constexpr const char* FALL_CRY = "Aaaaargh!!";
constexpr const char* BOUNCE_CRIES[] = {" Ouch! ", " Umph! ", " Argh! ", " Awww! "};

// The height is that of the control point, which the curve only bends towards. From y = 100 to a
// landing at y = 0 with the control at 150, he is at 0.25 * 100 + 0.5 * 150 = 100 halfway and
// peaks at about 112.
CVector3D MidpointAtHeight(const CVector3D& from, const CVector3D& to, float height)
{
    CVector3D middle = (from + to) * 0.5f;
    middle.y = height;
    return middle;
}

void Play(CBaseEntity& self, const char* pszAction)
{
    if (CAction* pAction = self.actions ? self.actions->GetAction(pszAction) : nullptr)
        self.actions->SetAction(pAction);
}
} // namespace

// Takes ownership of pOnLanded in both branches: it is deleted here when he is not on board,
// otherwise kept until he lands or another fall replaces it.
void CDuvidiRoride::FallToGround(IFunctor* pOnLanded, const CVector3D& p1, const CVector3D& p2,
                                 const CVector3D& p3)
{
    if (!Helicopter())
    {
        // Not on board: nothing falls, and the callback he would own goes.
        delete pOnLanded;
        return;
    }
    Play(*this, "falltogroundinit");
    Say(CKvoString(FALL_CRY), CKvoString(""), nullptr, false, 0.0f, 0.0f);
    segmentProgress = 0.0f;
    // A callback still waiting from an earlier fall is dropped without being run.
    delete onLanded;
    onLanded = pOnLanded;
    // With the link cleared, Helicopter() returns null and UpdateModelPosition no longer puts him
    // back on his seat, which would fight the curve.
    hangingHelicopter = nullptr;
    falling = true;
    const float h = position.y;
    fallSegments.Clear();
    fallSegments.PushBack({position, MidpointAtHeight(position, p1, FIRST_ARC * h), p1});
    fallSegments.PushBack({p1, MidpointAtHeight(p1, p2, SECOND_ARC * h), p2});
    fallSegments.PushBack({p2, MidpointAtHeight(p2, p3, THIRD_ARC * h), p3});
}

void CDuvidiRoride::UpdateMovement()
{
    if (!falling)
    {
        CPawn::UpdateMovement();
        return;
    }
    auto* pSegment = fallSegments.GetHead();
    if (!pSegment)
        return;
    rotationMode = 2;
    rotation.y += SPIN_PER_SECOND * frameTime;
    SetRotation(rotation);
    const STBezierPoints& curve = pSegment->value;
    // The place is taken before the progress is advanced, so a curve's first frame shows its exact
    // start and a progress past 1 is never drawn.
    SetPositionNow(QuadraticBezier(curve.start, curve.control, curve.end, segmentProgress));
    segmentProgress += PROGRESS_PER_SECOND * frameTime;
    if (segmentProgress < 1.0f)
        return;

    Play(*this, "falltogroundhit");
    // The curve is a reference into the list's node, so its end has to be read before the node is
    // erased below.
    SetPositionNow(curve.end);
    segmentProgress = 0.0f;
    fallSegments.Erase(pSegment);
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_BODY_FALL, this, false, true,
                                                          nullptr);
    // The first two landings leave a curve in the list and end here with a cry; the third finds it
    // empty and goes on to the end of the fall.
    if (fallSegments.GetCount() > 0)
    {
        const char* pszCry = BOUNCE_CRIES[KvoRand() % std::size(BOUNCE_CRIES)];
        Say(CKvoString(pszCry), CKvoString(""), nullptr, false, 0.0f, 0.0f);
        return;
    }
    Play(*this, "falltogroundend");
    moveInput = CVector3D(0.0f, 0.0f, 0.0f);
    falling = false;
    rotationMode = 0;
    // The member is emptied and falling cleared before the call, so a callback that starts a new
    // fall neither deletes the functor that is running nor has its own state overwritten
    // afterwards.
    IFunctor* pCallback = onLanded;
    onLanded = nullptr;
    if (pCallback)
    {
        pCallback->Invoke();
        delete pCallback;
    }
}
