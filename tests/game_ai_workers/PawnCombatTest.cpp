// Office workers in a fight: what a blow does to a worker (the knock-back, its impact action,
// damage, death and the rise), the frames of the worker's own actions, the chase and attack of
// an armed worker, the fighting worker's choice of zombie and weapon, and zombie Brad's hunt.
#include "../game_sound/SoundTestSupport.h"
#include "TestClock.h"
#include "PawnAiFixture.h"

#include "ai/workers/AIPawn.h"
#include "story/cast/AIBradZombie.h"
#include "story/cast/BradChaseBehaviour.h"
#include "ai/core/ChaseEnemyBehaviour.h"
#include "ai/workers/ChaseAndAttackEnemyBehaviour.h"
#include "ai/workers/PawnAttackBehaviour.h"
#include "app/ArchiveSet.h"
#include "app/ResourceStartup.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/DynamicCollisionEntity.h"
#include "entities/SyncedAction.h"
#include "player/GameCamera.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "sound/SoundManager.h"
#include "story/TimeLine.h"
#include "supply/WeaponDefinition.h"
#include "entities/CatchOutcomes.h"
#include "floor/Tile.h"
#include "entities/Gaits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace
{
using B = EBehaviourType;

// A worker's controller that records the hand-backs of the chase.
class CWatchedPawnAi : public CAIPawn
{
  public:
    using CAIPawn::CAIPawn;
    // The call is noted first and then passed on, so the chase ends as it does for an ordinary
    // worker and the test can still read how often and with which argument it was handed back.
    void StopAttack(bool bUnarmed) override
    {
        ++stops;
        lastUnarmed = bUnarmed;
        CAIPawn::StopAttack(bUnarmed);
    }
    // Counted and not passed on: the follower does not turn back to the player, so the test can
    // still look at the state of his chase after the same update.
    void TeamFollowPlayer() override { ++followCalls; }
    void OnAttackActionEnd() override
    {
        said += "attack-end ";
        CAIPawn::OnAttackActionEnd();
    }
    // This message and the next are only written down. CAIPawn's own answer to them does not run,
    // so they cannot change the worker's behaviour during a test.
    void OnUseActionEnd() override { said += "use-end "; }
    void OnHitRecovered() override { said += "recovered "; }

    int stops = 0;
    bool lastUnarmed = false;
    int followCalls = 0;
    // The messages are appended in the order they arrive, each with a space after it, so an
    // expected text needs that space too.
    std::string said;
};

// A piece of furniture a knocked worker may fly over: a straight flight 40 units along the
// blow that smashes it half-way.
class CVaultable : public CDynamicCollisionEntity
{
  public:
    bool CanVaultOver(CCharacterEntity*, const CVector3D&) override { return true; }
    bool GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction, STKnockBack& path,
                      float& smashAt) override
    {
        path.start = pCharacter->position;
        path.end = pCharacter->position + direction * 40.0f;
        // A control point half-way between start and end makes the curve a straight line. For a
        // flight from 0 to 40 it lies at 20.
        path.control = (path.start + path.end) * 0.5f;
        smashAt = 0.5f;
        return true;
    }
};

// Height is left out, so two characters standing on different levels above the same point are 0
// apart.
float Flat(const CVector3D& a, const CVector3D& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// An entity without actions or without a current one gives an empty text, so a comparison fails
// with a readable message instead of reading through a null pointer.
std::string ActionOf(const CBaseEntity* p)
{
    return p->actions && p->actions->current ? p->actions->current->name.GetText() : "";
}
} // namespace

// Ties the tests to one time scale: actions last one second and the clock steps a thirtieth, so
// frame n of an action is n / 30 seconds into it. SetFrame puts a worker at such a frame, Hit
// lands a blow that counts, and Run plays controllers and actions on together.
class PawnCombatTest : public PawnAiTest
{
  protected:
    void SetUp() override
    {
        PawnAiTest::SetUp();
        // Every action of a worker's model runs one second (30 frames).
        device.modelAnimationSeconds = 1.0f;
        // The step has to match the 30 frames of an action, so that one step of the controllers is
        // also one frame of the action.
        stepper.dt = 1.0f / 30.0f;
        if (!world->FindWeaponDefinition("chair1"))
            world->CreateWeaponDefinitions();
        // These counters are static, shared by all workers and kept from test to test. Without the
        // reset, the impact a blow plays would depend on the tests that ran before.
        CPawn::lightImpact = 1;
        CPawn::heavyImpact = 3;
        // Outside the office day, so a blow by the player ends nothing.
        CGameStateManager::GetInstance()->m_state = STORY_STATE_NOTHING_LOADED;
        world->AddEntity(&player);
    }
    void TearDown() override
    {
        // The countdown and the camera's shake live in singletons that outlast the test, so they
        // are put back here for the next one.
        CGameStateManager::GetInstance()->m_coworkerCountdown = 0.0f;
        CGameCamera::GetInstance()->shakeTime = 0.0f;
        player.teamMates.Clear();
        // The list names what the fixture itself owns: the player, the workers and the items. The
        // call below is told of them so that it frees only the others, and it comes before the
        // base class's TearDown while these pointers are still good.
        std::vector<const CBaseEntity*> owned = {&player};
        for (auto& p : pawns)
            owned.push_back(p.get());
        for (auto& item : items)
            owned.push_back(item.get());
        FreePendingMadeByTheGame(owned);
        PawnAiTest::TearDown();
    }

