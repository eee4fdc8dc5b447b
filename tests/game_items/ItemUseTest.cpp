/*
 * Loose items and the hands: who may use an object (reservation, reach, facing, use actions),
 * which use action is played, the random resting orientation from the weapon table, and a
 * throw that stays finite when it happens inside a zero-length update.
 */
#include "CharacterTestKit.h"
#include "supply/WeaponDefinition.h"
#include "supply/WeaponTable.h"

#include <cmath>
#include <cstdlib>

namespace
{

class ItemUseTest : public CharacterTest
{
  protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // The world keeps the table it owns; it is built once for every test.
        if (!world->FindWeaponDefinition("chair1"))
            BuildWeaponTable(world->weaponDefinitions);
    }
    void TearDown() override
    {
        std::vector<const CBaseEntity*> owned;
        for (auto& object : objects)
        {
            object->floor = nullptr;
            owned.push_back(object.get());
        }
        FreePendingMadeByTheGame(owned);
        CharacterTest::TearDown();
    }

    // A usable object at (x, 0, z) with these use actions and reach.
    CBaseEntity* MakeObject(const char* name, const char* type, float x, float z,
                            const char* useActions, float reach)
    {
        auto object = std::make_unique<CBaseEntity>();
        object->name = name;
        object->typeName = type;
        object->floor = &floor;
        object->position = CVector3D(x, 0.0f, z);
        object->useActions = useActions;
        object->useReach = reach;
        object->usable = true;
        world->AddEntity(object.get());
        objects.push_back(std::move(object));
        return objects.back().get();
    }

    std::vector<std::unique_ptr<CBaseEntity>> objects;
};

struct UseCase
{
    const char* label;
    float distance;     // straight ahead of the user (+z)
    float sideAngle;    // object direction off the user's facing, radians
    const char* owner;  // reserved by; "" none
    const char* filter; // use filter
    bool expected;
};

TEST_F(ItemUseTest, CanBeUsedByChecksReservationReachFacingAndActions)
{
    // Radius 5, reach 10: r = 12.5, so 13 (169 <= 181.25) reaches and 14 does not.
    const UseCase cases[] = {
        {"reach 13", 13.0f, 0.0f, "", "", true},
        {"reach 14", 14.0f, 0.0f, "", "", false},
        {"beside", 10.0f, 1.5708f, "", "", false},
        {"reserved by me", 10.0f, 0.0f, "user", "", true},
        {"reserved by another", 10.0f, 0.0f, "other", "", false},
        {"filter without a match", 10.0f, 0.0f, "", "throw", false},
        {"filter with a match", 10.0f, 0.0f, "", "pick", true},
    };
    CTestCharacter* user = MakeCharacter("user");
    user->radius = 5.0f;
    // Identity world matrix: model space is world space, the user faces +z from the origin.
    for (const UseCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        CBaseEntity* object = MakeObject(c.label, "chair1", c.distance * std::sin(c.sideAngle),
                                         c.distance * std::cos(c.sideAngle), "pickchair", 10.0f);
        object->userName = c.owner;
        EXPECT_EQ(object->CanBeUsedBy(user, c.filter), c.expected);
    }
}

TEST_F(ItemUseTest, UseActionFollowsFilterAndObjectType)
{
    CTestCharacter* user = MakeCharacter("user");
    CBaseEntity* object = MakeObject("item", "chair1", 0.0f, 10.0f, "relax|pickchair", 10.0f);
    // Without the filter the first listed action the user has wins; with it, the first "pick".
    ASSERT_NE(user->actions->GetAction("relax"), nullptr);
    EXPECT_STREQ(user->FindUseAction(object, "").GetText(), "relax");
    EXPECT_STREQ(user->FindUseAction(object, "pick").GetText(), "pickchair");
    EXPECT_STREQ(user->FindUseAction(object, "nothing").GetText(), "");

    // A whisky table is always used by taking a bottle, whatever it lists.
    CBaseEntity* table = MakeObject("table", "whiskytable", 10.0f, 0.0f, "pickchair", 10.0f);
    user->StartUsing(table, "pick");
    ASSERT_NE(user->actions->current, nullptr);
    EXPECT_STREQ(user->actions->current->name.GetText(), "pickbottle");
    EXPECT_NEAR(user->heading.x, 1.0f, 1e-5f);
}

