// The player's health on the fake device: regeneration by difficulty, the gates and reactions of
// a melee hit, explosions, burning, death with its game over, the screen splats' cap and the
// coffee boost's action speeds.
#include "PlayerTestKit.h"
#include "TestClock.h"

#include "FakeModel.h"
#include "gui/GUIButton.h"
#include "entities/EntityKind.h"
#include "entities/Rail.h"
#include "props/PooledEffects.h"
#include "supply/EntityPool.h"
#include "supply/WeaponDefinition.h"
#include "world/GameOverKinds.h"

#include <cstring>
#include <string>

// Each test sets the player's public fields by hand, calls one method and reads the fields back,
// so no game loop runs in between. The clock is also moved by hand, because hits are gated by the
// time since the last one: a test that lands several blows must step it forward before each blow
// that should count. World options, the entity queue, the game over and the shot pool are read
// through the shared world. Beyond health, the last tests cover chained melee attacks and the shot
// a gun releases.
class PlayerHealthTest : public PlayerTest
{
  protected:
    void SetClock(float value) { SetTestClock(value); }
};

// Difficulties outside 0 to 2 take the rate of the nearest end: -3 regenerates like 0 and 7 like
// 2. The table checks the rate function and its effect on health together, so the two cannot drift
// apart.
TEST_F(PlayerHealthTest, RegenerationFollowsTheDifficultyAndTheNearestRateOutsideIt)
{
    struct STCase
    {
        int difficulty;
        float rate;
    };
    const STCase cases[] = {{-3, 6.0f}, {0, 6.0f}, {1, 4.5f}, {2, 3.0f}, {7, 3.0f}};
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.difficulty);
        EXPECT_FLOAT_EQ(CPlayer::RegenerationRate(k.difficulty), k.rate);
        world->options.difficulty = k.difficulty;
        player->health = 100.0f;
        player->Regenerate(2.0f);
        // Health gained is time multiplied by rate: two units at difficulty 1 give 100 + 2 * 4.5 =
        // 109.
        EXPECT_FLOAT_EQ(player->health, 100.0f + 2.0f * k.rate);
    }
    world->options.difficulty = 0;
    // At 6 per unit this would reach 205, so the result shows the clamp to 200 and not a sum that
    // happens to fit.
    player->health = 199.0f;
    player->Regenerate(1.0f);
    EXPECT_FLOAT_EQ(player->health, 200.0f); // never above the maximum
    player->health = 0.0f;
    player->Regenerate(1.0f);
    EXPECT_FLOAT_EQ(player->health, 0.0f); // the dead stay dead
}

// An accepted blow takes health, plays an impact action and starts the waiting gap. Blows refused
// by the gap or by a gate must leave health exactly as it was, which is why the same figure is
// expected again after them.
TEST_F(PlayerHealthTest, MeleeHitsNeedAQuarterOfAClockUnitBetweenThem)
{
    const CVector3D from = player->position + CVector3D(0.0f, 0.0f, 5.0f);
    player->TakeHit(10.0f, nullptr, from);
    EXPECT_FLOAT_EQ(player->health, 190.0f);
    EXPECT_TRUE(std::strstr(CurrentAction(), "impact") != nullptr) << CurrentAction();

    // Back to relax before the next blow, so the impact action left by the previous one has no
    // part in the result.
    player->actions->SetAction(player->actions->GetAction("relax"));
    // The two times lie on either side of the gap: 0.2 after the first blow is too soon, 0.3 is
    // enough. Only the later blow counts, taking health from 190 to 180.
    SetClock(100.2f);
    player->TakeHit(10.0f, nullptr, from);
    EXPECT_FLOAT_EQ(player->health, 190.0f);
    SetClock(100.3f);
    player->TakeHit(10.0f, nullptr, from);
    EXPECT_FLOAT_EQ(player->health, 180.0f);

    // Ignored while invulnerable, scripted, watching cameras or in a synced scene. The cover
    // is checked between the two groups of gates: a blow ignored only because a sequence holds
    // the player still takes him out of a cover with no wall behind.
    struct STGate
    {
        const char* what;
        float invulnerable;
        uint8_t scripted;
        bool watching, synced;
        bool leavesCover;
    };
    const STGate gates[] = {{"invulnerable", 1.0f, 0, false, false, false},
                            {"scripted", -1.0f, 1, false, false, true},
                            {"watching cameras", -1.0f, 0, true, false, false},
                            {"synced scene", -1.0f, 0, false, true, false}};
    CRail rail(CVector3D(-40.0f, 0.0f, 10.0f), CVector3D(40.0f, 0.0f, 10.0f), nullptr);
    float clock = 200.0f;
    for (const STGate& k : gates)
    {
        SCOPED_TRACE(k.what);
        // Ten units per case keeps the quarter-unit gap out of play, so a refused blow can only be
        // the work of the gate under test.
        SetClock(clock += 10.0f);
        player->actions->SetAction(player->actions->GetAction("relax"));
        player->invulnerableTime = k.invulnerable;
        player->scriptedEngagement = k.scripted;
        player->watchingCameras = k.watching;
        player->syncedAction->active = k.synced;
        // The rail is given anew for each case because the scripted one is expected to clear it.
        // It has no wall, passed as the null last argument, which is what lets a blow drive the
        // player out.
        player->cover = &rail;
        player->TakeHit(10.0f, nullptr, from);
        EXPECT_FLOAT_EQ(player->health, 180.0f);
        EXPECT_EQ(player->cover == nullptr, k.leavesCover);
        player->cover = nullptr;
    }
    // With every gate open again the same blow must land, 180 to 170. This shows that the cases
    // above were refused by their gates and not by something else in the setup.
    player->invulnerableTime = -1.0f;
    player->scriptedEngagement = 0;
    player->watchingCameras = false;
    player->syncedAction->active = false;
    player->cover = &rail;
    SetClock(clock += 10.0f);
    player->TakeHit(10.0f, nullptr, from);
    EXPECT_EQ(player->cover, nullptr) << "a hit in cover";
    EXPECT_FLOAT_EQ(player->health, 170.0f);
}

