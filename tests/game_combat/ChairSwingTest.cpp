// A chair swung at a victim on a floor made of the content's own pieces, through the real action
// controller and its frame events, until the chair breaks in the hands.
#include "CombatTestKit.h"

#include "entities/DynamicCollisionEntity.h"

#include <cstring>
#include <filesystem>

namespace
{
// The content's floor slabs are 64 x 64 with their top at y = 0.
constexpr float SLAB = 64.0f;
} // namespace

class ChairSwingTest : public CombatTest
{
  protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        floor.BuildTiles();
        world->editorEnabled = false;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(MRVN_RUN_DIR);
        for (int i = -2; i < 2; ++i)
            for (int j = -2; j < 2; ++j)
            {
                auto piece = std::make_unique<CDynamicCollisionEntity>();
                piece->floor = &floor;
                piece->name = ("floor" + std::to_string(pieces.size())).c_str();
                piece->Init("floor");
                piece->SetPositionNow(CVector3D((i + 0.5f) * SLAB, 0.0f, (j + 0.5f) * SLAB));
                pieces.push_back(std::move(piece));
            }
        std::filesystem::current_path(previous);
        floor.BuildCollisionTree();
    }

    void TearDown() override
    {
        pieces.clear();
        floor.polygons.Clear();
        CombatTest::TearDown();
    }

    std::vector<std::unique_ptr<CDynamicCollisionEntity>> pieces;
};

TEST_F(ChairSwingTest, AChairSwungAtAVictimWearsOncePerBlowUntilItBreaks)
{
    ASSERT_GT(floor.polygons.GetCount(), 0) << "the content's floor slab has no mesh";
    CFighter* swinger = MakeFighter("swinger", EEntityKind::OfficeWorker, 0.0f, 0.0f);
    CFighter* victim = MakeFighter("victim", EEntityKind::Zombie, 0.0f, 12.0f, 10000.0f);
    swinger->SetHeldItem(CKvoString("chair3")); // health 40, wear 5, damage 20
    ASSERT_EQ(swinger->heldCondition, 40.0f);
    float clock = 300.0f;
    int blows = 0;
    std::vector<float> conditions;
    while (swinger->GetHeldItemName()[0] && blows < 20)
    {
        ++blows;
        swinger->actions->PlayAction("attackwchair", true);
        ASSERT_STREQ(swinger->actions->current->name.GetText(), "attackwchair");
        // The blow's frames, one update each, on the game clock.
        for (int f = 0; f < 20 && swinger->GetHeldItemName()[0]; ++f)
        {
            clock += FRAME;
            SetClock(clock);
            swinger->actions->Update(FRAME);
        }
        conditions.push_back(swinger->heldCondition);
        // Back to rest between blows.
        swinger->actions->PlayAction("relax", true);
    }
    EXPECT_EQ(blows, 8); // 40 / 5
    EXPECT_STREQ(swinger->GetHeldItemName(), "");
    EXPECT_TRUE(model.IsMeshVisible("fistL"));
    EXPECT_FALSE(model.IsMeshVisible("chair3"));
    for (size_t i = 0; i + 1 < conditions.size(); ++i)
        EXPECT_EQ(conditions[i], 40.0f - 5.0f * float(i + 1));
    ASSERT_FALSE(victim->hits.empty());
    for (float hit : victim->hits)
        EXPECT_EQ(hit, 20.0f);
    // Each whole blow strikes on its eight window frames; the last breaks the chair at once.
    EXPECT_EQ(victim->hits.size(), 7u * 8u + 1u);

    // The chair's parts fly off the hands and lie on the floor within five seconds.
    std::vector<CBaseEntity*> debris;
    for (auto* p = world->pendingEntities.GetHead(); p; p = p->next)
        if (std::strncmp(p->value->typeName.GetText(), "chair3_", 7) == 0)
            debris.push_back(p->value);
    ASSERT_EQ(debris.size(), 5u); // a cushion, two legs, two back pieces
    const size_t swingerHits = swinger->hits.size();
    for (int i = 0; i < 5 * 30; ++i)
    {
        clock += FRAME;
        SetClock(clock);
        for (CBaseEntity* piece : debris)
            if (!piece->killed)
                piece->Update(FRAME);
    }
    for (CBaseEntity* piece : debris)
    {
        SCOPED_TRACE(piece->typeName.GetText());
        EXPECT_FALSE(piece->killed);
        EXPECT_FALSE(piece->flying);
        EXPECT_TRUE(piece->usable);
        EXPECT_GE(piece->position.y, 0.0f);
        EXPECT_LT(piece->position.y, 10.0f);
    }
    // They fell from the swinger's hands without striking it.
    EXPECT_EQ(swinger->hits.size(), swingerHits);
}
