/*
 * Objects on a Bezier flight: the three bouncing segments and the bottle's single flat one,
 * the time per segment at the thrower's speed, a throw straight down, the dynamite's fuse, the
 * dummy head's blood, and the whisky the named bottles leave.
 */
#include "HazardTestKit.h"
#include "props/Decor.h"
#include "supply/EntityPool.h"

#include <cmath>
#include <cstring>
#include <V7R/RenderValues.h>

namespace
{

class Bezier : public HazardTest
{
  protected:
    // The type and the target have to be set before Launch, which lays out the segments from them:
    // three for a detonator, one for a whisky bottle. Place takes over the object, and the tests
    // go on with the plain pointer.
    CBezierEntity* Throw(const char* type, const char* name, const CVector3D& from,
                         const CVector3D& to)
    {
        auto* pObject = Place(std::make_unique<CBezierEntity>(), name, from);
        pObject->typeName = type;
        pObject->flightTarget = to;
        pObject->Launch();
        return pObject;
    }
    // The points where the object ended each segment, flying frame by frame.
    static std::vector<CVector3D> Landings(CBezierEntity* pObject, float dt, int frames)
    {
        std::vector<CVector3D> landings;
        for (int i = 0; i < frames; ++i)
        {
            // A finished segment leaves the list, so a smaller count after Update marks a landing,
            // and the position at that moment is its point. One point at most is noted per update,
            // so dt has to stay shorter than a segment.
            const int before = pObject->segments.GetCount();
            pObject->Update(dt);
            if (pObject->segments.GetCount() < before)
                landings.push_back(pObject->position);
        }
        return landings;
    }
    // Splats made during an update wait in the world's pending list, and are returned in that
    // list's order. The caller relies on this: the one at the landing point comes first.
    std::vector<CBaseEntity*> MadeWhisky()
    {
        std::vector<CBaseEntity*> splats;
        for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
            if (p->value->typeName == "whiskysplat")
                splats.push_back(p->value);
        return splats;
    }
};
} // namespace

// From height 20 towards x 100 the control points drop from 20 to 12 to 6, so the bounces get
// lower, while the landings come at x 50, 80 and 100, all at the target's height of 0.
TEST_F(Bezier, AThrownObjectLandsHalfWayBouncesToEightyPercentAndRollsToItsTarget)
{
    CBezierEntity* pObject =
        Throw("detonator", "DETONATOR", CVector3D(0, 20, 0), CVector3D(100, 0, 0));
    ASSERT_EQ(pObject->segments.GetCount(), 3);
    EXPECT_FLOAT_EQ(pObject->segments.GetHead()->value.control.y, 20.0f);
    EXPECT_FLOAT_EQ(pObject->segments.GetHead()->next->value.control.y, 12.0f);
    EXPECT_FLOAT_EQ(pObject->segments.GetTail()->value.control.y, 6.0f);
    const std::vector<CVector3D> landings = Landings(pObject, FRAME, 60);
    // Has to be fatal, since the loop below indexes three landings.
    ASSERT_EQ(landings.size(), 3u);
    const float expected[] = {50.0f, 80.0f, 100.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(landings[i].x, expected[i], 1e-3f);
        EXPECT_FLOAT_EQ(landings[i].y, 0.0f);
    }
    EXPECT_NEAR(pObject->position.x, 100.0f, 1e-3f) << "rests at the target";
}

// The control point lies half-way to the target but at the height of the start: from (0, 30, 0) to
// (40, 0, 20) that is (20, 30, 10). The bottle thus leaves level and curves down.
TEST_F(Bezier, ABottleFliesOneFlatSegment)
{
    CBezierEntity* pBottle =
        Throw("whiskybottle", "BOTTLE9", CVector3D(0, 30, 0), CVector3D(40, 0, 20));
    ASSERT_EQ(pBottle->segments.GetCount(), 1);
    const STBezierPoints& segment = pBottle->segments.GetHead()->value;
    EXPECT_FLOAT_EQ(segment.control.x, 20.0f);
    EXPECT_FLOAT_EQ(segment.control.y, 30.0f);
    EXPECT_FLOAT_EQ(segment.control.z, 10.0f);
    EXPECT_FLOAT_EQ(segment.end.x, 40.0f);
}