// The reaction is chosen by comparing the two facings. When both look the same way the attacker
// counts as behind and the back action plays; when they look at each other the front one plays.
// The heading is turned to suit, since a blow from the player's own place gives no direction to
// push him in.
TEST_F(PlayerHealthTest, AHitFromBehindWithoutRoomTurnsThePlayerAway)
{
    CBaseEntity zombie;
    zombie.kind = EEntityKind::Zombie;
    // The zombie stands 10 along +z while both face -z, so it is at the player's back and looking
    // at it.
    zombie.renderedPosition = player->renderedPosition + CVector3D(0.0f, 0.0f, 10.0f);
    zombie.renderedFacing = player->renderedFacing = CVector3D(0.0f, 0.0f, -1.0f);
    // Struck at his own place: no way to be pushed.
    player->TakeHit(10.0f, &zombie, player->renderedPosition);
    EXPECT_STREQ(CurrentAction(), "impactsoftback");
    EXPECT_NEAR(player->heading.z, -1.0f, 1e-5f); // away from the zombie behind him
    EXPECT_NEAR(player->moveInput.z, -1.0f, 1e-5f);

    // Face to face the soft reaction is the front one.
    SetClock(110.0f);
    player->actions->SetAction(player->actions->GetAction("relax"));
    // Only the zombie's facing is turned. The facings are now opposed, and the player ends up
    // heading along +z, towards the zombie, instead of away from it.
    zombie.renderedFacing = CVector3D(0.0f, 0.0f, 1.0f);
    player->TakeHit(10.0f, &zombie, player->renderedPosition);
    EXPECT_STREQ(CurrentAction(), "impactsoftfront");
    EXPECT_NEAR(player->heading.z, 1.0f, 1e-5f);
}

// The edge case where damage equals the remaining health: 10 - 10 leaves 0, which already counts
// as dead. Two hard impact actions are accepted, so the test does not depend on which one is
// picked.
TEST_F(PlayerHealthTest, DamageToExactlyZeroPlaysAHardImpact)
{
    player->health = 10.0f;
    player->TakeHit(10.0f, nullptr, player->renderedPosition);
    EXPECT_EQ(player->health, 0.0f);
    EXPECT_TRUE(std::strcmp(CurrentAction(), "impact1front") == 0 ||
                std::strcmp(CurrentAction(), "impact2front") == 0)
        << CurrentAction();
    // A dead player takes no further hits.
    SetClock(120.0f);
    // The clock is far beyond the gap here, so it is the zero health that refuses the blow;
    // otherwise health would drop to -10.
    player->TakeHit(10.0f, nullptr, player->renderedPosition);
    EXPECT_EQ(player->health, 0.0f);
}

