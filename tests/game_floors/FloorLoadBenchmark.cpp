// Loading a floor of 300 entities and 20 triggers on the fake render device (tiles, the
// reader, the factory with its placement steps, the collision tree, the links) beside a raw
// read of the same file's bytes. Prints the ratio of the two at the end.
#include "FakeRenderDevice.h"

#include "entities/BaseEntity.h"
#include "floor/FloorFileRecords.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Trigger.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Times a full floor load against a plain read of the same bytes, so that the cost of building the
// floor shows as a multiple of the cost of reading its file. One fixture writes the file to a
// temporary folder, and both benchmarks read it from there. The load goes through the shared
// CGameWorld, whose lists must be emptied after each pass. The reporter keeps the times under the
// benchmarks' names, and main looks them up by those names after the run.
constexpr int ENTITIES = 300;
constexpr int TRIGGERS = 20;

struct STFloorFixture
{
    std::string path;
    size_t bytes = 0;

    STFloorFixture()
    {
        // A random folder name keeps two runs at the same time from writing or deleting each
        // other's file.
        std::random_device random;
        const fs::path folder =
            fs::temp_directory_path() / ("mrvn_bench_floor_" + std::to_string(random()));
        fs::create_directories(folder);
        path = (folder / "floor2.ssd").string();
        // A mix of what floors hold: furniture, walls, doors, characters, items.
        const char* types[] = {"chair1",       "desk1",  "table",      "wallbig",
                               "exteriorwall", "door1",  "pawn_final", "computer",
                               "wastebin",     "plant1", "cupboard1",  "zombie_final"};
        STFloorFile file;
        for (int i = 0; i < ENTITIES; ++i)
        {
            STFloorEntityRecord record;
            // Goes round the 12 types, so 300 entities give 25 of each.
            record.typeName = types[i % (sizeof(types) / sizeof(types[0]))];
            record.name = "e" + std::to_string(i);
            // Rows of 40 along x, 16 apart, with 32 between rows, so no two entities share a
            // position. Entity 45 is in column 5 of row 1: x = 80 - 312 = -232 and z = 32 - 300 =
            // -268.
            record.position.Set(float(i % 40) * 16.0f - 312.0f, 0.0f,
                                float(i / 40) * 32.0f - 300.0f);
            record.facing.Set(0.0f, 0.0f, 1.0f);
            record.health = 100.0f;
            file.entities.push_back(record);
        }
        for (int i = 0; i < TRIGGERS; ++i)
        {
            STFloorTriggerRecord record;
            record.name = "trg" + std::to_string(i);
            record.centre.Set(float(i) * 20.0f - 200.0f, 0.0f, 100.0f);
            record.size.Set(30.0f, 50.0f, 30.0f);
            file.triggers.push_back(record);
        }
        const std::vector<unsigned char> data = WriteFloorFile(file);
        bytes = data.size();
        FILE* pFile = std::fopen(path.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), pFile);
        std::fclose(pFile);
    }
    // Removes the folder the constructor made, not just the file in it.
    ~STFloorFixture() { fs::remove_all(fs::path(path).parent_path()); }
};

STFloorFixture& Fixture()
{
    // Built on the first call and destroyed at program exit, so both benchmarks share one file and
    // the folder goes after main returns.
    static STFloorFixture fixture;
    return fixture;
}

void BM_ScenarioLoad(benchmark::State& state)
{
    STFloorFixture& fixture = Fixture();
    CFakeRenderDevice device;
    CGameWorld* pWorld = CGameWorld::GetInstance();
    pWorld->renderDevice = &device;
    size_t made = 0;
    for (auto _ : state)
    {
        // Making and deleting the floor are inside the timed loop, so the result covers more than
        // Load alone.
        CScenario* pFloor = new CScenario();
        std::string why;
        if (!pFloor->Load(2, fixture.path.c_str(), &device, &why))
        {
            // SkipWithError does not leave the loop by itself, hence the break, which also passes
            // over the delete below.
            state.SkipWithError(why.c_str());
            delete pFloor;
            break;
        }
        // The floor takes what the reader made and deletes it with itself.
        made = size_t(pWorld->pendingEntities.GetCount());
        for (auto* p = pWorld->pendingEntities.GetHead(); p; p = p->next)
            pFloor->AddEntity(p->value);
        // Without these two clears the world would keep pointers to entities and triggers that die
        // with the floor, and the next pass would add to the old lists.
        pWorld->pendingEntities.Clear();
        pWorld->triggersByName.Clear();
        delete pFloor;
    }
    // The device is a local, so the world must not keep its address.
    pWorld->renderDevice = nullptr;
    state.counters["entities_made"] = double(made);
    state.SetBytesProcessed(state.iterations() * int64_t(fixture.bytes));
}

void BM_RawRead(benchmark::State& state)
{
    STFloorFixture& fixture = Fixture();
    // Allocated once, outside the loop, so that the baseline times the file and not the memory.
    std::vector<unsigned char> buffer(fixture.bytes);
    for (auto _ : state)
    {
        FILE* pFile = std::fopen(fixture.path.c_str(), "rb");
        if (!pFile || std::fread(buffer.data(), 1, buffer.size(), pFile) != buffer.size())
            state.SkipWithError("read failed");
        if (pFile)
            std::fclose(pFile);
        benchmark::DoNotOptimize(buffer.back());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(fixture.bytes));
}

// The kept times are in each benchmark's own unit, so both need the same one for the ratio to mean
// anything.
BENCHMARK(BM_ScenarioLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMicrosecond);

// Keeps the real time per iteration of each benchmark so that main can print the ratio.
class CRatioReporter : public benchmark::ConsoleReporter
{
  public:
    // A later run of the same name replaces the earlier time. The call to the base class keeps the
    // normal console output.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Writes the file now, so that the work does not fall into the first benchmark.
    Fixture();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark left out by a filter has no entry, and the lookup then gives 0, which makes the
    // check below skip the ratio.
    const double load = reporter.m_Times["BM_ScenarioLoad"];
    const double raw = reporter.m_Times["BM_RawRead"];
    if (load > 0 && raw > 0)
        std::printf("CScenario::Load / raw read of a %d-entity floor (%zu bytes): %.1f\n", ENTITIES,
                    Fixture().bytes, load / raw);
    benchmark::Shutdown();
    return 0;
}
