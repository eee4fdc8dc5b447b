// The world's scene update of the built second floor on the fake device, alone and with 200
// more props and 60 characters walking under a set move input (as their AI will drive them).
// Prints the mean frame time of each and its share of a 60 Hz frame at the end.
#include "FakeRenderDevice.h"
#include "TestReset.h"

#include "entities/CharacterEntity.h"
#include "shared/Random.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr int EXTRA_PROPS = 200;
constexpr int WALKERS = 60;
constexpr int FRAMES_PER_TURN = 60; // the walkers pick a new direction this often

// Floor2 loaded and current on a fake device, with or without the crowd.
class CBusyFloor
{
  public:
    explicit CBusyFloor(bool crowded)
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(MRVN_RUN_DIR);
        KvoSrand(11);
        device.makeModels = true;
        world = CGameWorld::GetInstance();
        world->renderDevice = &device;
        floor = new CScenario();
        std::string why;
        if (!floor->Load(2, "scenarios/floor2.ssd", &device, &why))
            std::fprintf(stderr, "floor2: %s\n", why.c_str());
        world->scenariosByName.Add("floor2.ssd", floor); // the world deletes it
        world->currentScenario = floor;
        if (crowded)
            AddCrowd();
        world->RegisterPendingEntities();
        floor->Activate();
        std::filesystem::current_path(previous);
    }
    ~CBusyFloor() { ResetGameSingletons(); }

    void Frame()
    {
        if (++m_frame % FRAMES_PER_TURN == 0)
            for (CCharacterEntity* pWalker : walkers)
            {
                const float angle = static_cast<float>(KvoRand() % 360) * 3.14159265f / 180.0f;
                pWalker->moveInput = CVector3D(std::sin(angle), 0.0f, std::cos(angle));
            }
        world->UpdateScene(FRAME);
    }

  private:
    // Random open cells of the floor's grid.
    CVector3D OpenCell()
    {
        for (;;)
        {
            CTile* pTile = floor->GetTile(KvoRand() % CTile::COUNT);
            if (pTile && pTile->IsPassable())
                return pTile->centre;
        }
    }

    void AddCrowd()
    {
        const char* props[] = {"chair1", "plant1", "wastebin", "can1", "cup"};
        for (int i = 0; i < EXTRA_PROPS; ++i)
        {
            const CVector3D at = OpenCell();
            world->CreateEntity(props[i % 5], &at, nullptr, floor);
        }
        for (int i = 0; i < WALKERS; ++i)
        {
            const CVector3D at = OpenCell() + CVector3D(0.0f, 10.0f, 0.0f);
            auto* pWalker = dynamic_cast<CCharacterEntity*>(
                world->CreateEntity(i % 2 ? "pawn_final" : "pawn2_final", &at, nullptr, floor));
            if (!pWalker)
                continue;
            pWalker->moveInput = CVector3D(0.0f, 0.0f, 1.0f);
            walkers.push_back(pWalker);
        }
    }

    CFakeRenderDevice device;
    CGameWorld* world = nullptr;
    CScenario* floor = nullptr;
    std::vector<CCharacterEntity*> walkers;
    int m_frame = 0;
};

void RunFrames(benchmark::State& state, bool crowded)
{
    CBusyFloor busy(crowded);
    for (int i = 0; i < 30; ++i) // the first frames settle everyone on the floor
        busy.Frame();
    for (auto _ : state)
        busy.Frame();
}

void BM_Floor2Alone(benchmark::State& state)
{
    RunFrames(state, false);
}

void BM_Floor2Crowded(benchmark::State& state)
{
    RunFrames(state, true);
}

BENCHMARK(BM_Floor2Alone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor2Crowded)->Unit(benchmark::kMillisecond);

class CFrameReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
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
    for (const char* name : {"BM_Floor2Alone", "BM_Floor2Crowded"})
    {
        const double ms = reporter.m_Times[name];
        std::printf("%s: %.3f ms a frame, %.1f%% of %.1f ms\n", name, ms,
                    100.0 * ms / FRAME_BUDGET_MS, FRAME_BUDGET_MS);
    }
    benchmark::Shutdown();
    return 0;
}