// Damage varies within a range set by the difficulty, so each range is sampled ten times. The
// second half covers a blast that health cannot absorb, where the player bursts instead of being
// knocked back.
TEST_F(PlayerHealthTest, ExplosionDamageByDifficultyAndTheBurstBelowIt)
{
    struct STCase
    {
        int difficulty;
        float least, most;
    };
    const STCase cases[] = {{0, 20.0f, 40.0f}, {1, 40.0f, 60.0f}, {2, 60.0f, 100.0f}};
    float clock = 100.0f;
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.difficulty);
        world->options.difficulty = k.difficulty;
        for (int i = 0; i < 10; ++i)
        {
            // One unit per blast is longer than the gap between hits, so each knock-back is
            // accepted and stamps its own time in lastHitTime.
            SetClock(clock += 1.0f);
            player->actions->SetAction(player->actions->GetAction("relax"));
            // Refilled before each blast, so 200 minus health is the damage of that blast alone.
            // Without it, ten blasts of at least 20 would use up the 200 health.
            player->health = 200.0f;
            player->BlowToPieces(player->position + CVector3D(10.0f, 0.0f, 0.0f), nullptr);
            EXPECT_GE(200.0f - player->health, k.least);
            EXPECT_LE(200.0f - player->health, k.most);
            EXPECT_FLOAT_EQ(player->lastHitTime, clock); // survived with a knock-back hit
        }
    }

    // 15 is below the least damage of difficulty 0, which is 20, so the burst follows whatever
    // amount is drawn.
    player->health = 15.0f;
    world->options.difficulty = 0;
    const size_t madeBefore = world->pendingEntities.GetCount();
    player->BlowToPieces(player->position, nullptr);
    // The burst throws flesh pieces.
    size_t flesh = 0;
    for (auto* pNode = world->pendingEntities.GetHead(); pNode; pNode = pNode->next)
        if (std::strstr(pNode->value->typeName.GetText(), "flesh"))
            ++flesh;
    EXPECT_EQ(flesh, 10u);
    // Comparing with the count taken before the blast shows that the burst queued its ten flesh
    // pieces and nothing else.
    EXPECT_EQ(world->pendingEntities.GetCount(), madeBefore + flesh);
    // The queued pieces are heap objects that the test frees itself. The list nodes are separate
    // from them, so stepping to the next node after the delete is valid.
    for (auto* pNode = world->pendingEntities.GetHead(); pNode; pNode = pNode->next)
        if (std::strstr(pNode->value->typeName.GetText(), "flesh"))
            delete pNode->value;
    // The nodes still point at the deleted pieces, so the list is emptied before anything else can
    // walk it.
    world->pendingEntities.Clear();
    EXPECT_EQ(player->health, 0.0f);
    EXPECT_FALSE(player->model->IsVisible());
    EXPECT_STREQ(CurrentAction(), "impact1front");
    EXPECT_FLOAT_EQ(player->timer, 2.0f);
}

