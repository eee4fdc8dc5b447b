// A strike reaches the light furniture standing ahead: a chair, a waste bin and a computer are
// in the floor's flagged registry like the characters, so the blow finds them and knocks them.
#include "CombatTestKit.h"

#include "props/Furniture.h"

#include <memory>

TEST_F(CombatTest, AStrikeWithAHeldChairKnocksTheFurnitureAhead)
{
    CFighter* attacker = MakeFighter("attacker", EEntityKind::OfficeWorker, 0.0f, 0.0f);
    attacker->SetHeldItem(CKvoString("chair1"));
    ASSERT_NE(attacker->heldWeapon, nullptr);
    std::unique_ptr<CBaseEntity> pieces[] = {
        std::make_unique<CChair>(), std::make_unique<CWasteBin>(), std::make_unique<CComputer>()};
    const char* const what[] = {"chair", "waste bin", "computer"};
    float clock = 200.0f;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(what[i]);
        std::unique_ptr<CBaseEntity>& piece = pieces[i];
        piece->name = "piece";
        piece->floor = &floor;
        piece->SetPositionNow(CVector3D(0.0f, 0.0f, 12.0f));
        floor.AddEntity(piece.get());
        const float before = piece->health;
        ASSERT_GT(before, 0.0f);
        SetClock(clock += 1.0f);
        Play(attacker, "attackw");
        attacker->MeleeStrike();
        EXPECT_LT(piece->health, before);
        EXPECT_EQ(piece->lastHitTime, clock);
        floor.RemoveEntity(piece.get());
        piece->SetPhysicsEnabled(false);
    }
}