// A segment lasts 1 / speed seconds. Speed 5 gives 0.2 s, which is 4 updates of 0.05 s; speed 4
// gives 0.25 s and 5 updates; speed 2 gives 0.5 s and 10 updates.
TEST_F(Bezier, TheThrowersSpeedSetsTheTimePerSegment)
{
    struct Case
    {
        float speed;
        int updates; // of 0.05 s until the first landing
    } cases[] = {{5.0f, 4}, {4.0f, 5}, {2.0f, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        CBezierEntity* pObject =
            Throw("lighter", "LIGHTER", CVector3D(0, 10, 0), CVector3D(0, 0, 50));
        // Set after Launch and still effective, so the duration must be worked out from the speed
        // while flying and not be fixed at launch.
        pObject->speed = c.speed;
        int updates = 0;
        // The limit of 100 updates turns an object that never lands into a failed comparison
        // instead of an endless loop.
        while (pObject->segments.GetCount() == 3 && updates < 100)
        {
            pObject->Update(0.05f);
            ++updates;
        }
        EXPECT_EQ(updates, c.updates);
        floor.RemoveEntity(pObject);
    }
}

// Start and target share x 30 and z -10, so the horizontal way has length zero. Dividing by that
// length would give NaN in the position or the heading, which the test looks for before it
// compares the coordinates.
TEST_F(Bezier, AThrowStraightDownCollapsesOntoTheTarget)
{
    CBezierEntity* pObject =
        Throw("dickheaddummy", "HEAD", CVector3D(30, 25, -10), CVector3D(30, 0, -10));
    Landings(pObject, FRAME, 40);
    EXPECT_EQ(pObject->segments.GetCount(), 0);
    EXPECT_FALSE(std::isnan(pObject->position.x) || std::isnan(pObject->rotation.y));
    EXPECT_FLOAT_EQ(pObject->position.x, 30.0f);
    EXPECT_FLOAT_EQ(pObject->position.z, -10.0f);
}

TEST_F(Bezier, TheDummyHeadBleedsAtEveryLandingAndTheDynamiteFuseBurnsEveryFrame)
{
    // Taken beforehand because the pool belongs to the world and may already hold splats; the
    // three landings are checked as a difference.
    const int splatsBefore = world->floorSplatPool->inUse.GetCount();
    CBezierEntity* pHead = Throw("dickheaddummy", "HEAD", CVector3D(0, 20, 0), CVector3D(60, 0, 0));
    Landings(pHead, FRAME, 30);
    EXPECT_EQ(EffectsOfType(EFFECT_BLOOD), 3);
    EXPECT_EQ(world->floorSplatPool->inUse.GetCount(), splatsBefore + 3);
    EXPECT_EQ(EffectsOfType(EFFECT_FUSE_SPARKS), 0);

    // Placed by hand and not through Throw, because one update has to run before Launch to show
    // that an unthrown stick makes no sparks.
    auto* pDynamite = Place(std::make_unique<CBezierEntity>(), "DYNAMITE", CVector3D(0, 20, 0));
    pDynamite->typeName = "dynamite";
    pDynamite->Update(FRAME);
    EXPECT_EQ(EffectsOfType(EFFECT_FUSE_SPARKS), 0) << "not yet thrown";
    pDynamite->flightTarget = CVector3D(30, 0, 0);
    pDynamite->Launch();
    Run(pDynamite, 2.0f); // lands after 0.6 s and lies still
    // One effect per frame for the whole 2 s, 60 in all. The flight takes just the first 0.6 s, so
    // most of them come from the stick lying still: landing does not put the fuse out.
    EXPECT_EQ(EffectsOfType(EFFECT_FUSE_SPARKS), 60);
    // The loop reads p->next after Kill, so it depends on Kill leaving the splat in the list. The
    // flush afterwards does the removing.
    for (auto* p = world->floorSplatPool->inUse.GetHead(); p; p = p->next)
        p->value->Kill();
    world->FlushDeletedEntities();
}

// The name decides how many splats there are and which way the first one faces. That first splat
// lies where the bottle landed, at x 200; the second has a place of its own, such as x 208 for
// BOTTLE1. BOTTLE5 and GLASS still break but leave nothing, so their facings in the table are not
// used.
TEST_F(Bezier, TheNamedBottlesLeaveTheirWhiskyAndOthersNone)
{
    struct Case
    {
        const char* name;
        size_t splats;
        float otherX; // the second splat's fixed spot; 0 for none
        CVector3D targetFacing;
    } cases[] = {
        {"BOTTLE1", 2, 208.0f, CVector3D(0, 0, -1)}, {"BOTTLE2", 1, 0.0f, CVector3D(-1, 0, -1)},
        {"BOTTLE3", 2, 216.0f, CVector3D(1, 0, -1)}, {"BOTTLE4", 2, 220.0f, CVector3D(-1, 0, 1)},
        {"BOTTLE5", 0, 0.0f, CVector3D(0, 0, 0)},    {"GLASS", 0, 0.0f, CVector3D(0, 0, 0)},
    };
    const CVector3D target(200, 0, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBezierEntity* pBottle = Throw("whiskybottle", c.name, CVector3D(180, 20, 0), target);
        // Half a second is enough for the single segment, which takes 0.2 s at the speed an object
        // starts with.
        Run(pBottle, 0.5f);
        EXPECT_TRUE(pBottle->killed) << "broken on landing";
        std::vector<CBaseEntity*> splats = MadeWhisky();
        // Fatal on purpose: the checks below index the list by the expected count.
        ASSERT_EQ(splats.size(), c.splats);
        if (c.splats > 0)
        {
            EXPECT_FLOAT_EQ(splats[0]->position.x, target.x);
            EXPECT_FLOAT_EQ(splats[0]->facing.x, c.targetFacing.x);
            EXPECT_FLOAT_EQ(splats[0]->facing.z, c.targetFacing.z);
        }
        if (c.splats > 1)
        {
            EXPECT_FLOAT_EQ(splats[1]->position.x, c.otherX);
        }
        floor.RemoveEntity(pBottle);
        // Clears the pending list, or the next bottle's count would include this one's splats.
        FreePendingMadeByTheGame();
    }
}