// During a synced scene the fire does no harm, and each update holds a full unit of
// invulnerability. Once the scene ends the burn level climbs until it kills, which also ends the
// fire effect.
TEST_F(PlayerHealthTest, BurningKillsInOneSecondButNotDuringASyncedScene)
{
    player->syncedAction->active = true;
    player->burning = true;
    for (int i = 0; i < 30; ++i)
        player->UpdateBurning(FRAME);
    EXPECT_FLOAT_EQ(player->health, 200.0f);
    EXPECT_FLOAT_EQ(player->invulnerableTime, 1.0f);

    player->syncedAction->active = false;
    // The burn level starts from zero, so the frames counted below measure a whole burn.
    player->burnLevel = 0.0f;
    player->fireEffect = 7;
    int frames = 0;
    // The limit of 100 frames turns a fire that never goes out into a wrong count instead of an
    // endless loop.
    while (player->burning && frames < 100)
    {
        player->UpdateBurning(FRAME);
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(player->health, 0.0f);
    EXPECT_STREQ(CurrentAction(), "zombiecatchbackfail");
    // The death action does not start at its beginning but 1.4 into it.
    EXPECT_FLOAT_EQ(player->actions->current->elapsed, 1.4f);
    EXPECT_EQ(player->fireEffect, -1);
    // An assertion that stops the test, because back() on an empty container is undefined.
    ASSERT_FALSE(game.device.fxManager.killed.empty());
    EXPECT_EQ(game.device.fxManager.killed.back(), 7);
}

// Mode 0 is no death and starts nothing. Any other mode used here starts the game over only if
// none is running, which a negative duration stands for.
TEST_F(PlayerHealthTest, DeathStartsOneGameOverOfFiveSeconds)
{
    player->Die(0);
    EXPECT_LT(world->gameOverDuration, 0.0f);

    player->Die(1);
    EXPECT_EQ(player->deathMode, 1);
    EXPECT_TRUE(player->actions->paused);
    EXPECT_TRUE(player->noCollision);
    EXPECT_FLOAT_EQ(world->gameOverDuration, 5.0f);
    EXPECT_EQ(world->gameOverKind, GAME_OVER_DEAD);
    EXPECT_STREQ(world->gameOverText.GetText(), "Orrin is dead");

    world->gameOverDuration = 2.0f; // running: a second death does not start it again
    player->Die(2);
    EXPECT_FLOAT_EQ(world->gameOverDuration, 2.0f);
    world->gameOverDuration = -1.0f;

    // Resetting must undo everything that death changed: the mode, the health, the paused actions
    // and the disabled collision. A flag left behind would give a revived player who cannot move
    // or be touched.
    player->ResetState();
    EXPECT_EQ(player->deathMode, 0);
    EXPECT_FLOAT_EQ(player->health, 200.0f);
    EXPECT_FALSE(player->actions->paused);
    EXPECT_FALSE(player->noCollision);
    EXPECT_STREQ(CurrentAction(), "relax");
}

TEST_F(PlayerHealthTest, AtMostFourSplatsComeFromBlowsAndAForcedOneIsAlwaysAdded)
{
    // Six tries against a cap of four: the last two must add nothing. The forced splat then makes
    // five, so it passes over the cap and does not replace an older one.
    for (int i = 0; i < 6; ++i)
        player->AddScreenBloodSplat(false);
    EXPECT_EQ(player->screenSplats.GetCount(), 4);
    player->AddScreenBloodSplat(true);
    EXPECT_EQ(player->screenSplats.GetCount(), 5);
    for (auto* pNode = player->screenSplats.GetHead(); pNode; pNode = pNode->next)
    {
        const CGUIButton* splat = pNode->value;
        EXPECT_FLOAT_EQ(splat->m_fAlpha, 0.9f);
        EXPECT_GE(splat->m_vSize.x, 0.15f);
        EXPECT_LE(splat->m_vSize.x, 0.35f);
        // Sizes are fractions of the screen, so the height is scaled by the aspect to keep the
        // picture square: a width of 0.18 gives a height of 0.32.
        EXPECT_NEAR(splat->m_vSize.z, splat->m_vSize.x * 1280.0f / 720.0f, 1e-5f);
        ASSERT_NE(splat->m_pNormalSprite, nullptr);
    }

    // A far camera sees no splat from a blow; a zombie struck nearby adds one.
    for (int i = 0; i < 300 && player->screenSplats.GetCount() > 0; ++i)
        player->UpdateScreenBloodSplats();
    EXPECT_EQ(player->screenSplats.GetCount(), 0); // faded splats are freed
    // The distance limit is tested at its edge: 200 away is already too far, 199 is still near
    // enough.
    CGameCamera::GetInstance()->position = player->renderedPosition + CVector3D(0, 0, 200);
    player->AddScreenBloodSplat(false);
    EXPECT_EQ(player->screenSplats.GetCount(), 0);
    CGameCamera::GetInstance()->position = player->renderedPosition + CVector3D(0, 0, 199);
    CBaseEntity zombie;
    zombie.kind = EEntityKind::Zombie;
    player->OnDealtHit(&zombie, 10.0f);
    EXPECT_EQ(player->screenSplats.GetCount(), 1);
}

// Without a boost the normal speed is 1.25, and a synced scene plays at 1. A boost gives 2 for
// walking and running and 1.5 for other actions, except the one added here, which keeps its plain
// speed.
TEST_F(PlayerHealthTest, TheCoffeeBoostSpeedsRunningTwiceAndOtherActionsOneAndAHalf)
{
    player->actions->AddAction("pulldickhead2", "", 0, 3, 0.0f, false, false, true);
    struct STCase
    {
        const char* action;
        bool boosted, synced;
        float speed;
    };
    const STCase cases[] = {
        {"relax", false, false, 1.25f}, {"relax", false, true, 1.0f},
        {"run", true, false, 2.0f},     {"walk", true, false, 2.0f},
        {"relax", true, false, 1.5f},   {"pulldickhead2", true, false, 1.0f},
    };
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(std::string(k.action) + (k.boosted ? " boosted" : ""));
        // Cleared for every case, because starting a boost while one is running does nothing and
        // an unboosted case must not inherit the time left from before.
        player->coffeeBoostTime = 0.0f;
        if (k.boosted)
            player->StartCoffeeBoost();
        player->syncedAction->active = k.synced;
        player->actions->SetAction(player->actions->GetAction(k.action));
        player->UpdateBoost(FRAME);
        EXPECT_FLOAT_EQ(player->animationSpeed, k.speed);
    }
    // The last case started a fresh boost of 30 and ran one update, so exactly one frame has been
    // used up.
    EXPECT_NEAR(player->coffeeBoostTime, 30.0f - FRAME, 1e-4f);
    player->StartCoffeeBoost(); // running already: not renewed
    EXPECT_NEAR(player->coffeeBoostTime, 30.0f - FRAME, 1e-4f);
}

