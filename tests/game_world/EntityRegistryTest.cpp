// The world's entity registry: deferred registration and deletion, names, look-up, the kind
// hashes, usable objects and the trigger registry. The world is used without Init: nothing
// here needs the device.
#include "world/GameWorld.h"

#include "TestReset.h"
#include "entities/BaseEntity.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// An entity that reports its own deletion.
class CCountedEntity : public CBaseEntity
{
  public:
    // Name, kind and type are set directly because these are what the registry sorts entities by.
    // The counter may be null, and otherwise has to outlive the entity.
    CCountedEntity(const char* pszName, int* pDeleted, EEntityKind entityKind = EEntityKind::Plain,
                   const char* pszType = "")
        : m_pDeleted(pDeleted)
    {
        name = pszName;
        kind = entityKind;
        typeName = pszType;
    }
    // Counting in the destructor lets a test tell a deletion that was merely queued from one that
    // has happened.
    ~CCountedEntity() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }

  private:
    int* m_pDeleted;
};

// Gives each test the world singleton with one empty floor as the current one. Tests reach the
// registry through the world's public hashes and lists, and step it with NextFrame.
class EntityRegistryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        world = CGameWorld::GetInstance();
        floor = new CScenario();
        world->scenariosByName.Add("floor0.ssd", floor); // the world deletes it
        world->currentScenario = floor;
    }
    // GoogleTest runs this before the fixture's members are destroyed, so an entity deleted by the
    // reset can still write to the counter.
    void TearDown() override { ResetGameSingletons(); }

    // One world update's registry steps.
    void NextFrame()
    {
        // Deletions are flushed before registrations. An entity added and deleted in the same
        // frame is therefore gone before the pending list is worked through, which the first edge
        // case relies on.
        world->FlushDeletedEntities();
        world->RegisterPendingEntities();
    }

    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
    int deleted = 0;
};

// One edge case: a label and a body. The body is a plain function and not a member of the fixture,
// so it is handed the world, the floor and the deletion counter, which are protected there.
struct STRegistryCase
{
    // Becomes the suffix of the test's name, so it has to be unique in the suite and made of
    // letters and digits.
    const char* name;
    std::function<void(EntityRegistryTest&, CGameWorld*, CScenario*, int&)> run;
};
} // namespace

// NextFrame is protected in the base; the using declaration makes it public here, so that the case
// bodies can call it from outside the class.
class EntityRegistryCases : public EntityRegistryTest,
                            public ::testing::WithParamInterface<STRegistryCase>
{
  public:
    using EntityRegistryTest::NextFrame;
};

