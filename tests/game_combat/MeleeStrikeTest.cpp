// The melee strike: its reach, radius and damage by what is held and which swing plays, whom a
// swing may hit, and the wear of the held item (once per interval, half on objects alone, the
// break at the end).
#include "CombatTestKit.h"

#include "entities/DynamicCollisionEntity.h"
#include "shared/maths/Polygon.h"

namespace
{

// A desk that takes melee hits and counts them.
class CHitDesk : public CDynamicCollisionEntity
{
  public:
    // Only counts; the desk stays whole and can be struck again in the next pass.
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override { ++hits; }
    int hits = 0;
};

// Holds one desk and the polygons standing for it. The polygons are deleted in TearDown, before
// the desk goes as a member.
class MeleeStrikeTest : public CombatTest
{
  protected:
    void TearDown() override
    {
        // The floor lets go of the polygons before they are deleted.
        floor.polygons.Clear();
        for (CPolygon* p : polygons)
            delete p;
        CombatTest::TearDown();
    }

    // An attacker at the origin facing +z that hits zombies.
    CFighter* MakeAttacker(const char* name, const char* item)
    {
        CFighter* a = MakeFighter(name, EEntityKind::OfficeWorker, 0.0f, 0.0f);
        // The reach cases play this action, so the attacker's controller must have it.
        a->actions->AddAction("meleeattack", "", 0, 0, 1.0f, false, false, false);
        a->SetHeldItem(CKvoString(item));
        // Set by hand, because the strikes here are made without first choosing victims by who
        // stands ahead.
        a->meleeVictimMask = 1;
        return a;
    }

    // A desk face across the swing at z, 40 wide and high, in the floor's tree.
    CHitDesk* PlaceDeskAcross(float z)
    {
        desk.name = "desk";
        desk.kind = EEntityKind::DynamicCollision;
        desk.meleeTarget = true;
        CPolygon* p = new CPolygon;
        // A single triangle, 40 wide at y = -10 and narrowing to a point at y = 40. At y = 15 it
        // is only 20 wide, so a swing far to the side or high up can pass it.
        const CVector3D points[3] = {CVector3D(-20.0f, -10.0f, z), CVector3D(20.0f, -10.0f, z),
                                     CVector3D(0.0f, 40.0f, z)};
        p->Set(points, 3);
        // The owner leads from the struck polygon back to the desk, whose TakeHit counts the blow.
        p->SetOwner(static_cast<CBaseEntity*>(&desk));
        polygons.push_back(p);
        floor.polygons.PushBack(p);
        floor.BuildTiles();
        // Tiles and tree are built after the polygon is in the floor's list; built earlier, they
        // would not contain it.
        floor.BuildCollisionTree();
        return &desk;
    }

    CHitDesk desk;
    std::vector<CPolygon*> polygons;
};

// One swing against one victim straight ahead. The damage is compared only where a hit is
// expected.
struct ReachCase
{
    const char* action;
    float victimZ;
    bool hit;
    float damage;
};

struct MaskCase
{
    const char* label;
    EEntityKind attacker;
    std::vector<std::pair<EEntityKind, float>> around; // kind and distance ahead
    int mask;
};

} // namespace

// The limits lie at reach + 8 + swing radius: 8 + 8 + 2 = 18 for the light swing, 8 + 8 + 16 = 32
// for the heavy one and 8 + 8 + 30 = 46 for the zombies' attack. Each pair of cases stands on
// either side of its limit.
TEST_F(MeleeStrikeTest, BareHandsReachRadiusAndDamageFollowTheSwing)
{
    // Bare hands without a definition: reach 8, radius 2, damage 0; the heavy swing sweeps 16
    // wide, the zombies' own attack 30 wide with 60 damage. A victim of radius 5 is hit while
    // the tip comes within 8 + radius or the swing line within 5 + radius.
    const ReachCase cases[] = {
        {"attackw", 17.0f, true, 0.0f},      {"attackw", 19.0f, false, 0.0f},
        {"attackd", 30.0f, true, 0.0f},      {"attackd", 33.0f, false, 0.0f},
        {"meleeattack", 42.0f, true, 60.0f}, {"meleeattack", 47.0f, false, 0.0f},
    };
    // An unknown name gives no definition, which is how the built-in values are reached rather
    // than those of the bare-hands entry.
    CFighter* attacker = MakeAttacker("attacker", "no such item");
    ASSERT_EQ(attacker->heldWeapon, nullptr);
    int i = 0;
    for (const ReachCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " at " + std::to_string(c.victimZ));
        // A new victim for each case, so its list of hits starts empty.
        CFighter* victim = MakeFighter(("victim" + std::to_string(i++)).c_str(),
                                       EEntityKind::Zombie, 0.0f, c.victimZ);
        Play(attacker, c.action);
        attacker->MeleeStrike();
        // Has to stop the test on a mismatch, since hits[0] is read next.
        ASSERT_EQ(victim->hits.size(), c.hit ? 1u : 0u);
        if (c.hit)
        {
            EXPECT_EQ(victim->hits[0], c.damage);
        }
        victim->killed = true; // out of the next cases
    }
}

