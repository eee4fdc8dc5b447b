// The office running by itself for two minutes of game time: workers sit at their desks,
// use the machines and the toilets, never hold a claim for an errand they are not on, keep out
// of the toilets again once they have left them, never search a path frame after frame, and
// give every tile cost and reservation back.
#include "HeadlessPlay.h"
#include "OfficeTestKit.h"
#include "ProbeFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace
{
using B = EBehaviourType;

// The errands during which a worker may be the user of a point or bin of that class.
bool MayHold(const CKvoString& itemClass, B behaviour)
{
    if (itemClass == "coffeepoint" || itemClass == "sodapoint")
        return behaviour == B::GoToDrink;
    if (itemClass == "toiletpoint")
        return behaviour == B::GoToPee;
    if (itemClass == "wastebin")
        return behaviour == B::GoToThrowDrink || behaviour == B::GoToFixWasteBin;
    return true;
}
} // namespace

class OfficeLife : public OfficeTest, public ::testing::WithParamInterface<int>
{
  protected:
    // Four desks with computers in a row, two chairs at their workplaces and two about, a
    // coffee and a soda point, a toilet room with two points and two bins by the walls.
    void BuildOffice()
    {
        for (int column : {12, 16, 20, 24})
            computers.push_back(MakeDeskWithComputer(column, 12));
        MakeProp("chair1", 12, 13);
        MakeProp("chair2", 20, 13);
        MakeProp("chair1", 14, 24);
        MakeProp("chair3", 26, 20);
        points.push_back(MakePoint("coffeepoint", 30, 18));
        points.push_back(MakePoint("sodapoint", 30, 22));
        MakeToiletRoom(10, 27, 3, 4);
        for (auto* pEntry = floor.usableByName.GetHead(); pEntry; pEntry = pEntry->next)
            if (pEntry->value->itemClass == "toiletpoint")
                points.push_back(pEntry->value);
        points.push_back(MakeProp("wastebin", 9, 20));
        points.push_back(MakeProp("wastebin", 31, 12));
    }

    std::vector<CComputer*> computers;
    std::vector<CBaseEntity*> points;
};

TEST_P(OfficeLife, RunsByItselfForTwoMinutes)
{
    KvoSrand(GetParam());
    BuildOffice();
    // As the floor starts them: a man heads for the toilet, a woman wanders; the two others
    // come back from a work spell and decide.
    CPawn* first = MakeWorker("ALAN", 18, 20);
    CPawn* second = MakeWorker("BETTY", 22, 24, "pawn2_final");
    CPawn* third = MakeWorker("CARL", 14, 18);
    CPawn* fourth = MakeWorker("DAVE", 26, 26);
    first->Activate();
    second->Activate();
    Ai(third)->GoToWork();
    Ai(fourth)->GoToDrink();

    bool sawWorkWithComputerOn = false;
    std::set<std::string> usesSeen;
    std::map<CPawn*, int> toiletsOpenFrames;
    std::string leak;
    for (int frame = 0; frame < 120 * 30 && leak.empty(); ++frame)
    {
        Step();
        for (auto& p : pawns)
        {
            const std::string action = ActionOf(p.get());
            if (action == "usesodamachine" || action == "usecoffeemachine" || action == "pee")
                usesSeen.insert(action == "pee" ? "toilet" : "machine");
            if (Current(p.get()) == B::Work)
                for (CComputer* c : computers)
                    sawWorkWithComputerOn = sawWorkWithComputerOn || c->on;
        }
        // Off the toilet errand and out of the toilet room, a worker keeps out of it again
        // from his next update on.
        for (auto& p : pawns)
        {
            const CTile* pTile = floor.GetTileAt(p->position);
            const bool open = pTile && !pTile->maskRelease && Current(p.get()) != B::GoToPee &&
                              !(p->ai->blockerMask & CTile::ERRAND_ZONE_BIT);
            int& frames = toiletsOpenFrames[p.get()];
            frames = open ? frames + 1 : 0;
            if (frames > 1 && leak.empty())
                leak = std::string(p->name.GetText()) + " walks the toilets open at frame " +
                       std::to_string(frame);
        }
        for (CBaseEntity* pPoint : points)
        {
            if (pPoint->userName.GetLength() == 0)
                continue;
            CBaseEntity* pUser = world->FindEntity(pPoint->userName.GetText(), false);
            if (pUser && pUser->ai && !MayHold(pPoint->itemClass, Current(pUser)))
                leak = std::string(pPoint->itemClass.GetText()) + " held by " +
                       pUser->name.GetText() + " in behaviour " +
                       std::to_string(int(Current(pUser))) + " at frame " + std::to_string(frame);
        }
    }
    EXPECT_EQ(leak, "");
    EXPECT_TRUE(sawWorkWithComputerOn);
    EXPECT_EQ(usesSeen.count("machine"), 1u);
    EXPECT_EQ(usesSeen.count("toilet"), 1u);
    EXPECT_LE(longestSearchStreak, 10);

    for (auto& p : pawns)
        p->ai->ClearPath();
    std::string why;
    EXPECT_TRUE(grid->IsClean(&why)) << why;
}

INSTANTIATE_TEST_SUITE_P(Seeds, OfficeLife, ::testing::Values(1, 2, 3));

// The floor's own workers and one more spawned among the desks, on the real second floor with
// the whole game update (the characters' own walk along their paths), on the fake device.
TEST(OfficeLifeOnTheSecondFloor, WorkersWalkAboutAmongTheDesks)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(MRVN_RUN_DIR);
    std::string text = "at 1 level floor2.ssd 0 -176,100,184\n"
                       "after INGAME 30 spawn pawn2_final -112,0,168 spawned\n"
                       "after INGAME 31 watch spawned\n";
    // 36 s: a worker may stop to talk to the player for a spell before he goes to his desk.
    for (int frame = 60; frame <= 2160; frame += 60)
        text += "after INGAME " + std::to_string(frame) + " probe\n";
    text += "after INGAME 2161 quit\n";
    STPlayScript script;
    std::string error;
    ASSERT_TRUE(ParsePlayScript(text, "office.play", &script, &error)) << error;
    CGameHarness game;
    game.device.makeModels = true;
    game.device.modelAnimationSeconds = 1.0f;
    CGameWorld::GetInstance()->LoadFloors();
    const STHeadlessPlayResult result = RunPlayScriptHeadless(game, script, 2600);
    std::filesystem::current_path(previous);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.probes.size(), 36u);
    // They walk about first; once the desks' sit actions play they settle at them for long spells.
    int twoMoving = 0, mostWorking = 0;
    float walked = 0.0f;
    for (const std::string& probe : result.probes)
    {
        twoMoving += std::atoi(ProbeField(probe, "moving").c_str()) >= 2 ? 1 : 0;
        mostWorking = std::max(mostWorking, std::atoi(ProbeField(probe, "working").c_str()));
        if (ProbeField(probe, "spawned") != "-")
            walked = std::max(walked, std::sqrt(CVector3D::SqrDist(
                                          ProbePoint(ProbeField(probe, "spawned")).CutY(),
                                          CVector3D(-112.0f, 0.0f, 168.0f))));
    }
    // Both walking only before they sit: two probes show it, as in the scripted run on the
    // real program; an office standing still shows none.
    std::string all;
    for (const std::string& probe : result.probes)
        all += probe + "\n";
    EXPECT_GE(twoMoving, 2) << all;
    EXPECT_GE(mostWorking, 2) << all;
    EXPECT_GT(walked, 16.0f);
}
