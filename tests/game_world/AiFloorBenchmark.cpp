// The cost of the AI on a crowded floor: the built second floor at the outbreak with 40
// zombies (half of them spawned) and 20 office workers, 600 frames of 1/60 s from seed 1, once
// with the controllers stepping and once on the same floor without them. Prints both frame
// times and the AI's share of a 60 Hz frame. A second case does the same with 20 agents
// patrolling and chasing among the 40 zombies.
#include "AiFloorKit.h"

#include "ai/agents/AIAgent.h"
#include "entities/BaseEntity.h"
#include "shared/maths/MathHelpers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int SEED = 1;
constexpr float FRAME = 1.0f / 60.0f;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr int FRAMES = 600;
constexpr int ZOMBIES = 40;
constexpr int WORKERS = 20;
constexpr float MOVED_SQUARED = 16.0f * 16.0f;
constexpr const char* WITH_AI = "BM_AiFloorWithAi";
constexpr const char* WITHOUT_AI = "BM_AiFloorWithoutAi";

void RunFloor(benchmark::State& state, bool withAi)
{
    CAiFloor crowd(SEED);
    // Workers of both model sets; the zombies the floor lacks, half of them spawned.
    const int workers = WORKERS - crowd.Count(EEntityKind::OfficeWorker);
    std::vector<CBaseEntity*> added = crowd.Add("pawn_final", (workers + 1) / 2);
    const auto add = [&](std::vector<CBaseEntity*> more)
    { added.insert(added.end(), more.begin(), more.end()); };
    add(crowd.Add("pawn2_final", workers / 2));
    const int zombies = ZOMBIES - crowd.Count(EEntityKind::Zombie);
    add(crowd.Add("zombie_final", zombies / 2, true));
    add(crowd.Add("zombie_final", zombies - zombies / 2, false));
    crowd.Start();
    std::vector<CVector3D> starts;
    for (CBaseEntity* pEntity : added)
        starts.push_back(pEntity->position);
    if (!withAi)
        crowd.DetachControllers();
    for (auto _ : state)
        crowd.Frame(FRAME);
    state.counters["zombies"] = crowd.Count(EEntityKind::Zombie);
    state.counters["workers"] = crowd.Count(EEntityKind::OfficeWorker);
    // How many of the added characters went a cell or more: what the AI set going.
    int moved = 0;
    for (size_t i = 0; i < added.size(); ++i)
        moved += FlatSquaredDistance(added[i]->position, starts[i]) >= MOVED_SQUARED;
    state.counters["moved"] = moved;
}

void BM_AiFloorWithAi(benchmark::State& state)
{
    RunFloor(state, true);
}

void BM_AiFloorWithoutAi(benchmark::State& state)
{
    RunFloor(state, false);
}

BENCHMARK(BM_AiFloorWithAi)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AiFloorWithoutAi)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);

// The agents' case: 20 agents among 40 zombies, half of them walking patrols of four points
// and half chasing a zombie each.
constexpr int AGENTS = 20;
constexpr int ROUTE_POINTS = 4;
constexpr const char* AGENTS_WITH_AI = "BM_AiFloorAgentsWithAi";
constexpr const char* AGENTS_WITHOUT_AI = "BM_AiFloorAgentsWithoutAi";

void RunAgents(benchmark::State& state, bool withAi)
{
    CAiFloor crowd(SEED);
    const int zombies = ZOMBIES - crowd.Count(EEntityKind::Zombie);
    std::vector<CBaseEntity*> prey = crowd.Add("zombie_final", zombies / 2, true);
    const std::vector<CBaseEntity*> more = crowd.Add("zombie_final", zombies - zombies / 2);
    prey.insert(prey.end(), more.begin(), more.end());
    const std::vector<CBaseEntity*> agents =
        crowd.Add("agent", AGENTS - crowd.Count(EEntityKind::Agent));
    crowd.Start();
    for (size_t i = 0; i < agents.size() && !prey.empty(); ++i)
    {
        auto* pAi = dynamic_cast<CAIAgent*>(agents[i]->ai);
        if (!pAi)
            continue;
        if (i % 2 == 1)
        {
            pAi->ChaseAndAttack(prey[i % prey.size()]->name.GetText());
            continue;
        }
        // A route through where some of the zombies started: open cells of the floor.
        CKvoVector<CVector3D> route;
        for (int k = 0; k < ROUTE_POINTS; ++k)
            route.At(route.GetCount()) = prey[(i * ROUTE_POINTS + k) % prey.size()]->position;
        pAi->Patrol(route, nullptr);
    }
    std::vector<CVector3D> starts;
    for (CBaseEntity* pAgent : agents)
        starts.push_back(pAgent->position);
    if (!withAi)
        crowd.DetachControllers();
    for (auto _ : state)
        crowd.Frame(FRAME);
    state.counters["agents"] = crowd.Count(EEntityKind::Agent);
    state.counters["zombies"] = crowd.Count(EEntityKind::Zombie);
    int moved = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        moved += FlatSquaredDistance(agents[i]->position, starts[i]) >= MOVED_SQUARED;
    state.counters["moved"] = moved;
}

void BM_AiFloorAgentsWithAi(benchmark::State& state)
{
    RunAgents(state, true);
}

void BM_AiFloorAgentsWithoutAi(benchmark::State& state)
{
    RunAgents(state, false);
}

BENCHMARK(BM_AiFloorAgentsWithAi)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AiFloorAgentsWithoutAi)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);

class CFrameReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Keyed by the function's name, without the "/iterations:" suffix.
        for (const Run& run : runs)
        {
            const std::string name = run.benchmark_name();
            m_Times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times; // milliseconds per frame
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double with = reporter.m_Times[WITH_AI], without = reporter.m_Times[WITHOUT_AI];
    std::printf("with the AI: %.3f ms a frame; without: %.3f ms a frame\n", with, without);
    std::printf("the AI's share: %.3f ms, %.1f%% of %.1f ms\n", with - without,
                100.0 * (with - without) / FRAME_BUDGET_MS, FRAME_BUDGET_MS);
    const double agentsWith = reporter.m_Times[AGENTS_WITH_AI];
    const double agentsWithout = reporter.m_Times[AGENTS_WITHOUT_AI];
    std::printf("agents: %.3f ms, %.3f ms, ratio %.2f, %.1f %% of %.1f ms\n", agentsWith,
                agentsWithout, agentsWithout > 0.0 ? agentsWith / agentsWithout : 0.0,
                100.0 * (agentsWith - agentsWithout) / FRAME_BUDGET_MS, FRAME_BUDGET_MS);
    benchmark::Shutdown();
    return 0;
}