    // A blow a second of clock after the last one.
    void Hit(CPawn* p, float damage, CBaseEntity* attacker, const CVector3D& from)
    {
        // Blows that follow too closely are ignored: one 0.2 seconds after another does nothing,
        // one 0.26 after it counts. A full second keeps each Hit clear of that limit.
        AdvanceTestClock(1.0f);
        p->TakeHit(damage, attacker, from);
    }
    static void SetFrame(CBaseEntity* p, const char* action, int frame)
    {
        p->actions->SetAction(p->actions->GetAction(action));
        // In a helper this assertion leaves only the helper. The test is marked as failed but goes
        // on, without the null pointer being used in the next line.
        ASSERT_NE(p->actions->current, nullptr) << action;
        // Half a frame is added so that rounding cannot land on the frame before. Frame 24 becomes
        // 24.5 / 30, about 0.817 seconds, which reads as 24.
        p->actions->current->elapsed = (float(frame) + 0.5f) / 30.0f;
    }
    static CWatchedPawnAi* Watch(CPawn* p)
    {
        // The old controller dies here together with its behaviours, so Watch has to come before
        // any pointer to them is taken. The new one is hung on the worker before Init runs.
        delete p->ai;
        auto* ai = new CWatchedPawnAi(p);
        p->ai = ai;
        ai->Init();
        ai->blockerMask = CTile::WORKER_MASK;
        return ai;
    }
    // The cast is not checked, so this is for workers only: Brad's chase is another type and sits
    // under another behaviour. The pointer belongs to the present controller and is lost when
    // Watch replaces it.
    static CAIChaseAndAttackEnemyBehaviour* Chase(CBaseEntity* p)
    {
        return static_cast<CAIChaseAndAttackEnemyBehaviour*>(
            p->ai->GetBehaviour(B::ChaseAndAttackEnemy));
    }
    static CAIPawnAttackBehaviour* Attack(CBaseEntity* p)
    {
        return static_cast<CAIPawnAttackBehaviour*>(p->ai->GetBehaviour(B::PawnAttack));
    }
    // Steps the controllers and the workers' actions until done or the frames run out.
    template <class TDone> bool Run(TDone done, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            // The condition is asked before each step and once more after the last, so one that
            // comes true on the final frame still counts. With a limit of 0 it is simply asked
            // once.
            if (done())
                return true;
            stepper.Step();
            // The stepper's step does not include the actions of these workers, so they are
            // advanced here by the same time. A worker whose deathMode is set is left as he lies.
            for (auto& p : pawns)
                if (p->actions && p->deathMode == 0)
                    p->actions->Update(stepper.dt);
        }
        return done();
    }
    // A weapon item lying on a cell, findable by name.
    CBaseEntity* MakeItem(const char* name, const char* type, int column, int row)
    {
        auto item = std::make_unique<CBaseEntity>();
        item->name = name;
        item->typeName = type;
        item->usable = true;
        // The use action names what the worker plays when he takes the item, and the fetch test
        // looks for exactly this one.
        item->useActions = "pickchair";
        item->SetPositionNow(grid->Centre(column, row));
        world->AddEntity(item.get());
        Register(item.get());
        // The fixture owns the item until the test ends. Growing the vector moves the owning
        // pointers and not the entities, so a pointer returned earlier stays good.
        items.push_back(std::move(item));
        return items.back().get();
    }

    std::vector<std::unique_ptr<CBaseEntity>> items;
};

// It adds nothing to the base. Like the other empty fixtures below, it only gives its tests a
// group name by which they can be run.
class PawnHit : public PawnCombatTest
{
};
class PawnActions : public PawnCombatTest
{
};