// The window's five numbers are frames. The first attack may chain from 5 to 10 and the second
// from 4 to 8, and 12 is where the first resumes when chained back. Too early a press keeps the
// attack and leaves three retries; too late a press, or one outside the attacks, leaves none.
TEST_F(PlayerHealthTest, AWideAttackChainsOnlyInsideItsComboWindow)
{
    CWeaponDefinition stick("stick", "stick", "attackwide1", "", "", "");
    stick.secondWideAttack = "attackwide2";
    stick.comboWindow = {5, 10, 4, 8, 12};
    CWeaponDefinition* hands = player->heldWeapon;
    player->heldWeapon = &stick;
    for (const char* name : {"attackwide1", "attackwide2"})
        player->actions->AddAction(name, "", 0, 2, 0.0f, false, false, true);
    struct STCase
    {
        const char* current;
        int frame;
        bool chained;
        int retries;
        const char* after;
    };
    const STCase cases[] = {
        {"attackwide1", 4, false, 3, "attackwide1"},
        {"attackwide1", 5, true, 0, "attackwide2"},
        {"attackwide1", 11, false, 0, "attackwide1"},
        {"attackwide2", 3, false, 3, "attackwide2"},
        {"attackwide2", 8, true, 0, "attackwide1"},
        {"attackwide2", 9, false, 0, "attackwide2"},
        {"relax", 5, false, 0, "relax"},
    };
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(std::string(k.current) + " frame " + std::to_string(k.frame));
        player->actions->SetAction(player->actions->GetAction("relax"));
        player->actions->SetAction(player->actions->GetAction(k.current));
        // Half a frame is added so that rounding cannot move the time into a neighbouring frame:
        // frame 5 becomes 5.5 / 30, which reads back as 5.
        player->actions->current->elapsed = (k.frame + 0.5f) / 30.0f;
        // Starts at 1, a value no case expects, so both 0 and 3 have to be written by the call.
        player->chainRetries = 1;
        EXPECT_EQ(player->ChainAttack(), k.chained);
        EXPECT_EQ(player->chainRetries, k.retries);
        EXPECT_STREQ(CurrentAction(), k.after);
    }
    // Chained back from the second attack, the first resumes at its resume frame.
    player->actions->SetAction(player->actions->GetAction("attackwide2"));
    player->actions->current->elapsed = 6.5f / 30.0f;
    ASSERT_TRUE(player->ChainAttack());
    EXPECT_FLOAT_EQ(player->actions->current->elapsed, 12.0f / 30.0f);
    // The stick is a local of this test, so the player gets his own weapon back before it goes out
    // of scope.
    player->heldWeapon = hands;
}

// Shots are taken from a pool, so firing is seen as one more entry in use. Without a floor under
// the shooter none is taken.
TEST_F(PlayerHealthTest, AGunShotLeavesTheMuzzleAtShotHeightWithTheShootersName)
{
    ASSERT_NE(world->shotPool, nullptr);
    const int inUse = world->shotPool->inUse.GetCount();
    scene.OnFloor(nullptr);
    player->FireGun(player); // no floor: nothing
    EXPECT_EQ(world->shotPool->inUse.GetCount(), inUse);

    scene.OnFloor(&floor);
    auto* model = dynamic_cast<CFakeModel*>(player->model);
    ASSERT_NE(model, nullptr);
    // Moved off the origin so that local and world coordinates differ; a muzzle offset used
    // without the transform would then fail the check.
    model->position = CVector3D(50.0f, 0.0f, -30.0f);
    player->FireGun(player);
    ASSERT_EQ(world->shotPool->inUse.GetCount(), inUse + 1);
    auto* shot = static_cast<CShot*>(world->shotPool->inUse.GetTail()->value);
    CVector3D muzzle;
    player->LocalToWorld(muzzle, CVector3D(6.0f, 20.0f, 16.0f));
    EXPECT_FLOAT_EQ(shot->position.x, muzzle.x);
    // Only x and z follow the transformed muzzle point; the height is checked against the fixed
    // 20.
    EXPECT_FLOAT_EQ(shot->position.y, 20.0f);
    EXPECT_FLOAT_EQ(shot->position.z, muzzle.z);
    EXPECT_STREQ(shot->shooterName.GetText(), "orrin");
}
