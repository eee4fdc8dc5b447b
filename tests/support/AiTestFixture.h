/*
 * The AI tests' fixture: the character tests' floor with its grid built, walkers with the test
 * controller placed on cells, a fixed-dt stepper, and a callback that counts its runs and its
 * deletion.
 */
#pragma once

#include "AiTestKit.h"
#include "TestClock.h"
#include "CharacterTestKit.h"

#include "shared/Functor.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLineManager.h"

#include <functional>
#include <memory>

// Counts how often it ran and whether it was deleted; may run an action when invoked.
class CCountingCallback : public IFunctor
{
  public:
    struct STRecord
    {
        int runs = 0;
        bool deleted = false;
    };
    explicit CCountingCallback(STRecord& record, std::function<void()> action = {})
        : m_Record(record), m_Action(std::move(action))
    {
    }
    ~CCountingCallback() override { m_Record.deleted = true; }
    void Invoke() override
    {
        ++m_Record.runs;
        if (m_Action)
            m_Action();
    }
    void Call() override { Invoke(); }

  private:
    STRecord& m_Record;
    std::function<void()> m_Action;
};

class AiTest : public CharacterTest
{
  protected:
    static constexpr float DT = 1.0f / 64.0f;

    void SetUp() override
    {
        CharacterTest::SetUp();
        KvoSrand(1);
        grid = std::make_unique<CSmallFloor>(floor);
        // Well inside one minute of the hhmmss clock, so clock differences are seconds.
        SetTestClock(100.5f);
    }

    void TearDown() override
    {
        CTimeLineManager::GetInstance()->SetCurrent(nullptr);
        for (CBaseEntity* pEntity : registered)
            floor.RemoveEntity(pEntity);
        // Controllers give their paths back before the grid goes.
        for (auto& c : characters)
        {
            delete c->ai;
            c->ai = nullptr;
        }
        grid.reset();
        CharacterTest::TearDown();
    }

    // A character with the test controller, standing on the centre of a cell.
    CTestCharacter* MakeWalker(const char* name, int column, int row)
    {
        CTestCharacter* c = MakeCharacter(name);
        c->SetPositionNow(grid->Centre(column, row));
        auto* ai = new CTestController(c);
        c->ai = ai;
        ai->Init();
        stepper.Add(c);
        return c;
    }
    static CTestController* Ai(CBaseEntity* c) { return static_cast<CTestController*>(c->ai); }

    // Puts the entity into the floor's lists (by its kind) for the floor's queries.
    void Register(CBaseEntity* pEntity)
    {
        floor.AddEntity(pEntity);
        registered.push_back(pEntity);
    }

    std::unique_ptr<CSmallFloor> grid;
    CFixedStepper stepper{DT};
    std::vector<CBaseEntity*> registered;
};