// With the keyboard sounds on OpenAL's null device and a sound clock the test moves.
class PawnActionsHeard : public PawnCombatTest
{
  protected:
    void SetUp() override
    {
        PawnCombatTest::SetUp();
        std::vector<STEntry> entries;
        const int group = SOUND_GROUP_PAWN_KEYBOARD;
        // Every variant the sound group lists gets a file, so whichever one the worker picks can
        // be found. The tone lasts two seconds, long enough to be still playing when the test
        // asks.
        for (int v = 0; v < CResourceStartup::GetGroupInfo(group).variants; ++v)
            entries.push_back(
                {"sounds/" + std::string(CResourceStartup::GetVariantFile(group, v).GetText()),
                 ToneWav(2.0f)});
        // The order matters from here on: the archive is written before it is opened, the sounds
        // are loaded from it next, and the groups are filled last, when the sounds they use exist.
        ASSERT_TRUE(WriteArchive("sounds.cvk", entries));
        soundWorld.hasPlayer = true;
        soundWorld.playerFloor = &floor;
        SetSoundWorld(&soundWorld);
        CArchiveSet::GetInstance()->OpenSounds();
        ASSERT_TRUE(CSoundManager::GetInstance()->Init()) << "needs ALSOFT_DRIVERS=null";
        // Adding 7 skips "sounds/", so a sound is registered under its bare file name while it is
        // read by its full path in the archive.
        for (const STEntry& e : entries)
            CSoundManager::GetInstance()->Load(e.name.c_str() + 7, e.name.c_str());
        CSoundGroupManager::GetInstance()->CreateGroups();
        CResourceStartup::FillSoundGroups();
    }
    void TearDown() override
    {
        // Taken down against the order of building: the groups first, then the manager whose
        // sounds they use, then the archive. The sound world is a member of this test, so the
        // global pointer to it is cleared before the object goes.
        CSoundGroupManager::DestroyInstance();
        CSoundManager::DestroyInstance();
        CArchiveSet::DestroyInstance();
        SetSoundWorld(nullptr);
        PawnCombatTest::TearDown();
    }
    // A frame of "sit" a while after the last one, so that no interval holds the sound back.
    bool TypesAt(CPawn* w, int frame)
    {
        soundWorld.seconds += 5.0;
        // The source is cleared first, so that one left over from an earlier frame cannot pass for
        // a sound started by this one.
        w->voiceSource = CPawn::NO_VOICE;
        w->OnActionFrame("sit", frame);
        return w->voiceSource != CPawn::NO_VOICE;
    }
    static bool Playing(unsigned int source)
    {
        // The state starts as stopped, so a query that fails and writes nothing reads as not
        // playing.
        ALint state = AL_STOPPED;
        alGetSourcei(static_cast<ALuint>(source), AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    CTempRunDir runDir;
    CFakeSoundWorld soundWorld;
};
class PawnChase : public PawnCombatTest
{
};
class PawnAttack : public PawnCombatTest
{
};
class BradChase : public PawnCombatTest
{
};

// --- Blows -------------------------------------------------------------------------------

TEST_F(PawnHit, KnockBacksAlternateTheirImpactsAcrossWorkers)
{
    // Two workers share one sequence. Light blows take turns between impacts 1 and 2, heavy ones
    // between 3 and 4, and the two kinds count apart: the light blow after two heavy ones goes
    // back to 1.
    CPawn* workers[] = {MakePawn("FIRST", 10, 10), MakePawn("SECOND", 20, 10)};
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 30, 30);
    // A zombie's blow is heavy until the attacker has bounced off something.
    struct STBlow
    {
        int worker;
        bool heavy;
        const char* impact;
    } blows[] = {{0, false, "impact1front"},
                 {1, false, "impact2front"},
                 {0, true, "impact3front"},
                 {1, true, "impact4front"},
                 {0, false, "impact1front"}};
    for (const STBlow& b : blows)
    {
        CPawn* w = workers[b.worker];
        if (ActionOf(w).find("impact3") != std::string::npos)
            SetFrame(w, "impact3front", 30); // past the frames that refuse a new reaction
        zombie->hitCount = b.heavy ? 0 : 1;
        Hit(w, 1.0f, zombie, w->position + CVector3D(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(ActionOf(w), b.impact) << b.worker << " " << b.heavy;
    }
}

TEST_F(PawnHit, ABlowSoonAfterAnotherDoesNothingEvenAcrossAMinute)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 30, 30);
    zombie->hitCount = 1; // light blows: no fall keeps the next from counting
    // The frame clock reads the time of day, 00:00:59.9 at the first blow and 00:01:00.1 a
    // fifth of a second later: its reading jumps by 40.2, the play clock only by 0.2.
    SetTestClock(100.0);
    CTimer::GetInstance().m_fClock = 59.9f;
    w->TakeHit(5.0f, zombie, w->position + CVector3D(10.0f, 0.0f, 0.0f));
    const float health = w->health;
    const std::string action = ActionOf(w);
    // The counter is kept as well as health and action: an ignored blow must not use up an impact
    // number, or the next real one would play the wrong animation.
    const int light = CPawn::lightImpact;
    CGameWorld::GetInstance()->playSeconds += 0.2;
    CTimer::GetInstance().m_fClock = 100.1f;
    w->TakeHit(5.0f, zombie, w->position + CVector3D(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(w->health, health);
    EXPECT_EQ(ActionOf(w), action);
    EXPECT_EQ(CPawn::lightImpact, light);
    // Together with the 0.2 seconds before, this makes 0.26 since the first blow, just over a
    // quarter of a second.
    AdvanceTestClock(0.06f);
    w->TakeHit(5.0f, zombie, w->position + CVector3D(0.0f, 0.0f, 10.0f));
    EXPECT_LT(w->health, health) << "a quarter of clock later it counts";
}

TEST_F(PawnHit, EarlyInAHeavyFallABlowBleedsButDoesNoDamage)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    player.SetPositionNow(w->position + CVector3D(10.0f, 0.0f, 0.0f));
    SetFrame(w, "impact3front", 24);
    Hit(w, 10.0f, &player, player.position);
    EXPECT_EQ(w->health, CPawn::START_HEALTH);
    EXPECT_EQ(ActionOf(w), "impact3front");
    // The name alone would not show a fall started over from the beginning. The frame does: it is
    // still 24.
    EXPECT_EQ(w->actions->GetFrame(), 24);
    EXPECT_GT(CGameCamera::GetInstance()->shakeTime, 0.0f) << "the player still feels it";
    // Frame 25 is the first at which a blow counts again, and the full 10 comes off his health.
    SetFrame(w, "impact3front", 25);
    Hit(w, 10.0f, &player, player.position);
    EXPECT_EQ(w->health, CPawn::START_HEALTH - 10.0f);
}

TEST_F(PawnHit, ABlowFromBehindPlaysABackImpactWithoutTurning)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 30, 30);
    zombie->hitCount = 1;
    w->FaceDirection(CVector3D(0.0f, 0.0f, 1.0f));
    // He faces +z and the blow comes from 10 units toward -z, squarely from behind. The back
    // impact plays and he keeps facing +z.
    Hit(w, 1.0f, zombie, w->position - CVector3D(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(ActionOf(w), "impact1back");
    EXPECT_FLOAT_EQ(w->facing.z, 1.0f);
    w->SetPositionNow(w->position); // the drawn body catches up with the knock
    Hit(w, 1.0f, zombie, w->position + CVector3D(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(ActionOf(w), "impact2front");
    EXPECT_NEAR(w->facing.x, 1.0f, 1e-4f) << "turned to face the blow";
}

TEST_F(PawnHit, AZombiesKillLetsTheBodyRiseAndDeathWaitsForTheFall)
{
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 30, 30);
    CPawn* other = MakePawn("OTHER", 30, 10);
    struct STCase
    {
        const char* name;
        CBaseEntity* attacker;
        bool rises;
    } cases[] = {{"zombie", zombie, true},
                 {"player", &player, false},
                 {"worker", other, false},
                 {"nobody", nullptr, false}};
    // The frame of each fall from which the body is down.
    const std::map<std::string, int> downAt = {
        {"impact3front", 16}, {"impact4front", 20}, {"impact3back", 10}, {"impact4back", 10}};
    int row = 0;
    // Each case has its own worker, three rows from the last, because the blow kills him and a
    // dead one could not serve again.
    for (const STCase& c : cases)
    {
        CPawn* w = MakePawn(("W" + std::to_string(row)).c_str(), 10, 10 + 3 * row);
        ++row;
        // The countdown is read before the blow. After a zombie's kill it must be unchanged, so
        // that he can rise; after any other it must be 0.
        const float countdown = w->riseCountdown;
        Hit(w, 100.0f, c.attacker, w->position + CVector3D(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(w->health, 0.0f) << c.name;
        EXPECT_EQ(w->riseCountdown, c.rises ? countdown : 0.0f) << c.name;
        const std::string fall = ActionOf(w);
        // Which of the falls plays depends on the shared counter, so the test takes whatever name
        // it finds. It must be in the table, since the lookups below throw on an unknown one.
        ASSERT_EQ(downAt.count(fall), 1u) << c.name << " plays " << fall;
        EXPECT_EQ(w->deathMode, 0) << "he lies at health 0 until the body is down";
        int before = 0;
        for (int i = 0; i < 40 && w->deathMode == 0; ++i)
        {
            // The frame before the update and the one after it bracket the moment of death. For
            // "impact3front" the first must be below 16 and the second 16 or more.
            before = w->actions->GetFrame();
            w->actions->Update(1.0f / 30.0f);
        }
        EXPECT_EQ(w->deathMode, 1) << c.name << " " << fall;
        EXPECT_LT(before, downAt.at(fall)) << c.name << " " << fall;
        EXPECT_GE(w->actions->GetFrame(), downAt.at(fall)) << c.name << " " << fall;
    }
}

TEST_F(PawnHit, AKnockTowardFurnitureThatLetsHimOverStartsTheFlight)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    CVaultable desk;
    desk.name = "DESK";
    world->AddEntity(&desk);
    // The wall stands 12 units in front of him, across the direction the blow pushes him, and is
    // 40 wide, so the knock cannot miss it.
    grid->AddWall(w->position + CVector3D(-20.0f, 0.0f, 12.0f),
                  w->position + CVector3D(20.0f, 0.0f, 12.0f));
    // The wall has to belong to the desk, so that the knock can tell from the wall it meets which
    // piece of furniture to ask for a way over.
    for (auto* p = floor.polygons.GetHead(); p; p = p->next)
        p->value->SetOwner(static_cast<CBaseEntity*>(&desk));
    grid->Cut();
    // No attacker: the knock is the heavy or the light one of a worker's blow, both far
    // enough to reach the desk.
    Hit(w, 1.0f, nullptr, w->position - CVector3D(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(w->knockBack.active);
    EXPECT_EQ(ActionOf(w), "dyncolbreakinit");
    EXPECT_STREQ(w->knockBack.targetName.GetText(), "DESK");
    EXPECT_FALSE(w->CanReactToHit()) << "nothing interrupts the flight";
    // The desk is a local object, so it is taken off the world's list before it goes out of scope
    // and would leave a dead pointer there.
    world->pendingEntities.RemoveFirst(&desk);
}

TEST_F(PawnHit, EveryBlowHeFeelsTurnsTheOfficeAgainstThePlayer)
{
    // SetUp puts the story outside the office day, where a blow has no such consequence, so this
    // test sets the day itself.
    CGameStateManager::GetInstance()->m_state = STORY_STATE_OFFICE_DAY;
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 30, 30);
    CTestCharacter* agent = MakeCharacter("AGENT");
    agent->kind = EEntityKind::Agent;
    CPawn* other = MakePawn("OTHER", 30, 10);
    CTestCharacter* thrown = MakeCharacter("CHAIR"); // a thrown chair, still on its first flight
    thrown->kind = EEntityKind::Plain;
    thrown->typeName = "chair1";
    struct STCase
    {
        const char* name;
        CBaseEntity* attacker;
        const char* action; // what the worker plays when the blow lands
        int frame;
        bool noticed;
    } cases[] = {{"zombie", zombie, "relax", 0, true},
                 {"agent", agent, "relax", 0, true},
                 {"worker", other, "relax", 0, true},
                 {"nothing", nullptr, "relax", 0, true},
                 {"player", &player, "relax", 0, true},
                 {"thrown chair", thrown, "relax", 0, true},
                 // Early in a heavy fall a blow only bleeds: nobody is the wiser.
                 {"thrown chair early in a fall", thrown, "impact3front", 5, false},
                 {"player early in a fall", &player, "impact3front", 5, false}};
    CPawn* w = MakePawn("WORKER", 10, 10);
    for (const STCase& c : cases)
    {
        // The countdown starts from 0 in every case; otherwise a blow noticed earlier would make
        // the last two cases look noticed as well.
        CGameStateManager::GetInstance()->m_coworkerCountdown = 0.0f;
        // The blow before has left him in an impact, so he is put back into the action the case is
        // about.
        SetFrame(w, c.action, c.frame);
        Hit(w, 1.0f, c.attacker, w->position + CVector3D(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(CGameStateManager::GetInstance()->m_coworkerCountdown > 0.0f, c.noticed)
            << c.name;
    }
}

// --- The worker's own actions --------------------------------------------------------------

TEST_F(PawnActionsHeard, TypingAtTheDeskIsHeardWithinSixtyAndStopsWhenHeStandsUp)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    SetFrame(w, "sit", 0);
    // The limit itself is out of earshot: at 59 units the typing is heard, at 60 it is not.
    player.SetPositionNow(w->position + CVector3D(59.0f, 0.0f, 0.0f));
    // The keys start on frames 0, 1, 10 and 20 of the sitting action. The frames tried below lie
    // between these and stay silent.
    for (int frame : {1, 10, 20, 0})
        EXPECT_TRUE(TypesAt(w, frame)) << frame;
    for (int frame : {2, 11, 25})
        EXPECT_FALSE(TypesAt(w, frame)) << frame;
    player.SetPositionNow(w->position + CVector3D(60.0f, 0.0f, 0.0f));
    EXPECT_FALSE(TypesAt(w, 10)) << "60 away";
    player.SetPositionNow(w->position + CVector3D(30.0f, 0.0f, 0.0f));
    // During these two scenes the typing keeps quiet although the player is only 30 away and the
    // frame is one that sounds.
    for (ETimeLine id : {ETimeLine::FirstTalkDick, ETimeLine::OrrinWarnsDick})
    {
        CTimeLine sequence(id);
        CTimeLineManager::GetInstance()->SetCurrent(&sequence);
        EXPECT_FALSE(TypesAt(w, 10)) << int(id);
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
    }

    ASSERT_TRUE(TypesAt(w, 10));
    // The number is kept in a copy, because standing up sets the worker's own field back to
    // NO_VOICE and the source could no longer be asked.
    const unsigned int source = w->voiceSource;
    EXPECT_TRUE(Playing(source));
    SetFrame(w, "sitend", 0);
    EXPECT_FALSE(Playing(source)) << "the typing stops when he stands up";
    EXPECT_EQ(w->voiceSource, CPawn::NO_VOICE);
}

TEST_F(PawnActions, TheSodaMachineGivesACanAndADeathPoseKills)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    SetFrame(w, "usesodamachine", 46);
    w->OnActionFrame("usesodamachine", 47);
    EXPECT_STREQ(w->GetHeldItemName(), "");
    w->OnActionFrame("usesodamachine", 48);
    EXPECT_STREQ(w->GetHeldItemName(), "can1");
    // His hands are emptied, so the cup found afterwards must come from the coffee machine.
    w->SetHeldItem(CKvoString(""));
    SetFrame(w, "usecoffeemachine", 48);
    w->OnActionFrame("usecoffeemachine", 48);
    EXPECT_STREQ(w->GetHeldItemName(), "cup");

    // Starting the pose is enough: no frame of it is played before he counts as dead.
    SetFrame(w, "deathpose1", 0);
    EXPECT_EQ(w->deathMode, 1);
    EXPECT_EQ(w->health, 0.0f);
}

TEST_F(PawnActions, ChangesOfActionTellTheControllerAndSetTheHands)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    CWatchedPawnAi* ai = Watch(w);
    EXPECT_TRUE(w->actions->GetAction("throwchair")->locked) << "a worker stays in his throw";
    struct STChange
    {
        // The empty entries matter too: going from a strike into a throw is not yet the end of the
        // attack, and a second impact after the first is not a recovery.
        const char *from, *to, *said;
        bool fists;
    } changes[] = {
        {"attackwchair", "relax", "attack-end ", true},
        {"attackdchair", "throwchair", "", true},
        {"usesodamachine", "relaxdrink", "use-end ", true},
        {"pee", "peeend", "use-end ", true},
        {"impact1front", "relax", "recovered ", true},
        {"impact1front", "impact2front", "", true},
        {"relax", "sit", "", false},
        {"relax", "sprint", "", false},
        {"relax", "talk", "", false},
    };
    for (const STChange& c : changes)
    {
        ai->said.clear();
        // The fists are set the wrong way round first, so that a match afterwards proves the
        // change of action has set them.
        w->SetFists(!c.fists);
        w->OnActionChanged(c.from, c.to);
        EXPECT_EQ(ai->said, c.said) << c.from << " > " << c.to;
        if (std::string(c.from) != "pee") // the end of the toilet skips the rest
            EXPECT_EQ(w->fistsClenched, c.fists) << c.from << " > " << c.to;
    }
}

TEST_F(PawnActions, ChainAttackOnlyInTheSecondHalfOfAWindowAndNeverUnarmed)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 10, 11);
    w->ai->targetName = "ZOMBIE";
    world->AddEntity(zombie);
    SetFrame(w, "attackw", 4);
    EXPECT_FALSE(w->ChainAttack()) << "bare hands";

    w->SetHeldItem(CKvoString("chair1"));
    const CWeaponDefinition& chair = *w->heldWeapon;
    const STComboWindow& window = chair.comboWindow;
    ASSERT_GT(window.firstEnd, window.firstStart);
    // Only the later half of the window counts. A window from 10 to 20 would give 15, so frames 15
    // to 20 may chain and 14 may not.
    const int from = (window.firstStart + window.firstEnd) / 2;
    for (int frame = 0; frame <= window.firstEnd + 3; ++frame)
    {
        int chained = 0;
        // Inside the window a chain comes by chance, so one try proves nothing. Twenty tries have
        // to give at least one there and none outside.
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            // A successful chain has already moved him into the second attack, so the frame is set
            // again for each try.
            SetFrame(w, chair.wideAttack.GetText(), frame);
            chained += w->ChainAttack();
        }
        const bool inWindow = frame >= from && frame <= window.firstEnd;
        if (inWindow)
            EXPECT_GT(chained, 0) << frame;
        else
            EXPECT_EQ(chained, 0) << frame;
    }
    SetFrame(w, chair.wideAttack.GetText(), window.firstEnd);
    while (!w->ChainAttack())
        SetFrame(w, chair.wideAttack.GetText(), window.firstEnd);
    EXPECT_EQ(ActionOf(w), chair.secondWideAttack.GetText());

    // At this frame chaining has just been shown to work, so the only thing that can stop it now
    // is the zombie's distance.
    zombie->SetPositionNow(grid->Centre(30, 30));
    int chained = 0;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        SetFrame(w, chair.wideAttack.GetText(), window.firstEnd);
        chained += w->ChainAttack();
    }
    EXPECT_EQ(chained, 0) << "the target is out of reach";
}