TEST_F(ItemUseTest, RandomFlipAboutXFollowsRandParity)
{
    CWeaponDefinition* chair = world->FindWeaponDefinition("chair1");
    ASSERT_NE(chair, nullptr);
    const int savedBits = chair->randomOrientationBits;
    chair->randomOrientationBits = ItemAxisX;
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
    {
        KvoSrand(seed);
        const bool even = KvoRand() % 2 == 0;
        KvoSrand(seed);
        CBaseEntity item;
        ASSERT_TRUE(item.LoadWeaponDefinition("chair1"));
        EXPECT_EQ(item.settleRotation.x, even ? 3.14f : 0.0f);
        EXPECT_TRUE(item.settleFlags & ItemAxisX);
    }
    chair->randomOrientationBits = savedBits;
    CBaseEntity none;
    EXPECT_FALSE(none.LoadWeaponDefinition("no such item"));
}

TEST_F(ItemUseTest, ThrowInsideZeroLengthUpdateStaysFinite)
{
    CTestCharacter* thrower = MakeCharacter("thrower");
    ASSERT_NE(world->FindWeaponDefinition("chair1"), nullptr);
    thrower->SetHeldItem(CKvoString("chair1"));
    ASSERT_STREQ(thrower->GetHeldItemName(), "chair1");
    thrower->frameTime = 0.0f;
    thrower->ThrowHeldItem(0.0f);
    CBaseEntity* item = nullptr;
    for (auto* node = world->pendingEntities.GetHead(); node; node = node->next)
        if (node->value && node->value->typeName == "chair1")
            item = node->value;
    ASSERT_NE(item, nullptr) << "the thrown chair is made";
    EXPECT_STREQ(thrower->GetHeldItemName(), "");
    EXPECT_TRUE(std::isfinite(item->force.x) && std::isfinite(item->force.y) &&
                std::isfinite(item->force.z));
    EXPECT_TRUE(std::isfinite(item->position.x) && std::isfinite(item->position.y));
    EXPECT_FALSE(item->killed);
    EXPECT_TRUE(item->flying);
}

struct FallCase
{
    const char* label;
    CVector3D start;
    bool broken; // fell outside: broken and killed; inside: killed through the floor
};

// Counts the breaks of a flight.
class CBreakCountingEntity : public CBaseEntity
{
  public:
    void BreakIntoPieces() override { ++breaks; }
    int breaks = 0;
};

TEST_F(ItemUseTest, FlightWithoutGroundIsEndedInsideAndOutside)
{
    const FallCase cases[] = {
        {"inside the grid", CVector3D(0.0f, 20.0f, 0.0f), false},
        {"outside the grid", CVector3D(400.0f, 20.0f, 0.0f), true},
    };
    floor.floorIndex = 2;
    for (const FallCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        CBreakCountingEntity item;
        item.floor = &floor;
        item.position = c.start;
        item.SetPhysicsEnabled(true);
        // A zero-length update moves nothing and keeps everything finite.
        item.Update(0.0f);
        EXPECT_FALSE(item.killed);
        EXPECT_TRUE(std::isfinite(item.position.y));
        int steps = 0;
        while (!item.killed && steps < 300)
        {
            item.Update(FRAME);
            ++steps;
        }
        EXPECT_TRUE(item.killed);
        EXPECT_LT(steps, 300);
        EXPECT_LE(item.position.y, c.start.y);
        EXPECT_EQ(item.breaks, c.broken ? 1 : 0);
        // Outside it fell to the ground two storeys down.
        if (c.broken)
        {
            EXPECT_LT(item.position.y, -100.0f);
        }
        item.floor = nullptr;
    }
}

} // namespace
