// The player's one-time hints for the soda and coffee machines: which machine the walk meets,
// the story and prompt gates, the check at most every quarter clock unit, and never twice.
#include "PlayerTestKit.h"
#include "TestClock.h"

#include "gui/GUIButton.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* SODA_HINT = "Use |soda machines| to refill your |health|.";
constexpr const char* COFFEE_HINT = "Use |coffee machines| to boost your |speed| and |stamina|.";

class PlayerHintsTest : public PlayerTest
{
  protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        story = CGameStateManager::GetInstance();
        story->m_state = 5;
        ForgetHints();
        game.device.keyboardInUse = false;
    }

    void TearDown() override
    {
        ForgetHints();
        story->m_state = 0;
        floor.polygons.Clear();
        floor.FreeQuadLeaves();
        PlayerTest::TearDown();
    }

    void ForgetHints()
    {
        story->m_sodaHintShown = story->m_coffeeHintShown = false;
        world->ShowHint("", 0.0f);
        player->sodaHintClock = player->coffeeHintClock = 0.0f;
    }

    // A machine front across the walk, 20 ahead of the player (who walks along +z).
    void PlaceMachine(const char* type)
    {
        owner.typeName = type;
        floor.polygons.Clear();
        floor.FreeQuadLeaves();
        polygons.clear();
        const CVector3D front[3] = {
            {-20.0f, -10.0f, 20.0f}, {20.0f, -10.0f, 20.0f}, {0.0f, 60.0f, 20.0f}};
        polygons.push_back(std::make_unique<CPolygon>());
        polygons.back()->Set(front, 3);
        polygons.back()->SetOwner(&owner);
        floor.polygons.PushBack(polygons.back().get());
        floor.BuildCollisionTree();
        player->SetPositionNow(CVector3D(0.0f, 0.0f, 0.0f));
        player->heading = CVector3D(0.0f, 0.0f, 1.0f);
    }

    void Check(float clock)
    {
        SetTestClock(clock);
        player->UpdateSodaHint();
        player->UpdateCoffeeHint();
    }

    std::string Hint() const { return world->hintText.GetText() ? world->hintText.GetText() : ""; }

    CGameStateManager* story = nullptr;
    CBaseEntity owner;
    std::vector<std::unique_ptr<CPolygon>> polygons;
};
} // namespace

TEST_F(PlayerHintsTest, TheMachineAheadPicksTheHint)
{
    struct
    {
        const char* type;
        const char* hint;
    } cases[] = {
        {"sodamachine2", SODA_HINT},
        {"CoffeeMachine", COFFEE_HINT},
        {"coffeemachine2", ""}, // the coffee machine's type must match whole
        {"desk1", ""},
    };
    for (const auto& c : cases)
    {
        ForgetHints();
        PlaceMachine(c.type);
        Check(100.0f);
        EXPECT_EQ(Hint(), c.hint) << c.type;
        EXPECT_EQ(world->hintDuration, Hint().empty() ? 0.0f : 5.0f) << c.type;
        EXPECT_EQ(story->m_sodaHintShown, c.hint == SODA_HINT) << c.type;
        EXPECT_EQ(story->m_coffeeHintShown, c.hint == COFFEE_HINT) << c.type;
    }
}

TEST_F(PlayerHintsTest, TheSodaHintWaitsForItsTurnAndNeverShowsTwice)
{
    PlaceMachine("sodamachine1");
    // Too early in the story, over a visible use prompt, over another hint.
    story->m_state = 4;
    Check(100.0f);
    EXPECT_EQ(Hint(), "");
    story->m_state = 5;
    player->useButtonPad->m_fAlpha = 0.5f;
    Check(101.0f);
    EXPECT_EQ(Hint(), "");
    player->useButtonPad->m_fAlpha = 0.0f;
    world->ShowHint("another", 5.0f);
    Check(102.0f);
    EXPECT_EQ(Hint(), "another");
    world->ShowHint("", 0.0f);

    // One check per quarter clock unit.
    player->sodaHintClock = 102.9f;
    Check(103.0f);
    EXPECT_EQ(Hint(), "");
    Check(103.2f);
    EXPECT_EQ(Hint(), SODA_HINT);

    world->ShowHint("", 0.0f);
    Check(110.0f);
    EXPECT_EQ(Hint(), "");
}