TEST_F(PawnActions, CaughtWorkersEscapeByReactionMode)
{
    CPawn* w = MakePawn("WORKER", 10, 10);
    auto* ai = static_cast<CAIPawn*>(w->ai);
    struct STOdds
    {
        // The ranges lie around a half, a third and a tenth. Over 10000 tries a rate of one half
        // strays by about 0.005, so a margin of 0.03 is six times that and chance alone hardly
        // ever fails the test.
        int mode;
        double caughtLow, caughtHigh;
    } odds[] = {{0, 0.47, 0.53}, {1, 0.31, 0.36}, {2, 0.085, 0.115}};
    for (const STOdds& o : odds)
    {
        ai->attackMode = o.mode;
        int caught = 0;
        for (int i = 0; i < 10000; ++i)
            caught += w->ResolveCatchStruggle() == CATCH_LOST;
        EXPECT_GE(caught / 10000.0, o.caughtLow) << o.mode;
        EXPECT_LE(caught / 10000.0, o.caughtHigh) << o.mode;
    }
    // The worker is still in mode 2 from the loop, where he is caught about one time in ten. A
    // hundred losses in a row can only come from the running sequence.
    CTimeLine dickHead(ETimeLine::TakeDickHeadOut);
    CTimeLineManager::GetInstance()->SetCurrent(&dickHead);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(w->ResolveCatchStruggle(), CATCH_LOST);
}