// The object passed on is always an EntityRegistryCases, which is what makes the static_cast back
// to that type in the case bodies valid.
TEST_P(EntityRegistryCases, Holds)
{
    GetParam().run(*this, world, floor, deleted);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, EntityRegistryCases,
    ::testing::Values(
        STRegistryCase{"AddedAndDeletedInOneFrameIsNeverRegistered",
                       [](EntityRegistryTest& t, CGameWorld* w, CScenario* f, int& deleted)
                       {
                           CBaseEntity* e = new CCountedEntity("crate", &deleted);
                           w->AddEntity(e);
                           // Deleting only queues the entity, so the pointer stays valid for the
                           // second call. After NextFrame it is freed, and the checks go by the
                           // counter and the name alone.
                           w->DeleteEntity(e);
                           w->DeleteEntity(e); // twice in one frame: queued once
                           static_cast<EntityRegistryCases&>(t).NextFrame();
                           EXPECT_EQ(deleted, 1);
                           EXPECT_EQ(w->pendingEntities.GetCount(), 0);
                           EXPECT_EQ(w->entitiesByName.Find("crate"), nullptr);
                           EXPECT_EQ(f->entitiesByName.Find("crate"), nullptr);
                       }},
        STRegistryCase{"PendingIsFoundInAnyCaseRegisteredOnlyByItsExactName",
                       [](EntityRegistryTest& t, CGameWorld* w, CScenario*, int& deleted)
                       {
                           CBaseEntity* e = new CCountedEntity("Chair7", &deleted);
                           w->AddEntity(e);
                           // While the entity is pending, the look-up ignores case. Once it is
                           // registered only "Chair7" matches, so the same query with "CHAIR7"
                           // succeeds before NextFrame and fails after it.
                           EXPECT_EQ(w->FindEntity("CHAIR7", false), e);
                           static_cast<EntityRegistryCases&>(t).NextFrame();
                           EXPECT_EQ(w->FindEntity("Chair7", false), e);
                           EXPECT_EQ(w->FindEntity("CHAIR7", false), nullptr);
                           // Passing true admits hidden entities, as the next case shows; it does
                           // not loosen the match of the name.
                           EXPECT_EQ(w->FindEntity("chair7", true), nullptr);
                       }},
        STRegistryCase{"AHiddenEntityHidesAPendingOneOfTheSameName",
                       [](EntityRegistryTest& t, CGameWorld* w, CScenario*, int& deleted)
                       {
                           CBaseEntity* e = new CCountedEntity("plant", &deleted);
                           w->AddEntity(e);
                           static_cast<EntityRegistryCases&>(t).NextFrame();
                           e->hidden = true;
                           CBaseEntity* pending = new CCountedEntity("plant", &deleted);
                           w->AddEntity(pending);
                           // The registered entity is met first and, being hidden, ends the search
                           // with null; the look-up does not go on to the visible pending one.
                           // With true the same search returns the hidden entity.
                           EXPECT_EQ(w->FindEntity("plant", false), nullptr);
                           EXPECT_EQ(w->FindEntity("plant", true), e);
                       }},
        STRegistryCase{"ADeskGoesIntoTheDeskHashAComputerDoesNot",
                       [](EntityRegistryTest& t, CGameWorld* w, CScenario*, int& deleted)
                       {
                           // Both entities have the same kind and differ in type name only, so it
                           // is the type name that decides who enters the desk hash. The computer
                           // still gets into the general one.
                           CBaseEntity* desk = new CCountedEntity(
                               "d", &deleted, EEntityKind::DynamicCollision, "desk2");
                           CBaseEntity* computer = new CCountedEntity(
                               "c", &deleted, EEntityKind::DynamicCollision, "computer1");
                           w->AddEntity(desk);
                           w->AddEntity(computer);
                           static_cast<EntityRegistryCases&>(t).NextFrame();
                           EXPECT_NE(w->desksByName.Find("d"), nullptr);
                           EXPECT_EQ(w->desksByName.Find("c"), nullptr);
                           EXPECT_NE(w->entitiesByName.Find("c"), nullptr);
                       }},
        STRegistryCase{"ASecondEntityOfTheSameNameIsRenamedWithTheNextFreeNumber",
                       [](EntityRegistryTest& t, CGameWorld* w, CScenario* f, int& deleted)
                       {
                           // "ent_1" is taken by a registered entity, "ent_2" by a pending one.
                           CBaseEntity* first = new CCountedEntity("ent_1", &deleted);
                           w->AddEntity(first);
                           static_cast<EntityRegistryCases&>(t).NextFrame();
                           CBaseEntity* a = new CCountedEntity("guard", &deleted);
                           CBaseEntity* b = new CCountedEntity("guard", &deleted);
                           CBaseEntity* taken = new CCountedEntity("ent_2", &deleted);
                           w->AddEntity(taken);
                           // Of the two guards, a is added first and keeps the name. For b the
                           // numbers 1 and 2 are in use, which leaves "ent_3", and both the world
                           // and the floor must know it by that name.
                           w->AddEntity(a);
                           w->AddEntity(b);
                           static_cast<EntityRegistryCases&>(t).NextFrame();
                           EXPECT_TRUE(a->name == "guard");
                           EXPECT_STREQ(b->name.GetText(), "ent_3");
                           EXPECT_EQ(w->FindEntity("ent_3", false), b);
                           EXPECT_EQ(f->entitiesByName.Find("ent_3")->value, b);
                           EXPECT_EQ(w->FindEntity("guard", false), a);
                       }}),
    [](const ::testing::TestParamInfo<STRegistryCase>& info) { return info.param.name; });

TEST_F(EntityRegistryTest, EntitiesGetNamesKindHashesAndAFloor)
{
    CBaseEntity* zombie = new CCountedEntity("", &deleted, EEntityKind::Zombie);
    CBaseEntity* pawn = new CCountedEntity("p", &deleted, EEntityKind::OfficeWorker);
    CBaseEntity* agent = new CCountedEntity("a", &deleted, EEntityKind::Agent);
    // The flag is separate from the kind: the agent lands in its kind's hash and in the flagged
    // one, while the unflagged pawn is in its kind's hash only.
    agent->registryFlag = true;
    world->AddEntity(zombie);
    world->AddEntity(zombie); // already pending
    // An empty name is replaced as soon as the entity is added, without waiting for registration.
    EXPECT_STREQ(zombie->name.GetText(), "ent_1");
    world->AddEntity(pawn);
    world->AddEntity(agent);
    // Four calls leave three pending entities, since the repeated zombie is not queued again.
    EXPECT_EQ(world->pendingEntities.GetCount(), 3);
    NextFrame();
    EXPECT_NE(world->zombiesByName.Find("ent_1"), nullptr);
    EXPECT_NE(world->pawnsByName.Find("p"), nullptr);
    EXPECT_NE(world->agentsByName.Find("a"), nullptr);
    EXPECT_NE(world->flaggedByName.Find("a"), nullptr);
    EXPECT_EQ(world->flaggedByName.Find("p"), nullptr);
    EXPECT_EQ(zombie->floor, floor); // a floorless entity joins the current floor
    EXPECT_EQ(floor->entitiesByName.GetCount(), 3u);

    // Deletion takes it out of every hash, the travellers and the floor.
    world->AddFloorTraveller(agent);
    // The agent is now in the general, kind and flagged hashes, the travellers and the floor. One
    // flush has to clear them all, or a freed pointer would stay behind; the checks therefore use
    // names and counts.
    world->DeleteEntity(agent);
    NextFrame();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(world->agentsByName.Find("a"), nullptr);
    EXPECT_EQ(world->flaggedByName.Find("a"), nullptr);
    EXPECT_EQ(world->floorTravellers.GetCount(), 0);
    EXPECT_EQ(floor->entitiesByName.Find("a"), nullptr);
}

