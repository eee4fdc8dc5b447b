// The action controller on a fake model: frame events at 30 per second, the speed cap,
// chaining at the last frame, the priority rule, and actions whose animation is missing.
#include "entities/ActionController.h"

#include "FakeModel.h"
#include "entities/BaseEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
// An owner that records the controller's reports.
class CActor : public CBaseEntity
{
  public:
    void OnActionFrame(const char* pszAction, int frame) override
    {
        frames.emplace_back(pszAction, frame);
        if (switchAtFrame == frame && actions)
            actions->PlayAction(switchTo.c_str(), true);
    }
    void OnActionChanged(const char* pszOld, const char* pszNew) override
    {
        changes.push_back(std::string(pszOld ? pszOld : "") + ">" + pszNew);
    }

    std::vector<std::pair<std::string, int>> frames;
    std::vector<std::string> changes;
    int switchAtFrame = -1;
    std::string switchTo;
};

class ActionControllerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        model = std::make_unique<CFakeModel>("models/orrin_final/orrin_final.cds");
        model->SetAnimationTimes("relax", 0.0f, 2.0f);
        model->SetAnimationTimes("walk", 0.0f, 1.0f);
        model->SetAnimationTimes("attackw", 0.0f, 1.0f);
        model->SetAnimationTimes("impact", 0.0f, 0.5f);
        actor.model = model.get(); // no device: the test owns the model
        controller = new CActionController(&actor);
        actor.actions = controller; // the actor deletes it
        controller->defaultName = "relax";
        controller->AddAction("relax", "", 1, 0, 0.0f, false, false, true);
        controller->AddAction("walk", "", 0, 1, 1.0f, false, false, true);
        controller->AddAction("attackw", "impact", 0, 5, 0.0f, true, false, false);
        controller->AddAction("impact", "", 0, 3, 0.0f, true, true, false);
        controller->AddAction("vanish", "", 0, 9, 0.0f, false, false, false); // no animation
    }
    void TearDown() override { actor.model = nullptr; }

    std::vector<int> FramesOf(const char* pszAction) const
    {
        std::vector<int> out;
        for (const auto& frame : actor.frames)
            if (frame.first == pszAction)
                out.push_back(frame.second);
        return out;
    }

    std::unique_ptr<CFakeModel> model;
    CActor actor;
    CActionController* controller = nullptr;
};
} // namespace

TEST_F(ActionControllerTest, AddActionLoadsTheAnimationAndNeedsAModel)
{
    EXPECT_EQ(model->loadedAnimations,
              (std::vector<std::string>{"relax", "walk", "attackw", "impact", "vanish"}));
    CAction* pWalk = controller->GetAction("walk");
    ASSERT_NE(pWalk, nullptr);
    EXPECT_TRUE(pWalk->moves);
    EXPECT_FALSE(pWalk->skipWallTest || pWalk->keepsHeight || pWalk->falls);
    EXPECT_EQ(pWalk->timeScale, 1.0f);
    CActor bare;
    CActionController noModel(&bare);
    EXPECT_EQ(noModel.AddAction("walk", "", 0, 0, 1.0f, false, false, false), nullptr);
    CActionController noOwner(nullptr);
    EXPECT_EQ(noOwner.AddAction("walk", "", 0, 0, 1.0f, false, false, false), nullptr);
}