// --- Chase and attack ----------------------------------------------------------------------

TEST_F(PawnChase, AnArmedWorkerRunsToTheZombieAndStrikesThreeToFiveTimes)
{
    CPawn* w = MakePawn("WORKER", 10, 20);
    CWatchedPawnAi* ai = Watch(w);
    ai->attackMode = CAIPawn::ATTACK_MODE_FIGHT;
    w->SetHeldItem(CKvoString("chair1"));
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 20, 20);
    world->AddEntity(zombie);
    ai->ChaseAndAttack("ZOMBIE");
    ASSERT_TRUE(ai->IsBehaviour(B::ChaseAndAttackEnemy));
    EXPECT_GT(ai->waypoints.GetCount(), 0) << "along a planned path";
    EXPECT_EQ(w->gait, GAIT_RUN);
    CAIChaseAndAttackEnemyBehaviour* chase = Chase(w);
    int firstStrikeFrame = -1;
    EXPECT_TRUE(Run(
        [&]
        {
            // The frame of the first strike is kept, because the attack state changes again in the
            // strikes that follow.
            if (firstStrikeFrame < 0 && chase->attackState == 1)
                firstStrikeFrame = stepper.frames;
            // The run ends when the chase hands back through StopAttack, which is after the number
            // of strikes it had set itself.
            return ai->stops > 0;
        },
        60 * 30));
    EXPECT_GT(firstStrikeFrame, 0);
    EXPECT_LT(Flat(w->position, zombie->position), 40.0f);
    EXPECT_GE(chase->attacksMade, 3);
    EXPECT_LE(chase->attacksMade, 5);
    EXPECT_EQ(chase->attacksMade, chase->attacksWanted);
    EXPECT_FALSE(ai->lastUnarmed);
    EXPECT_FALSE(ai->IsBehaviour(B::ChaseAndAttackEnemy)) << "a fighter decides anew";

    // A worker of another mode whose hands are empty runs from the target instead.
    CPawn* other = MakePawn("OTHER", 10, 24);
    static_cast<CAIPawn*>(other->ai)->attackMode = 0;
    // He needs the chair for the chase to begin. It is taken away afterwards and the end of a
    // strike reported by hand, so the chase finds him unarmed in the middle of the fight.
    other->SetHeldItem(CKvoString("chair1"));
    other->ai->ChaseAndAttack("ZOMBIE");
    other->SetHeldItem(CKvoString(""));
    Chase(other)->OnAttackActionEnd();
    EXPECT_TRUE(other->ai->IsBehaviour(B::Flee));
}

