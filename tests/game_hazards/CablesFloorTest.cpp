/*
 * The sparking cables, the emergency switch and the exploding floor: which cables spark and
 * when, the arcs and their renewal, when the switch is offered and what using it starts, the
 * slab's fall, and the materials of its pieces.
 */
#include "HazardTestKit.h"
#include "props/Building.h"
#include "props/Decor.h"

#include <set>

namespace
{
class CablesFloor : public HazardTest
{
  protected:
    // Puts the object at the origin unless told otherwise, so that positions measured from it can
    // be read directly as world coordinates.
    template <class T> T* PlaceAt(const char* name, const CVector3D& at = CVector3D(0, 0, 0))
    {
        return Place(std::make_unique<T>(), name, at);
    }
    // The cast is unchecked: it holds because objects placed in these tests get the recording
    // model, which remembers mesh visibility and materials for the checks.
    static CRecordingModel* ModelOf(CBaseEntity* pEntity)
    {
        return static_cast<CRecordingModel*>(pEntity->model);
    }
};
} // namespace

// The rows sit on both edges of the sparking range: 19 is still whole, 20 and 34 are broken, 35 is
// whole again. CABLES2 is tried in the middle of the range, at 25, to show that the name counts as
// well as the state.
TEST_F(CablesFloor, OnlyTheFireCablesSparkAndOnlyInTheFireStates)
{
    struct Case
    {
        const char* name;
        int state;
        bool broken;
    } cases[] = {{"CABLESFIRE", 19, false},
                 {"CABLESFIRE", 20, true},
                 {"CABLESFIRE", 34, true},
                 {"CABLESFIRE", 35, false},
                 {"CABLES2", 25, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.state));
        // Must come before Activate, which picks the broken or the whole bundle from the current
        // state.
        CGameStateManager::GetInstance()->m_state = c.state;
        auto* pCables = PlaceAt<CCables>(c.name);
        pCables->device = &game.device; // where the sparks are drawn
        pCables->Activate();
        EXPECT_EQ(pCables->broken, c.broken);
        EXPECT_EQ(ModelOf(pCables)->meshVisible["cables_broken"], c.broken);
        EXPECT_EQ(ModelOf(pCables)->meshVisible["cables"], !c.broken);
        game.device.triangleCount = 0;
        // The first arcs come when the countdown of 1.0 s runs out, so 1.1 s is just long enough
        // for a broken bundle to draw something.
        Run(pCables, 1.1f);
        EXPECT_EQ(game.device.triangleCount > 0, c.broken);
        pCables->device = nullptr;
        floor.RemoveEntity(pCables);
    }
}

TEST_F(CablesFloor, ABrokenBundleRenewsFifteenArcsToTheFloorAroundItWithACrackle)
{
    CGameStateManager::GetInstance()->m_state = 25;
    auto* pCables = PlaceAt<CCables>("CABLESFIRE");
    pCables->Activate();
    EXPECT_FLOAT_EQ(pCables->arcCountdown, 1.0f);
    // Collects the countdown after each renewal. More than one distinct value among the four shows
    // that the interval is not fixed.
    std::set<float> countdowns;
    for (int renewal = 0; renewal < 4; ++renewal)
    {
        // Stops with at most one and a half frames left, so the two updates that follow are sure
        // to cross zero and renew the arcs, whichever of them does it.
        while (pCables->arcCountdown > FRAME * 1.5f)
            pCables->Update(FRAME);
        pCables->Update(FRAME);
        pCables->Update(FRAME);
        ASSERT_EQ(pCables->arcs.GetCount(), 15);
        countdowns.insert(pCables->arcCountdown);
        // A new interval is between 1.0 and 2.5 s, but some of the two frames' time may already
        // have been taken off it, so the lower limit gives way by that much.
        EXPECT_GE(pCables->arcCountdown, 1.0f - 2 * FRAME);
        EXPECT_LE(pCables->arcCountdown, 2.5f);
    }
    EXPECT_GT(countdowns.size(), 1u) << "random intervals";

    // Left, right and middle arcs in turn; the model stands at the origin unturned.
    struct Range
    {
        float startX, xLow, xHigh, zLow, zHigh;
    } ranges[] = {{-2, -26, -6, 20, 40}, {2, 6, 26, 20, 46}, {0, -6, 6, 20, 40}};
    int i = 0;
    for (auto* p = pCables->arcs.GetHead(); p; p = p->next, ++i)
    {
        const STBezierTrajectory& arc = p->value;
        // The position in the list tells the kind: arc 4 gives 4 % 3 = 1, the right-hand one,
        // which starts at x 2 and ends between 6 and 26. Fifteen arcs make five of each kind, so
        // the order of the list is part of what is checked.
        const Range& r = ranges[i % 3];
        EXPECT_FLOAT_EQ(arc.start.x, r.startX);
        EXPECT_FLOAT_EQ(arc.start.y, 15.0f);
        EXPECT_FLOAT_EQ(arc.end.y, 0.0f);
        EXPECT_GE(arc.end.x, r.xLow);
        EXPECT_LE(arc.end.x, r.xHigh);
        EXPECT_GE(arc.end.z, r.zLow);
        EXPECT_LE(arc.end.z, r.zHigh);
        // The control point is well above both the start at 15 and the floor at 0, so the arc bows
        // upward before it comes down.
        EXPECT_FLOAT_EQ(arc.control.y, 50.0f);
        EXPECT_GE(arc.speed, 1.5f);
        EXPECT_LE(arc.speed, 2.5f);
    }
}