// Wear needs 0.25 s since the last one. With strikes 0.1 s apart it falls on k = 0, 3, 6, 9, 12
// and 15, and six times 5 uses up the health of 30.
TEST_F(MeleeStrikeTest, AChairWearsOncePerQuarterSecondAndBreaksOnItsSixthWearingHit)
{
    CFighter* attacker = MakeAttacker("attacker", "chair1"); // health 30, wear 5, damage 10
    // Health 1000 outlasts sixteen hits of 10, so the victim is there for every strike.
    CFighter* victim = MakeFighter("zombie", EEntityKind::Zombie, 0.0f, 12.0f, 1000.0f);
    Play(attacker, "attackwchair");
    int wearingHits = 0;
    float lastCondition = attacker->heldCondition;
    // Ends as soon as the hands are empty, so no bare-handed strike is counted. The limit of 30
    // stops a chair that never breaks.
    for (int k = 0; k < 30 && attacker->heldWeapon && attacker->GetHeldItemName()[0]; ++k)
    {
        SetClock(100.0f + 0.1f * k); // three strikes per wearing interval
        attacker->MeleeStrike();
        if (attacker->heldCondition != lastCondition)
            ++wearingHits;
        lastCondition = attacker->heldCondition;
        if (k == 2)
        {
            EXPECT_EQ(attacker->heldCondition, 25.0f); // strikes 2 and 3 came too soon
        }
    }
    EXPECT_EQ(wearingHits, 6);
    EXPECT_STREQ(attacker->GetHeldItemName(), ""); // broken: bare hands again
    EXPECT_EQ(victim->hits.size(), 16u);           // every strike hit, worn or not
    EXPECT_EQ(victim->hits.front(), 10.0f);
}

// One wearing hit costs the chair 5 of its 30 when a zombie is struck, leaving 25, and half of
// that when only the desk is, leaving 27.5.
TEST_F(MeleeStrikeTest, ADeskAloneWearsTheItemHalfAndWithAZombieFully)
{
    PlaceDeskAcross(10.0f);
    for (bool withZombie : {false, true})
    {
        SCOPED_TRACE(withZombie ? "desk and zombie" : "desk only");
        // Both passes use the same desk, so its count starts again.
        desk.hits = 0;
        CFighter* attacker = MakeAttacker(withZombie ? "attacker2" : "attacker1", "chair1");
        CFighter* zombie =
            withZombie ? MakeFighter("zombie", EEntityKind::Zombie, 0.0f, 6.0f) : nullptr;
        Play(attacker, "attackwchair");
        attacker->MeleeStrike();
        EXPECT_EQ(desk.hits, 1);
        EXPECT_EQ(attacker->heldCondition, withZombie ? 25.0f : 27.5f);
        if (zombie)
        {
            EXPECT_EQ(zombie->hits.size(), 1u);
        }
        // Takes this attacker out of the way of the second pass, which places another at the same
        // spot.
        attacker->killed = true;
    }
}

TEST_F(MeleeStrikeTest, AZombieBehindAWallIsNotHit)
{
    CFighter* attacker = MakeAttacker("attacker", "chair1");
    PlaceDeskAcross(8.0f);
    // Must follow PlaceDeskAcross, which sets the flag. The face at z = 8 then only blocks the way
    // to the zombie at 14.
    desk.meleeTarget = false; // a plain wall
    CFighter* zombie = MakeFighter("zombie", EEntityKind::Zombie, 0.0f, 14.0f);
    Play(attacker, "attackwchair");
    attacker->MeleeStrike();
    EXPECT_TRUE(zombie->hits.empty());
    // A wall does not count as a hit, so the chair keeps its full health.
    EXPECT_EQ(attacker->heldCondition, 30.0f);
}

