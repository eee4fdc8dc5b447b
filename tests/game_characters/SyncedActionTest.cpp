// Synced actions: a scene played in step by linked characters, each looked up by name.
#include "CharacterTestKit.h"

#include "entities/SyncedAction.h"

class SyncedActionTest : public CharacterTest
{
  protected:
    // The record carries its owner's name, because partners find each other by name. A test that
    // names "victim" without making one leaves that link unresolved.
    CTestCharacter* WithRecord(const char* name)
    {
        CTestCharacter* c = MakeCharacter(name);
        c->syncedAction = new CSyncedAction(name);
        return c;
    }
};

TEST_F(SyncedActionTest, ActivatingWithAnUnknownActionKeepsTheCurrentOneAtTheStartFrame)
{
    CTestCharacter* zombie = WithRecord("zombie");
    // The last argument is the start frame: 15 at 30 frames a second is 0.5 s. It must be applied
    // to the current "relax" action when the named action is not found.
    zombie->syncedAction->Set("victim", "nosuchaction", CVector3D(), CVector3D(0, 0, 1), 10.0f,
                              6.0f, false, false, 15);
    zombie->syncedAction->SetActive(true, false);
    EXPECT_TRUE(zombie->syncedAction->active);
    EXPECT_TRUE(zombie->actions->current->name == "relax");
    EXPECT_FLOAT_EQ(zombie->actions->current->elapsed, 0.5f);

    // A known action is switched to and starts at its frame.
    zombie->syncedAction->SetActive(false, false);
    zombie->syncedAction->Set("victim", "zombiecatchfront", CVector3D(), CVector3D(0, 0, 1), 10.0f,
                              6.0f, false, false, 3);
    zombie->syncedAction->SetActive(true, false);
    EXPECT_TRUE(zombie->actions->current->name == "zombiecatchfront");
    EXPECT_FLOAT_EQ(zombie->actions->current->elapsed, 0.1f);
}

TEST_F(SyncedActionTest, LinkedRecordsSwitchEachOtherOffOnceAndGoBackToTheirDefault)
{
    CTestCharacter* zombie = WithRecord("zombie");
    CTestCharacter* victim = WithRecord("victim");
    // The partner goes back to its default action when it is alive, so both are given health.
    zombie->health = victim->health = 50.0f;
    zombie->syncedAction->Set("victim", "zombiecatchfront", CVector3D(), CVector3D(0, 0, 1), 0, 0,
                              false, false, 0);
    victim->syncedAction->Set("zombie", "zombiecatchfront", CVector3D(), CVector3D(0, 0, 1), 0, 0,
                              false, false, 0);
    zombie->syncedAction->SetActive(true, false);
    victim->syncedAction->SetActive(true, false);
    ASSERT_TRUE(zombie->syncedAction->active && victim->syncedAction->active);

    // Each record switches the other off, so the victim's has to be marked off before it tells the
    // zombie's; otherwise the two would call each other without end.
    victim->syncedAction->SetActive(false, true);
    EXPECT_FALSE(victim->syncedAction->active);
    EXPECT_FALSE(zombie->syncedAction->active);
    // The living partner is sent to its default action with the caller's force; the caller
    // itself is sent back by its partner's record without force, which the catch outranks.
    EXPECT_TRUE(zombie->actions->current->name == "relax");
    EXPECT_TRUE(victim->actions->current->name == "zombiecatchfront");

    // Off again: already off, nothing happens.
    victim->syncedAction->SetActive(false, true);
    EXPECT_FALSE(victim->syncedAction->active);
}

TEST_F(SyncedActionTest, AHiddenOwnerEndsTheSceneAtItsNextUpdate)
{
    CTestCharacter* zombie = WithRecord("zombie");
    zombie->syncedAction->Set("victim", "zombiecatchfront", CVector3D(), CVector3D(0, 0, 1), 0, 0,
                              false, false, 0);
    zombie->syncedAction->SetActive(true, false);
    // This update with a visible owner shows that the scene would go on, even with no victim in
    // the world, so it is the hidden flag that ends it.
    zombie->syncedAction->Update(FRAME);
    EXPECT_TRUE(zombie->syncedAction->active);
    zombie->hidden = true;
    zombie->syncedAction->Update(FRAME);
    EXPECT_FALSE(zombie->syncedAction->active);
}