TEST_F(PawnChase, ATargetTenUnitsAwayIsReached)
{
    CTestCharacter* walker = MakeWalker("WALKER", 10, 20);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 20, 20);
    world->AddEntity(zombie);
    CTestController* ai = Ai(walker);
    // The chase tested is a separate object and Wander stays the controller's current behaviour.
    // Its count of arrivals shows when the chase reports its target reached.
    ai->SetBehaviour(B::Wander);
    ai->targetName = "ZOMBIE";
    CAIChaseEnemyBehaviour chase(ai, B::ChaseAndAttackEnemy);
    for (float d : {10.0f, 10.01f})
    {
        // The 5 units of height must not count. With them the first case would be about 11.2 away
        // and the target would not be reached.
        zombie->SetPositionNow(walker->position + CVector3D(0.0f, 5.0f, d));
        const int before = ai->wander->arrivals;
        chase.TrackTarget(DT);
        EXPECT_EQ(ai->wander->arrivals - before, d <= 10.0f ? 1 : 0) << d;
    }
}

TEST_F(PawnChase, NoReplanWhileTheTargetStaysNearTheAimedPoint)
{
    CTestCharacter* walker = MakeWalker("WALKER", 10, 20);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 25, 20);
    world->AddEntity(zombie);
    CTestController* ai = Ai(walker);
    ai->SetBehaviour(B::Wander);
    ai->targetName = "ZOMBIE";
    CAIChaseEnemyBehaviour chase(ai, B::ChaseAndAttackEnemy);
    chase.ApproachTarget();
    ASSERT_GT(ai->waypoints.GetCount(), 0);
    // A copy of the point the path was planned to. Both moves below are measured from it, since a
    // new plan overwrites the chase's own value.
    const CVector3D aimed = chase.aimedPoint;
    CSearchCounter searches;
    zombie->SetPositionNow(aimed + CVector3D(0.0f, 0.0f, 9.9f));
    for (int i = 0; i < 64; ++i)
        chase.TrackTarget(DT);
    EXPECT_EQ(searches.Take(), 0u);
    EXPECT_LE(chase.replanTimer, CAIChaseEnemyBehaviour::REPLAN_INTERVAL);
    // The zombie has moved only 0.2 since the last check, but it is now 10.1 from the aimed point,
    // and that is the distance that calls for a new path.
    zombie->SetPositionNow(aimed + CVector3D(0.0f, 0.0f, 10.1f));
    for (int i = 0; i < 33; ++i)
        chase.TrackTarget(DT);
    EXPECT_GE(searches.Take(), 1u);
    EXPECT_EQ(chase.aimedPoint.z, zombie->position.z);
}

