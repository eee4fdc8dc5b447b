// The floor's path search beside a textbook A* (g + h, binary heap, maps for its bookkeeping)
// on the same 42 x 42 grids with obstacles, the same links and costs, and the same start and
// goal pairs. Prints the time per search of both, their ratio and the mean path lengths, and
// fails when any query gets paths of different lengths from the two.
#include "floor/AStar.h"
#include "floor/Scenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int GRIDS = 4;
constexpr int PAIRS = 64;
constexpr float OBSTACLE_SHARE = 0.25f;

struct STGrid
{
    CScenario floor;
    std::vector<std::pair<CTile*, CTile*>> pairs;
};

// Floors whose tiles are closed at random (the same seed every run), with start and goal pairs
// on open tiles.
std::vector<STGrid*>& Grids()
{
    static std::vector<STGrid*> grids;
    if (!grids.empty())
        return grids;
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    std::uniform_int_distribution<int> cell(0, CTile::COUNT - 1);
    for (int g = 0; g < GRIDS; ++g)
    {
        STGrid* pGrid = new STGrid;
        pGrid->floor.BuildTiles();
        for (CTile* pTile : pGrid->floor.tiles)
            pTile->closed = share(random) < OBSTACLE_SHARE;
        pGrid->floor.LinkTiles();
        while (int(pGrid->pairs.size()) < PAIRS)
        {
            CTile* pStart = pGrid->floor.tiles[cell(random)];
            CTile* pGoal = pGrid->floor.tiles[cell(random)];
            if (pStart != pGoal && pStart->IsPassable() && pGoal->IsPassable())
                pGrid->pairs.emplace_back(pStart, pGoal);
        }
        grids.push_back(pGrid);
    }
    return grids;
}

// A textbook A*: the open set in a binary heap ordered by f = g + h, lazy deletion, a closed
// set; the path runs from the first step to the goal like the floor's search.
bool TextbookAStar(CTile* pStart, CTile* pGoal, std::vector<CTile*>& path)
{
    struct STEntry
    {
        float f;
        CTile* pTile;
        bool operator>(const STEntry& other) const { return f > other.f; }
    };
    std::priority_queue<STEntry, std::vector<STEntry>, std::greater<STEntry>> open;
    std::unordered_map<CTile*, float> g;
    std::unordered_map<CTile*, CTile*> parent;
    std::unordered_map<CTile*, bool> closed;
    path.clear();
    g[pStart] = 0.0f;
    open.push({pStart->GetCost(pGoal), pStart});
    while (!open.empty())
    {
        CTile* pCurrent = open.top().pTile;
        open.pop();
        if (closed[pCurrent])
            continue;
        closed[pCurrent] = true;
        if (pCurrent == pGoal)
        {
            for (CTile* p = pGoal; p != pStart; p = parent[p])
                path.push_back(p);
            std::reverse(path.begin(), path.end());
            return true;
        }
        for (auto* pNode = pCurrent->neighbours.GetHead(); pNode; pNode = pNode->next)
        {
            CTile* pNext = static_cast<CTile*>(pNode->value);
            if (!pNext->IsPassable() || closed[pNext])
                continue;
            const float newG = g[pCurrent] + pCurrent->GetCost(pNext);
            auto found = g.find(pNext);
            if (found != g.end() && found->second <= newG)
                continue;
            g[pNext] = newG;
            parent[pNext] = pCurrent;
            open.push({newG + pNext->GetCost(pGoal), pNext});
        }
    }
    return false;
}

void BM_FloorFindPath(benchmark::State& state)
{
    CKvoDList<IAStarNode*> path;
    double steps = 0.0, found = 0.0;
    for (auto _ : state)
    {
        for (STGrid* pGrid : Grids())
        {
            for (const auto& pair : pGrid->pairs)
            {
                const bool ok = CAStar::GetInstance().FindPath(pair.first, pair.second, path, 0);
                found += ok;
                steps += ok ? path.GetCount() : 0;
            }
        }
    }
    state.counters["steps_per_path"] = found > 0 ? steps / found : 0.0;
    state.counters["found_share"] = found / double(state.iterations() * GRIDS * PAIRS);
    state.SetItemsProcessed(state.iterations() * GRIDS * PAIRS);
}

void BM_TextbookAStar(benchmark::State& state)
{
    std::vector<CTile*> path;
    double steps = 0.0, found = 0.0;
    for (auto _ : state)
    {
        for (STGrid* pGrid : Grids())
        {
            for (const auto& pair : pGrid->pairs)
            {
                const bool ok = TextbookAStar(pair.first, pair.second, path);
                found += ok;
                steps += ok ? double(path.size()) : 0.0;
            }
        }
    }
    state.counters["steps_per_path"] = found > 0 ? steps / found : 0.0;
    state.counters["found_share"] = found / double(state.iterations() * GRIDS * PAIRS);
    state.SetItemsProcessed(state.iterations() * GRIDS * PAIRS);
}

BENCHMARK(BM_FloorFindPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextbookAStar)->Unit(benchmark::kMillisecond);

// Keeps the real time per iteration of each benchmark so that main can print the ratio.
class CRatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times;
};
} // namespace

// The number of queries on which the two searches disagree about success or path length.
int CountDifferentPaths()
{
    CKvoDList<IAStarNode*> floorPath;
    std::vector<CTile*> textbookPath;
    int different = 0;
    for (STGrid* pGrid : Grids())
    {
        for (const auto& pair : pGrid->pairs)
        {
            const bool a = CAStar::GetInstance().FindPath(pair.first, pair.second, floorPath, 0);
            const bool b = TextbookAStar(pair.first, pair.second, textbookPath);
            if (a != b || (a && floorPath.GetCount() != int(textbookPath.size())))
                ++different;
        }
    }
    return different;
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Grids();
    const int different = CountDifferentPaths();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floorSearch = reporter.m_Times["BM_FloorFindPath"];
    const double textbook = reporter.m_Times["BM_TextbookAStar"];
    const int searches = GRIDS * PAIRS;
    if (floorSearch > 0 && textbook > 0)
        std::printf("per search: floor %.1f us, textbook A* %.1f us; floor / textbook: %.3f\n",
                    floorSearch * 1000.0 / searches, textbook * 1000.0 / searches,
                    floorSearch / textbook);
    std::printf("queries with paths of different lengths: %d of %d\n", different, searches);
    benchmark::Shutdown();
    return different == 0 ? 0 : 1;
}