// A player's mask widens from 1 to 3 only when a worker is near and no zombie is ahead. A zombie
// further off than the worker is enough to keep it at 1, and so is a worker 70 units away.
TEST_F(MeleeStrikeTest, TheVictimMaskFollowsWhoStandsAhead)
{
    const MaskCase cases[] = {
        {"player, zombie near", EEntityKind::Player, {{EEntityKind::Zombie, 20.0f}}, 1},
        {"player, worker near", EEntityKind::Player, {{EEntityKind::OfficeWorker, 20.0f}}, 3},
        {"player, worker and zombie",
         EEntityKind::Player,
         {{EEntityKind::OfficeWorker, 20.0f}, {EEntityKind::Zombie, 30.0f}},
         1},
        {"player, worker far", EEntityKind::Player, {{EEntityKind::OfficeWorker, 70.0f}}, 1},
        {"worker, nobody", EEntityKind::OfficeWorker, {}, 1},
        {"zombie", EEntityKind::Zombie, {{EEntityKind::Player, 20.0f}}, 6},
    };
    int n = 0;
    for (const MaskCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<CFighter*> placed;
        // Attackers and bystanders share one counter, so no name comes twice in the test.
        CFighter* attacker =
            MakeFighter(("a" + std::to_string(n++)).c_str(), c.attacker, 0.0f, 0.0f);
        for (const auto& [kind, ahead] : c.around)
            placed.push_back(MakeFighter(("o" + std::to_string(n++)).c_str(), kind, 0.0f, ahead));
        attacker->ChooseMeleeVictims();
        EXPECT_EQ(attacker->meleeVictimMask, c.mask);
        // Everyone placed is marked killed, so that the next case sees only its own characters
        // ahead.
        attacker->killed = true;
        for (CFighter* f : placed)
            f->killed = true;
    }
}

namespace
{
// The first and last frames, both included, on which an action strikes, and the last frame on
// which it tries a finisher, counted from frame 0.
struct WindowCase
{
    const char* action;
    const char* item;
    int firstStrike;
    int lastStrike;
    int lastFinisher; // -1: none
};

// A device that keeps the alpha of every filled triangle.
class CTrailDevice : public CFakeRenderDevice
{
  public:
    // Only the fourth colour component matters to the trail test; the corner points are ignored.
    void AddFilledTriangle(const CVector3D*, const CVector3D*, const CVector3D*,
                           const float* colour) override
    {
        alphas.push_back(colour[3]);
    }
    std::vector<float> alphas;
};
} // namespace

TEST_F(MeleeStrikeTest, TheActionWindowsStrikeAndTryFinishersOnTheirFrames)
{
    const WindowCase cases[] = {
        {"attackw", "", 4, 8, -1},
        {"attackd", "", 16, 20, 9},
        {"attackw2picture", "picture1", 4, 8, -1},
        {"attackw2chair", "chair1", 3, 8, -1},
    };
    int n = 0;
    for (const WindowCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        CFighter* attacker = MakeAttacker(("a" + std::to_string(n)).c_str(), c.item);
        // The counter moves on here, after the attacker's name, so both get the same number.
        // Health 1000 keeps the victim alive through the whole window.
        CFighter* victim = MakeFighter(("v" + std::to_string(n++)).c_str(), EEntityKind::Zombie,
                                       0.0f, 10.0f, 1000.0f);
        std::vector<int> strikes, finishers;
        for (int f = 0; f <= 30; ++f)
        {
            // The clock moves by one frame of 1/30 s. The longest window, frames 3 to 8, spans
            // 5/30 s or about 0.17 s, less than the wearing interval of 0.25 s.
            SetClock(200.0f + f / 30.0f);
            Play(attacker, c.action, f);
            // Strikes and finisher tries are found by comparing the counts before and after the
            // frame, so the lists name the exact frames.
            const size_t hitsBefore = victim->hits.size();
            const int triesBefore = attacker->finisherTries;
            attacker->OnActionFrame(c.action, f);
            if (victim->hits.size() > hitsBefore)
                strikes.push_back(f);
            if (attacker->finisherTries > triesBefore)
                finishers.push_back(f);
        }
        std::vector<int> expected;
        for (int f = c.firstStrike; f <= c.lastStrike; ++f)
            expected.push_back(f);
        EXPECT_EQ(strikes, expected);
        expected.clear();
        // With lastFinisher at -1 the loop does not run and the expected list stays empty.
        for (int f = 0; f <= c.lastFinisher; ++f)
            expected.push_back(f);
        EXPECT_EQ(finishers, expected);
        if (c.item[0])
        {
            // Every strike of the window lies within one wearing interval.
            const CWeaponDefinition* held = world->FindWeaponDefinition(c.item);
            // Several strikes, but a single wear: the first one takes wearPerHit and the rest come
            // too soon.
            EXPECT_EQ(attacker->heldCondition, held->initialHealth - held->wearPerHit);
        }
        else if (std::string(c.action) == "attackd")
        {
            // The heavy swing does double the damage of the bare-hands entry.
            EXPECT_EQ(victim->hits[0], 2.0f * world->FindWeaponDefinition("")->damage);
        }
        attacker->killed = victim->killed = true;
    }
}

