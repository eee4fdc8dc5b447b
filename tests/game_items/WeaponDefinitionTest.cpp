/*
 * The weapon-definition record on its own: the constructor's defaults, the second wide attack and
 * combo window that follow from the wide attack's name, and the item-parameter and attach-mesh
 * operations.
 */
#include "entities/BaseEntity.h"
#include "supply/WeaponDefinition.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// One constructor case: the wide attack passed in, then the second attack and the window that must
// come out. The window lists firstStart, firstEnd, secondStart, secondEnd and resumeFrame, as in
// {8, 11, 6, 10, 4}.
struct ComboCase
{
    const char* wideAttack;
    const char* secondWideAttack;
    STComboWindow window;
};

TEST(WeaponDefinition, EachWideAttackNameGivesItsSecondAttackAndWindow)
{
    // The "push" window starts at 1 and ends at 0, so both of its ranges are empty, whereas an
    // unrecognised name gives 0 to 0. The "attackwsticks" row shows that the whole name must
    // match, not just its beginning.
    const ComboCase cases[] = {
        {"attackwstick", "attackw2stick", {8, 11, 6, 10, 4}},
        {"attackwplank", "attackw2plank", {9, 13, 7, 10, 4}},
        {"attackwwastebin", "attackw2wastebin", {9, 13, 7, 10, 4}},
        {"attackwchair", "attackw2chair", {9, 12, 9, 12, 4}},
        {"attackw", "attackw2", {9, 12, 7, 10, 3}},
        {"push", "", {1, 0, 1, 0, 0}},
        {"attackwfireext", "attackw2fireext", {14, 18, 12, 14, 1}},
        {"attackwpicture", "attackw2picture", {8, 12, 10, 12, 4}},
        // Letter case is ignored.
        {"AttackWStick", "attackw2stick", {8, 11, 6, 10, 4}},
        // Anything else chains into nothing and keeps the zero window.
        {"shoot", "", {0, 0, 0, 0, 0}},
        {"", "", {0, 0, 0, 0, 0}},
        {"attackwsticks", "", {0, 0, 0, 0, 0}},
    };
    for (const ComboCase& c : cases)
    {
        SCOPED_TRACE(c.wideAttack);
        // Only the third argument matters to the checks; the constructor derives the second attack
        // and the window from it, with no later call needed.
        const CWeaponDefinition def("item", "", c.wideAttack, "", "", "");
        EXPECT_STREQ(def.secondWideAttack.GetText(), c.secondWideAttack);
        EXPECT_EQ(def.comboWindow.firstStart, c.window.firstStart);
        EXPECT_EQ(def.comboWindow.firstEnd, c.window.firstEnd);
        EXPECT_EQ(def.comboWindow.secondStart, c.window.secondStart);
        EXPECT_EQ(def.comboWindow.secondEnd, c.window.secondEnd);
        EXPECT_EQ(def.comboWindow.resumeFrame, c.window.resumeFrame);
    }
}

TEST(WeaponDefinition, ConstructorCopiesTheSixNamesAndSetsTheDefaults)
{
    const CWeaponDefinition def("gun", "gun", "shoot", "attackgun", "throwgun", "leavegun");
    EXPECT_STREQ(def.itemName.GetText(), "gun");
    EXPECT_STREQ(def.locomotionSuffix.GetText(), "gun");
    EXPECT_STREQ(def.wideAttack.GetText(), "shoot");
    EXPECT_STREQ(def.directAttack.GetText(), "attackgun");
    EXPECT_STREQ(def.throwAction.GetText(), "throwgun");
    EXPECT_STREQ(def.leaveAction.GetText(), "leavegun");
    // Empty texts, not null ones: readers append and compare them.
    EXPECT_STREQ(def.stealthSuffix.GetText(), "");
    EXPECT_STREQ(def.useAction.GetText(), "");
    EXPECT_STREQ(def.itemClass.GetText(), "");
    EXPECT_EQ(def.attachMeshes.GetCount(), 0);
    EXPECT_EQ(def.finisherType, 0);
    EXPECT_FALSE(def.noCollision);
    // The bare-hands row of the weapon table expects the same flight values as these defaults
    // (radius 2, bounce factor 0.5, 4 bounces), so changing a default here also changes what such
    // rows hold.
    EXPECT_FLOAT_EQ(def.radius, 2.0f);
    EXPECT_FLOAT_EQ(def.bounceFactor, 0.5f);
    EXPECT_EQ(def.maxBounces, 4);
    EXPECT_FALSE(def.noSpin);
    EXPECT_EQ(def.spinFlags, 3);
    EXPECT_FLOAT_EQ(def.spinRates.x, 0.05f);
    EXPECT_FLOAT_EQ(def.spinRates.y, 0.025f);
    EXPECT_FLOAT_EQ(def.spinRates.z, 0.05f);
    EXPECT_EQ(def.settleFlags, 5);
    EXPECT_FALSE(def.killOnLanding);
    EXPECT_TRUE(def.usableOnLanding);
    EXPECT_EQ(def.randomOrientationBits, 2);
    EXPECT_EQ(def.bouncesBeforeSettling, 0);
    EXPECT_FLOAT_EQ(def.heightOffset, 0.0f);
    EXPECT_FLOAT_EQ(def.useReach, 0.0f);
    EXPECT_FLOAT_EQ(def.throwSpeed, 100.0f);
    EXPECT_FALSE(def.deskPlaceable);
    EXPECT_FALSE(def.placedOnFloor);
    EXPECT_FLOAT_EQ(def.pullBackLength, 0.0f);
    EXPECT_FLOAT_EQ(def.initialHealth, 100.0f);
    EXPECT_FLOAT_EQ(def.wearPerHit, 10.0f);
    EXPECT_FLOAT_EQ(def.initialCharge, 0.0f);
    EXPECT_FLOAT_EQ(def.damage, 0.0f);
    EXPECT_FLOAT_EQ(def.reach, 16.0f);
    EXPECT_FLOAT_EQ(def.strikeRadius, 3.0f);
    EXPECT_EQ(def.hitSoundGroup, 3);
    EXPECT_FALSE(def.stealthAllowed);
    EXPECT_FALSE(def.droppedForStealth);
}