TEST_F(SyncedActionTest, TheSceneEndsWhenTheOwnersActionChangesOrNoFloorIsCurrent)
{
    CTestCharacter* zombie = WithRecord("zombie");
    zombie->syncedAction->Set("victim", "zombiecatchfront", CVector3D(), CVector3D(0, 0, 1), 0, 0,
                              false, false, 0);
    zombie->syncedAction->SetActive(true, false);
    // The forced switch replaces the catch with another action, and the next update ends the scene
    // because the owner no longer plays the action it was set to.
    zombie->actions->PlayAction("crashweapon", true);
    zombie->syncedAction->Update(FRAME);
    EXPECT_FALSE(zombie->syncedAction->active);

    // No new Set is needed: activating again reuses the stored one and puts the catch back, so the
    // missing floor is the sole reason for the scene to end below.
    zombie->syncedAction->SetActive(true, false);
    ASSERT_TRUE(zombie->syncedAction->active);
    world->currentScenario = nullptr;
    zombie->syncedAction->Update(FRAME);
    EXPECT_FALSE(zombie->syncedAction->active);
}

TEST_F(SyncedActionTest, SetTwiceLeavesOnlyTheNewPartnerLinked)
{
    CSyncedAction record("zombie");
    record.Set("first", "zombiecatchfront", CVector3D(), CVector3D(), 0, 0, false, false, 0);
    record.AddLinkedName("second");
    record.AddLinkedName("SECOND"); // the same name in another case is not added again
    // Set has already linked "first", so the one accepted addition makes two names.
    EXPECT_EQ(record.linkedNames.GetCount(), 2);
    // Set must empty the list before it adds its partner, or the old names would stay linked to
    // the new scene.
    record.Set("third", "zombiecatchback", CVector3D(), CVector3D(), 0, 0, false, false, 0);
    ASSERT_EQ(record.linkedNames.GetCount(), 1);
    EXPECT_TRUE(record.linkedNames.GetHead()->value == "third");
    EXPECT_TRUE(record.partnerName == "third");
}

TEST_F(SyncedActionTest, UpdateSlidesAndTurnsTheOwnerAndSetFrameReachesTheLinked)
{
    CTestCharacter* zombie = WithRecord("zombie");
    CTestCharacter* victim = WithRecord("victim");
    zombie->FaceDirection(CVector3D(0, 0, 1));
    zombie->syncedAction->Set("victim", "zombiecatchfront", CVector3D(10, 0, 0), CVector3D(1, 0, 0),
                              10.0f, 6.0f, true, true, 0);
    zombie->syncedAction->SetActive(true, false);
    // The victim's own record is not activated here, so its action is started by hand to give
    // SetFrame something to move.
    victim->actions->PlayAction("zombiecatchfront", true);
    // Sixty frames are two seconds, time enough to cover the 10 units and turn from +z to +x.
    for (int i = 0; i < 60; ++i)
        zombie->syncedAction->Update(FRAME);
    EXPECT_NEAR(zombie->position.x, 10.0f, 0.01f);
    EXPECT_NEAR(zombie->facing.x, 1.0f, 0.01f);
    EXPECT_NEAR(zombie->heading.x, 1.0f, 0.01f);

    zombie->syncedAction->SetFrame(15);
    EXPECT_FLOAT_EQ(zombie->actions->current->elapsed, 0.5f);
    // SetFrame was called on the zombie's record alone; frame 15, or 0.5 s, reaches the victim
    // through the linked name.
    EXPECT_FLOAT_EQ(victim->actions->current->elapsed, 0.5f);
    CKvoList<CCharacterEntity*> linked = zombie->syncedAction->GetLinkedEntities();
    ASSERT_EQ(linked.GetCount(), 1);
    EXPECT_EQ(linked.GetHead()->value, victim);
    EXPECT_EQ(zombie->syncedAction->GetPartner(), victim);
}