// The first row is the accepted case, and the refused rows each change one thing from it: the
// distance, the facing, the power, the state or a running sequence. At z 8 the reach ends between
// x 17.9 and x 18.1, and a facing about 60 degrees off is too far round.
TEST_F(CablesFloor, TheSwitchIsOfferedOnlyWithThePowerOffToAPlayerFacingItUpClose)
{
    struct Case
    {
        const char* why;
        int state;
        bool powerOff;
        CVector3D at;
        CVector3D facing;
        bool sequence;
        bool usable;
    } cases[] = {
        {"offered", 22, true, {12, 0, 8}, {0, 0, 1}, false, true},
        {"near the edge", 23, true, {17.9f, 0, 8}, {0, 0, 1}, false, true},
        {"too far", 22, true, {18.1f, 0, 8}, {0, 0, 1}, false, false},
        {"facing sideways", 22, true, {12, 0, 8}, {0.87f, 0, 0.5f}, false, false},
        {"power on", 22, false, {12, 0, 8}, {0, 0, 1}, false, false},
        {"switched on", 24, true, {12, 0, 8}, {0, 0, 1}, false, false},
        {"during a sequence", 22, true, {12, 0, 8}, {0, 0, 1}, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // The timeline manager is shared, so a sequence left playing by an earlier case or test
        // would make the switch refuse.
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        CGameStateManager::GetInstance()->m_state = c.state;
        CGameStateManager::GetInstance()->m_powerOff = c.powerOff;
        auto* pSwitch = PlaceAt<CEmergencySwitch>("EMERGENCYSWITCH");
        pSwitch->Activate();
        EXPECT_EQ(ModelOf(pSwitch)->meshVisible["switchon"], pSwitch->switchedOn);
        EXPECT_EQ(pSwitch->broken, true) << "it sparks from state 22 on";
        // Started after Activate, so the refusal has to come from a check made at the time of use
        // and not from anything settled on activation.
        if (c.sequence)
            PlaySequence(ETimeLine::ZombieFire);
        player->SetPositionNow(c.at);
        player->facing = c.facing;
        // Emptied so that a name found after Update must have been written by this switch. The
        // offer to the player has to agree with CanInteract in all the rows.
        player->targetName = "";
        EXPECT_EQ(pSwitch->CanInteract(), c.usable);
        pSwitch->Update(FRAME);
        EXPECT_EQ(player->targetName == "EMERGENCYSWITCH", c.usable);
        floor.RemoveEntity(pSwitch);
    }
    // The state manager outlives the test, so the power is put back on for those that follow.
    CGameStateManager::GetInstance()->m_powerOff = false;
}

// Using the switch both starts the timeline and sets the player's timer to 2; the action name is
// the animation the switch asks the player for.
TEST_F(CablesFloor, ThrowingTheSwitchStartsTheEmergencySequence)
{
    auto* pSwitch = PlaceAt<CEmergencySwitch>("EMERGENCYSWITCH");
    EXPECT_EQ(pSwitch->GetInteractAction(player.get()), "lightswitch");
    pSwitch->BeginInteract();
    EXPECT_TRUE(CTimeLineManager::GetInstance()->IsPlaying(ETimeLine::SwitchEmergency));
    EXPECT_FLOAT_EQ(player->timer, 2.0f);
}

TEST_F(CablesFloor, AnExplodingFloorFallsFromFrame41OfItsBlast)
{
    auto* pSlab = PlaceAt<CExplodingFloor>("SLAB", CVector3D(0, 40, 0));
    // The lengths are set before Init because Init already starts "relax", and the test later
    // waits for "destroy" to reach its end.
    for (const char* action : {"relax", "destroy", "destroyed"})
        ModelOf(pSlab)->SetAnimationLength(action, 2.0f);
    pSlab->Init("explodingfloor6_2");
    ASSERT_TRUE(pSlab->actions->IsPlaying("relax"));
    Run(pSlab, 1.0f);
    EXPECT_FLOAT_EQ(pSlab->position.y, 40.0f);
    pSlab->actions->PlayAction("destroy", true);
    // Steps to frame 40 and one update further, to pin the last moment at which the slab has not
    // moved. The loop after it plays the blast out, during which the fall must have begun.
    while (pSlab->actions->GetFrame() < 40)
        pSlab->Update(FRAME);
    pSlab->Update(FRAME);
    EXPECT_FLOAT_EQ(pSlab->position.y, 40.0f) << "frame 40 still stands";
    while (pSlab->actions->IsPlaying("destroy"))
        pSlab->Update(FRAME);
    const float atEnd = pSlab->position.y;
    EXPECT_LT(atEnd, 40.0f);
    Run(pSlab, 1.0f);
    // The fall goes on at 100 units per second after the animation is over: one second later the
    // slab is 100 lower, within half a unit for the frame steps.
    EXPECT_NEAR(pSlab->position.y, atEnd - 100.0f, 0.5f) << "still falling once destroyed";
    CVector3D out;
    // The height passed in comes back unchanged, 55 for 55, so the fallen slab does not pull down
    // whoever asks it for the floor.
    pSlab->AdjustToFloor(CVector3D(1, 55, 2), out);
    EXPECT_FLOAT_EQ(out.y, 55.0f);
}

TEST_F(CablesFloor, OnlyTheFirstSlabMixesItsFloorTiles)
{
    // Positions in the world's material table, not material ids. The ids stored there are replaced
    // by 101, 102 and 103, so the number found on a mesh tells which entry it was given.
    const int floor1S = 9, floor2S = 10, furniture3 = 2;
    const int saved[] = {world->materialIds[floor1S], world->materialIds[floor2S],
                         world->materialIds[furniture3]};
    world->materialIds[floor1S] = 101;
    world->materialIds[floor2S] = 102;
    world->materialIds[furniture3] = 103;
    struct Case
    {
        const char* type;
        bool mixed;
        bool units;
    } cases[] = {{"explodingfloor1", true, false},
                 {"explodingfloor6_2", false, false},
                 {"explodingfloor7_1", false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto* pSlab = PlaceAt<CExplodingFloor>("SLAB");
        pSlab->Init(c.type);
        std::set<int> used;
        // Gathers the materials of the floor meshes f0, f1 and so on. The set ignores how the
        // tiles are spread and shows just which materials occur; a mesh that got none would add a
        // 0 and fail the comparison.
        for (int i = 0; i < CExplodingFloor::FLOOR_MESH_COUNT; ++i)
            used.insert(ModelOf(pSlab)->meshMaterial["f" + std::to_string(i)]);
        const std::set<int> expected = c.mixed ? std::set<int>{101, 102} : std::set<int>{102};
        EXPECT_EQ(used, expected);
        // Asks with count, since looking the name up with [] would add an entry and make the mesh
        // appear to have a material.
        EXPECT_EQ(ModelOf(pSlab)->meshMaterial.count("aac14"), c.units ? 1u : 0u);
        if (c.units)
        {
            EXPECT_EQ(ModelOf(pSlab)->meshMaterial["aac0"], 103);
        }
        floor.RemoveEntity(pSlab);
    }
    // The table belongs to the world, so the saved ids go back. The checks above are EXPECTs and
    // not ASSERTs, so a failed one does not skip this.
    world->materialIds[floor1S] = saved[0];
    world->materialIds[floor2S] = saved[1];
    world->materialIds[furniture3] = saved[2];
}