TEST_F(MeleeStrikeTest, AThrownPlankLeavesTheHandsOnFrameEight)
{
    CFighter* thrower = MakeAttacker("thrower", "desk1_plank");
    thrower->frameTime = FRAME;
    // Frame 7 is the last on which the plank must still be in the hands.
    Play(thrower, "throwplank", 7);
    thrower->OnActionFrame("throwplank", 7);
    EXPECT_STREQ(thrower->GetHeldItemName(), "desk1_plank");
    Play(thrower, "throwplank", 8);
    thrower->OnActionFrame("throwplank", 8);
    EXPECT_STREQ(thrower->GetHeldItemName(), "");
    // Checked first, as the next line reads the plank through the same lookup.
    ASSERT_NE(LastMade("desk1_plank"), nullptr);
    EXPECT_TRUE(LastMade("desk1_plank")->flying);
}

TEST_F(MeleeStrikeTest, TheTrailGrowsWhileTheItemMovesAndFadesTowardItsOldEnd)
{
    CTrailDevice device;
    CFighter* c = MakeAttacker("swinger", "chair1");
    c->device = &device;
    c->frameTime = 0.02f;
    c->trailActive = true;
    // The first update only records where the item is; there is no earlier cross-section to join
    // it to.
    c->UpdateWeaponTrail();
    ASSERT_EQ(c->weaponTrail.GetCount(), 1);
    EXPECT_TRUE(device.alphas.empty()); // one cross-section draws nothing

    // The tip swings 10 units aside: ten cross-sections fill the way.
    CMatrix4x4 tip;
    tip.Identity();
    // Only x differs from the earlier tip position, so the way to fill is exactly 10 units.
    tip.Translate(10.0f, HAND_HEIGHT, 4.0f);
    model.boneMatrix["tr02"] = tip;
    c->UpdateWeaponTrail();
    EXPECT_EQ(c->weaponTrail.GetCount(), 11);
    // Eleven cross-sections have ten gaps between them, and each gap is drawn as two triangles.
    ASSERT_EQ(device.alphas.size(), 20u);
    for (size_t i = 0; i < 10; ++i)
    {
        // Alpha rises from the old end to the new one: gap 0 gets 0, gap 9 gets 0.033 * 9 / 11 =
        // 0.027. Both triangles of a gap share one value.
        EXPECT_FLOAT_EQ(device.alphas[2 * i], 0.033f * float(i) / 11.0f);
        EXPECT_EQ(device.alphas[2 * i + 1], device.alphas[2 * i]);
    }

    // Past their life the cross-sections go; a trail switched off is emptied.
    c->frameTime = 0.2f;
    c->UpdateWeaponTrail();
    // The one left is the cross-section added by this same update.
    EXPECT_EQ(c->weaponTrail.GetCount(), 1);
    c->trailActive = false;
    c->UpdateWeaponTrail();
    EXPECT_EQ(c->weaponTrail.GetCount(), 0);
    // The device is a local of this test and must not stay attached to the character.
    c->device = nullptr;
}