TEST_F(EntityRegistryTest, WithoutACurrentFloorNothingIsFoundAndNewcomersStayFloorless)
{
    // The floor stays in scenariosByName, so the world still owns it although none is current.
    world->currentScenario = nullptr;
    CBaseEntity* e = new CCountedEntity("lonely", &deleted);
    world->AddEntity(e);
    // Even a pending entity, with hidden ones admitted, is not found: the look-up needs a current
    // floor. Registration does not, so the world's hash has the entity after NextFrame.
    EXPECT_EQ(world->FindEntity("lonely", true), nullptr);
    NextFrame();
    EXPECT_EQ(e->floor, nullptr);
    EXPECT_NE(world->entitiesByName.Find("lonely"), nullptr);
    // Deletion must cope with an entity whose floor is null.
    world->DeleteEntity(e);
    NextFrame();
    EXPECT_EQ(deleted, 1);
}

TEST_F(EntityRegistryTest, UsableObjectsAreRegisteredOnceAndRemovedWhenNoLongerUsable)
{
    CBaseEntity* e = new CCountedEntity("bottle", &deleted);
    world->AddEntity(e);
    // Registration gives the bottle its floor, which SetUsable needs to reach the floor's hash as
    // well as the world's.
    NextFrame();
    e->SetUsable(true);
    // Repeating the call leaves one entry in each hash. Changes here are immediate, with no
    // NextFrame between call and check.
    e->SetUsable(true);
    EXPECT_EQ(world->usableByName.GetCount(), 1u);
    EXPECT_EQ(floor->usableByName.GetCount(), 1u);
    e->SetUsable(false);
    EXPECT_EQ(world->usableByName.GetCount(), 0u);
    EXPECT_EQ(floor->usableByName.GetCount(), 0u);
}

TEST_F(EntityRegistryTest, TriggersAreNamedRegisteredAndForgottenWithTheirEntities)
{
    // CreateTrigger only makes and names the trigger. The test owns the result, and so deletes
    // these three itself.
    CTrigger* named = world->CreateTrigger("trgSTAIRS");
    EXPECT_TRUE(named->name == "trgSTAIRS");
    EXPECT_EQ(world->FindTrigger("trgSTAIRS"), nullptr); // made, not registered
    // Registering by hand makes the name taken, so the next request for it gets a numbered one
    // instead.
    world->triggersByName.Add("trgSTAIRS", named);
    CTrigger* clash = world->CreateTrigger("trgSTAIRS");
    EXPECT_STREQ(clash->name.GetText(), "trg_1");
    CTrigger* unnamed = world->CreateTrigger("");
    EXPECT_STREQ(unnamed->name.GetText(), "trg_2");
    delete clash;
    delete unnamed;

    CTrigger* added = world->AddNewTrigger();
    // The numbering moves on even though "trg_1" and "trg_2" were never registered and are already
    // deleted.
    EXPECT_STREQ(added->name.GetText(), "trg_3");
    EXPECT_EQ(added->floor, floor);
    EXPECT_EQ(world->FindTrigger("trg_3"), added);
    EXPECT_EQ(floor->triggersByName.Find("trg_3")->value, added);

    CBaseEntity* e = new CCountedEntity("walker", &deleted);
    world->AddEntity(e);
    NextFrame();
    // The lists are filled by hand, so no trigger update is involved. They hold plain pointers,
    // and deleting the entity has to remove it from both.
    added->watched.PushBack(e);
    added->inside.PushBack(e);
    world->DeleteEntity(e);
    NextFrame();
    EXPECT_EQ(added->watched.GetCount(), 0);
    EXPECT_EQ(added->inside.GetCount(), 0);

    // Unlike an entity, a trigger leaves the registry at once, without NextFrame. A null trigger
    // is accepted and ignored.
    world->DeleteTrigger(added);
    world->DeleteTrigger(nullptr);
    EXPECT_EQ(world->FindTrigger("trg_3"), nullptr);
    EXPECT_EQ(floor->triggersByName.Find("trg_3"), nullptr);
    // This entry was added by hand, so it is taken out by hand before the delete; otherwise the
    // reset in TearDown would meet a freed trigger.
    world->triggersByName.Remove("trgSTAIRS");
    delete named;
}