TEST_F(PawnChase, AStrayFollowerGoesBackButMayStillStrikeOnce)
{
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 10, 21);
    world->AddEntity(zombie);
    int row = 10;
    for (float distance : {179.0f, 181.0f})
    {
        CPawn* w = MakePawn(("W" + std::to_string(row)).c_str(), 10, 20);
        CWatchedPawnAi* ai = Watch(w);
        w->teamMember = true;
        w->SetHeldItem(CKvoString("chair1"));
        // At 12 units the zombie is within reach of a strike, so going back to the player and
        // striking are both open to him in the same update.
        zombie->SetPositionNow(w->position + CVector3D(0.0f, 0.0f, 12.0f));
        player.SetPositionNow(w->position + CVector3D(distance, 0.0f, 0.0f));
        ai->ChaseAndAttack("ZOMBIE");
        Chase(w)->Update(DT);
        EXPECT_EQ(ai->followCalls, distance > 180.0f ? 1 : 0) << distance;
        // The strike starts in both rounds, also at 181, where he has been told to go back.
        EXPECT_EQ(Chase(w)->attackState, 1) << distance;
        w->teamMember = false;
        row += 2;
    }
}

TEST_F(PawnChase, OnlyAnOnScreenFollowerNearThePlayerShouts)
{
    CPawn* w = MakePawn("WORKER", 10, 20);
    CPawn* mate = MakePawn("MATE", 12, 20);
    struct STCase
    {
        const char* name;
        bool follower, inView;
        // Each case after the first changes one condition and leaves the others as they were, so a
        // silence can be put down to that condition.
        float distance;
        bool mateTalking, shouts;
    } cases[] = {{"follower", true, true, 40.0f, false, true},
                 {"not a follower", false, true, 40.0f, false, false},
                 {"off screen", true, false, 40.0f, false, false},
                 {"80 away", true, true, 80.0f, false, false},
                 {"another talks", true, true, 40.0f, true, false}};
    for (const STCase& c : cases)
    {
        w->teamMember = c.follower;
        ModelOf(w).inFrustum = c.inView;
        player.SetPositionNow(w->position + CVector3D(c.distance, 0.0f, 0.0f));
        player.teamMates.Clear();
        player.teamMates.PushBack(mate);
        mate->speech.timeLeft = c.mateTalking ? 5.0f : 0.0f;
        w->StopTalking();
        // A shout comes by chance, so he gets up to 30 tries. Where he must not shout, all 30 have
        // to stay silent.
        for (int i = 0; i < 30 && !w->IsTalking(); ++i)
            Chase(w)->Shout();
        EXPECT_EQ(w->IsTalking(), c.shouts) << c.name;
    }
    w->teamMember = false;
    w->StopTalking();
    mate->speech.timeLeft = 0.0f;
}

TEST_F(PawnChase, AnItemWithOnlyAHeavyAttackStillStrikes)
{
    CPawn* w = MakePawn("WORKER", 10, 20);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 10, 21);
    world->AddEntity(zombie);
    w->SetHeldItem(CKvoString("fireext"));
    // The test depends on this weapon having no wide attack, so that is checked first.
    ASSERT_STREQ(w->heldWeapon->wideAttack.GetText(), "");
    w->ai->ChaseAndAttack("ZOMBIE");
    // Eight rounds, each from a fresh start, so that a choice falling now and then on the missing
    // attack would show.
    for (int i = 0; i < 8; ++i)
    {
        SetFrame(w, "relax", 0);
        Chase(w)->attackState = 0;
        Chase(w)->StartAttack();
        EXPECT_EQ(ActionOf(w), "attackwfireext") << i;
        EXPECT_EQ(Chase(w)->attackState, 1);
    }
    // Nothing to strike with: the state stays ready.
    w->SetHeldItem(CKvoString("can1"));
    SetFrame(w, "relax", 0);
    Chase(w)->attackState = 0;
    Chase(w)->StartAttack();
    EXPECT_EQ(Chase(w)->attackState, 0);
}

// --- The fighting worker's choice ----------------------------------------------------------

TEST_F(PawnAttack, TwoArmedWorkersTakeOneZombieEach)
{
    // Both zombies are 10 columns and 4 rows from the workers' cell. Distance cannot separate
    // them, so the second worker's choice must come from the first one's target being taken.
    CTestCharacter* north = MakeZombie("NORTH", 20, 24);
    CTestCharacter* south = MakeZombie("SOUTH", 20, 16);
    CPawn* first = MakePawn("FIRST", 10, 20);
    CPawn* second = MakePawn("SECOND", 10, 20);
    for (CPawn* w : {first, second})
    {
        w->SetHeldItem(CKvoString("chair1"));
        w->ai->SetBehaviour(B::PawnAttack);
        Attack(w)->Step();
        EXPECT_TRUE(w->ai->IsBehaviour(B::ChaseAndAttackEnemy));
    }
    EXPECT_NE(first->ai->targetName, second->ai->targetName);
    EXPECT_TRUE(first->ai->targetName == north->name || first->ai->targetName == south->name);
}