// The edge cases of the controller, one per row.
TEST_F(ActionControllerTest, EdgeCases)
{
    // Speed 1 and dt 0.1 advance one frame; speed 2 caps dt at 1/15 and reports four frames.
    controller->PlayAction("relax", false);
    controller->current->elapsed = 0.01f;
    controller->Update(0.1f);
    EXPECT_NEAR(controller->current->elapsed, 0.01f + 1.0f / 30.0f, 1e-6f);
    EXPECT_EQ(FramesOf("relax"), (std::vector<int>{1}));
    actor.frames.clear();
    actor.animationSpeed = 2.0f;
    controller->current->elapsed = 0.01f;
    controller->Update(0.1f);
    EXPECT_NEAR(controller->current->elapsed, 0.01f + 2.0f / 15.0f, 1e-6f);
    EXPECT_EQ(FramesOf("relax"), (std::vector<int>{1, 2, 3, 4}));
    actor.animationSpeed = 1.0f;

    // An animation ending at 1.0 has last frame 29: the chain comes in the update that enters
    // frame 29, while the time is still below 1.0.
    controller->PlayAction("walk", false);
    controller->current->elapsed = 0.95f; // frame 28
    actor.frames.clear();
    controller->Update(0.02f); // 0.97 s: frame 29
    EXPECT_EQ(FramesOf("walk"), (std::vector<int>{29}));
    EXPECT_TRUE(controller->IsPlaying("relax")); // walk has no next: the default
    EXPECT_EQ(actor.changes.back(), "walk>relax");

    // The current action forced again, and a lower priority unforced: nothing happens.
    controller->PlayAction("attackw", false);
    controller->current->elapsed = 0.5f;
    const size_t changes = actor.changes.size();
    controller->PlayAction("attackw", true);
    controller->PlayAction("walk", false);
    EXPECT_TRUE(controller->IsPlaying("attackw"));
    EXPECT_EQ(controller->current->elapsed, 0.5f);
    EXPECT_EQ(actor.changes.size(), changes);
    controller->PlayAction("walk", true); // forced: switches
    EXPECT_TRUE(controller->IsPlaying("walk"));
    EXPECT_EQ(controller->GetAction("attackw")->elapsed, 0.0f);

    // Without a model SetAction only puts the old action back to its start.
    controller->current->elapsed = 0.4f;
    actor.model = nullptr;
    controller->SetAction(controller->GetAction("impact"));
    EXPECT_TRUE(controller->IsPlaying("walk"));
    EXPECT_EQ(controller->current->elapsed, 0.0f);
    actor.model = model.get();

    // A name the controller lacks "plays" exactly while nothing plays.
    EXPECT_FALSE(controller->IsPlaying("dance"));
    EXPECT_FALSE(controller->IsPlaying(nullptr));
    CActor idle;
    idle.model = model.get();
    CActionController fresh(&idle);
    EXPECT_TRUE(fresh.IsPlaying("dance"));
    fresh.AddAction("walk", "", 0, 0, 1.0f, false, false, false);
    EXPECT_TRUE(fresh.IsPlaying("dance"));
    fresh.PlayAction("walk", false);
    EXPECT_FALSE(fresh.IsPlaying("dance"));
    idle.model = nullptr;
}

TEST_F(ActionControllerTest, AnActionWithoutItsAnimationIsMadeAndNeverAdvances)
{
    controller->PlayAction("vanish", false);
    ASSERT_TRUE(controller->IsPlaying("vanish"));
    for (int i = 0; i < 60; ++i)
        controller->Update(0.1f);
    EXPECT_EQ(controller->current->elapsed, 0.0f);
    EXPECT_TRUE(actor.frames.empty());
    EXPECT_TRUE(controller->IsPlaying("vanish")); // never chains
    EXPECT_EQ(model->setAnimations.back(), (std::pair<std::string, float>("vanish", 0.0f)));
}

TEST_F(ActionControllerTest, ChainsNamedNextLoopsAndReportsWhatIsCurrentInsideTheHook)
{
    // A looping action starts again and never chains.
    controller->PlayAction("relax", false);
    for (int i = 0; i < 70; ++i)
        controller->Update(1.0f / 30.0f);
    EXPECT_TRUE(controller->IsPlaying("relax"));

    // "attackw" chains to its next action "impact" whatever their priorities.
    controller->PlayAction("attackw", false);
    for (int i = 0; i < 40 && controller->IsPlaying("attackw"); ++i)
        controller->Update(1.0f / 30.0f);
    EXPECT_TRUE(controller->IsPlaying("impact"));
    const std::vector<int> attack = FramesOf("attackw");
    ASSERT_FALSE(attack.empty());
    EXPECT_EQ(attack.front(), 1); // never frame 0
    EXPECT_EQ(attack.back(), 29);

    // The owner switching inside the hook: later frames name the new action, and no chain.
    actor.frames.clear();
    actor.switchAtFrame = 2;
    actor.switchTo = "walk";
    controller->PlayAction("attackw", true);
    controller->current->elapsed = 0.01f;
    actor.animationSpeed = 2.0f;
    controller->Update(0.1f); // frames 1 to 4
    EXPECT_EQ(actor.frames, (std::vector<std::pair<std::string, int>>{
                                {"attackw", 1}, {"attackw", 2}, {"walk", 3}, {"walk", 4}}));
    EXPECT_TRUE(controller->IsPlaying("walk"));
}

TEST_F(ActionControllerTest, FramesNamesAndPause)
{
    EXPECT_EQ(controller->GetFrame(), 0);
    EXPECT_EQ(controller->GetFrameCount(), 0);
    EXPECT_STREQ(controller->GetAnimationName().GetText(), "");
    controller->PlayAction("walk", false);
    controller->SetFrame(12);
    EXPECT_EQ(controller->GetFrame(), 12);
    EXPECT_EQ(controller->GetFrameCount(), 30);
    EXPECT_TRUE(controller->IsPlayingLike("alk"));
    EXPECT_FALSE(controller->IsPlayingLike("Walk"));
    controller->paused = true;
    controller->Update(0.1f);
    EXPECT_EQ(controller->GetFrame(), 12);
    controller->paused = false;
    controller->Update(0.02f);
    EXPECT_STREQ(controller->GetAnimationName().GetText(), "walk");
    EXPECT_NEAR(model->setAnimations.back().second, 12.0f / 30.0f, 1e-6f);
}