TEST(WeaponDefinition, SetItemParametersStoresThemAndMakesTheItemUsableOnLanding)
{
    CWeaponDefinition def("gun", "", "", "", "", "");
    // The three flags start opposite to what the call must leave. The constructor already gives
    // false, false and true, so without this step the last three checks would pass even if the
    // call ignored the flags.
    def.noSpin = true;
    def.killOnLanding = true;
    def.usableOnLanding = false;
    // The arguments run: radius, bounce factor, maximum bounces, spin flags, spin rates, settle
    // flags, settle rotation, random orientation bits, bounces before settling, height offset. The
    // integers 6, 2, 1, 4 and 3 all differ, so a swapped pair shows up.
    def.SetItemParameters(3.0f, 0.4f, 6, 2, CVector3D(0.0f, -0.1f, 0.0f), 1,
                          CVector3D(0.0f, 0.0f, 0.0f), 4, 3, 2.5f);
    EXPECT_FLOAT_EQ(def.radius, 3.0f);
    EXPECT_FLOAT_EQ(def.bounceFactor, 0.4f);
    EXPECT_EQ(def.maxBounces, 6);
    EXPECT_EQ(def.spinFlags, 2);
    EXPECT_FLOAT_EQ(def.spinRates.y, -0.1f);
    EXPECT_EQ(def.settleFlags, 1);
    EXPECT_EQ(def.randomOrientationBits, 4);
    EXPECT_EQ(def.bouncesBeforeSettling, 3);
    EXPECT_FLOAT_EQ(def.heightOffset, 2.5f);
    EXPECT_FALSE(def.noSpin);
    EXPECT_FALSE(def.killOnLanding);
    EXPECT_TRUE(def.usableOnLanding);
}

TEST(WeaponDefinition, AddAttachMeshKeepsOrderAndSkipsANameAlreadyListedInAnyCase)
{
    CWeaponDefinition def("chair1", "", "", "", "", "");
    def.AddAttachMesh("fistL");
    def.AddAttachMesh("fistR");
    // The duplicate is dropped and the first spelling stays, so the list keeps "fistL" and the
    // next new name follows "fistR".
    def.AddAttachMesh("FISTL");
    def.AddAttachMesh("chair1");
    // One joined string checks order, count and spelling in a single comparison.
    std::string joined;
    for (auto* p = def.attachMeshes.GetHead(); p; p = p->next)
        joined += std::string(p->value.GetText()) + ";";
    EXPECT_EQ(joined, "fistL;fistR;chair1;");
}

TEST(WeaponDefinition, GetItemParametersHandsTheFlightValuesToALooseItem)
{
    CWeaponDefinition def("desk8_leg", "", "", "", "", "");
    // The integers 5, 4, 6, 2 and 1 all differ, so an item field filled from the wrong one fails
    // its check.
    def.SetItemParameters(5.0f, 0.5f, 5, 4, CVector3D(0.1f, -0.1f, -0.025f), 6,
                          CVector3D(0.0f, 0.0f, 0.0f), 2, 1, 4.0f);
    CBaseEntity item;
    // The item starts with values that the copy must overwrite: both flags true, and a settle
    // rotation that has to come back as zero in x and z.
    item.noSpin = true;
    item.killOnLanding = true;
    item.settleRotation = CVector3D(1.0f, 2.0f, 3.0f);
    def.GetItemParameters(&item);
    EXPECT_FLOAT_EQ(item.flightRadius, 5.0f);
    EXPECT_FLOAT_EQ(item.bounceFactor, 0.5f);
    EXPECT_EQ(item.maxBounces, 5);
    EXPECT_FALSE(item.noSpin);
    EXPECT_EQ(item.spinFlags, 4);
    EXPECT_FLOAT_EQ(item.spinRates.z, -0.025f);
    EXPECT_EQ(item.settleFlags, 6);
    EXPECT_FLOAT_EQ(item.settleRotation.x, 0.0f);
    EXPECT_FLOAT_EQ(item.settleRotation.z, 0.0f);
    EXPECT_FALSE(item.killOnLanding);
    EXPECT_TRUE(item.usableOnLanding);
    EXPECT_EQ(item.bouncesBeforeSettling, 1);
    EXPECT_FLOAT_EQ(item.heightOffset, 4.0f);
    def.GetItemParameters(nullptr); // nothing to copy to
}

} // namespace