TEST_F(PawnAttack, ChoosesZombiesWithinThreeHundredButNeverDickheadOrTheDickZombie)
{
    CPawn* w = MakePawn("WORKER", 2, 20);
    CTestCharacter* zombie = MakeZombie("ZOMBIE", 30, 30);
    struct STCase
    {
        // The distance limit includes 300 itself. The last two types are refused at 50, well
        // inside it, so only their names can be the reason.
        const char* type;
        float distance;
        bool chosen;
    } cases[] = {{"zombie_final", 300.0f, true},
                 {"zombie_final", 300.01f, false},
                 {"dickhead", 50.0f, false},
                 {"dick_zombie", 50.0f, false}};
    for (const STCase& c : cases)
    {
        // One entity serves for all cases and changes just its type name and place, so nothing
        // else about it can decide.
        zombie->typeName = c.type;
        zombie->SetPositionNow(w->position + CVector3D(c.distance, 0.0f, 0.0f));
        EXPECT_EQ(Attack(w)->FindTarget(CAIPawnAttackBehaviour::TARGET_RADIUS) == zombie, c.chosen)
            << c.type << " " << c.distance;
    }
}

TEST_F(PawnAttack, FetchesTheNearestWeaponAndChasesOnceHeHasIt)
{
    CPawn* w = MakePawn("WORKER", 10, 20);
    MakeZombie("ZOMBIE", 20, 20);
    // An item no path reaches is given up and left free for others.
    CBaseEntity* walled = MakeItem("WALLED", "chair2", 10, 24);
    // The eight cells around the item are closed and its own is left open: it lies on free ground
    // that no path can enter.
    for (int c = 9; c <= 11; ++c)
        for (int r = 23; r <= 25; ++r)
            if (c != 10 || r != 24)
                grid->Close(c, r);
    grid->Link();
    w->ai->SetBehaviour(B::PawnAttack);
    CAIPawnAttackBehaviour* attack = Attack(w);
    EXPECT_EQ(attack->GoToNearestWeapon(w->position), nullptr);
    EXPECT_STREQ(walled->userName.GetText(), "INVALID");
    EXPECT_STREQ(attack->weaponItemName.GetText(), "");
    // The item is hidden so that the next step has only the reachable chair to choose from.
    walled->hidden = true;

    CBaseEntity* chair = MakeItem("CHAIR", "chair1", 14, 20);
    attack->Step();
    ASSERT_EQ(attack->state, CAIPawnAttackBehaviour::FETCHING);
    EXPECT_STREQ(attack->weaponItemName.GetText(), "CHAIR");
    // It rolls a little, then far enough for a new path.
    CSearchCounter searches;
    // The rolling is measured from where the chair lay when the path was planned: 7.9 units off
    // keeps the path, 8.1 gives exactly one new search.
    const CVector3D planned = attack->itemPosition;
    chair->SetPositionNow(planned + CVector3D(0.0f, 0.0f, 7.9f));
    attack->Step();
    EXPECT_EQ(searches.Take(), 0u);
    chair->SetPositionNow(planned + CVector3D(0.0f, 0.0f, 8.1f));
    attack->Step();
    EXPECT_EQ(searches.Take(), 1u);
    EXPECT_EQ(attack->itemPosition.z, chair->position.z);

    // The arrival is reported by hand, so the test need not walk him there. No frame runs
    // afterwards, so he must turn to the chase while the pick-up is only beginning.
    attack->OnArrived();
    EXPECT_EQ(ActionOf(w), "pickchair");
    EXPECT_TRUE(w->ai->IsBehaviour(B::ChaseAndAttackEnemy));
    EXPECT_STREQ(w->ai->targetName.GetText(), "ZOMBIE");
}

// --- Zombie Brad ---------------------------------------------------------------------------

TEST_F(BradChase, HuntsThePlayerInsideHisAreaAndElseWalksHome)
{
    CTestCharacter* brad = MakeCharacter("BRAD");
    brad->SetPositionNow(CVector3D(60.0f, 0.0f, 20.0f));
    auto* ai = new CAIBradZombie(brad);
    brad->ai = ai;
    ai->Init();
    stepper.Add(brad);
    // His area reaches to x = 200 and includes it: here he hunts, and at 200.01 further down he
    // turns for home.
    player.SetPositionNow(CVector3D(200.0f, 0.0f, 20.0f));
    ai->ChaseAndAttack("ORRIN");
    auto* chase = static_cast<CAIBradChaseAndAttackEnemyBehaviour*>(ai->currentBehaviour);
    ASSERT_TRUE(ai->IsBehaviour(B::BradChaseAndAttackEnemy));
    EXPECT_EQ(brad->gait, GAIT_WALK) << "he walks";
    chase->Update(DT);
    EXPECT_EQ(chase->bradState, CAIBradChaseAndAttackEnemyBehaviour::HUNTING);

    player.SetPositionNow(CVector3D(200.01f, 0.0f, 20.0f));
    EXPECT_TRUE(stepper.StepUntil([&] { return chase->IsAtHome(); }, 20 * 64));
    // Being at home is not enough: the state changes, and he stops and turns to +x, in an update
    // made there.
    chase->Update(DT);
    EXPECT_EQ(chase->bradState, CAIBradChaseAndAttackEnemyBehaviour::HOME);
    EXPECT_EQ(brad->moveInput.GetSqrMagnitude(), 0.0f);
    EXPECT_FLOAT_EQ(brad->facing.x, 1.0f) << "he stands facing +x";

    // The limit of 30 counts as close, and the hundredth beyond it no longer does.
    for (float d : {30.0f, 30.01f})
    {
        player.SetPositionNow(brad->position + CVector3D(0.0f, 0.0f, d));
        EXPECT_EQ(chase->IsTargetClose(), d <= 30.0f) << d;
    }
}
