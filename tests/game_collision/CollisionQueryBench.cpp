// Speed of the floor's polygon queries through its collision tree beside the same queries
// tested against every polygon of the floor: 10,000 rays and 10,000 sphere sweeps per
// iteration, on a floor laid out from the content's prop meshes (the run folder's
// "models/<name>/<name>_col.obj") or, without them, on a generated floor of rooms. Before
// timing, every query is run both ways and the hits compared; the time per query and the
// ratio are printed at the end.
#include "shared/maths/Polygon.h"
#include "floor/ObjMeshLoader.h"
#include "floor/Quad.h"
#include "floor/Scenario.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Also the divisor that turns an iteration's time into time per query, and the total behind the
// printed counts.
constexpr int kQueries = 10000;
// The walkable part of the grid.
constexpr float kExtent = 320.0f;

// Rays leave the radius at 0; sweeps use 5.
struct STQuery
{
    CVector3D from, to;
    float radius;
};

struct STBench
{
    CScenario floor;
    CKvoList<CPolygon*> all; // every polygon, for the brute-force pass
    // The owner of the polygons. floor.polygons and all hold the same pointers, so the results of
    // both passes can be compared by address.
    std::vector<CPolygon*> owned;
    std::vector<STQuery> rays, sweeps;
    std::string source;
    int equalRays = 0, equalSweeps = 0, rayHits = 0, sweepHits = 0;
    int sameRayPolygons = 0, sameSweepPolygons = 0;

    // The body runs before the floor member's own destructor: the floor lets go of its polygons
    // and leaves first, and then the polygons are deleted once, through owned.
    ~STBench()
    {
        floor.polygons.Clear();
        floor.FreeQuadLeaves();
        for (CPolygon* p : owned)
            delete p;
    }

    // Turns about the y axis and then moves, so a piece turns about its own origin: with a yaw of
    // a quarter turn (1, 0, 0) becomes (0, 0, -1) before at is added. Exactly three points are
    // read, so the source must be a triangle.
    void Add(const CVector3D* points, const CVector3D& at, float yaw)
    {
        const float c = std::cos(yaw), s = std::sin(yaw);
        CVector3D moved[3];
        for (int i = 0; i < 3; ++i)
            moved[i] = CVector3D(points[i].x * c + points[i].z * s, points[i].y,
                                 -points[i].x * s + points[i].z * c) +
                       at;
        CPolygon* p = new CPolygon;
        p->Set(moved, 3);
        owned.push_back(p);
    }

    // The content's props: "floor" pieces over the whole grid, every other prop on a grid
    // of places, each turned a quarter more than the last.
    bool LoadContent(const fs::path& runFolder)
    {
        // An ordered map keeps the layout independent of the order in which the folder is listed.
        std::map<std::string, std::vector<CPolygon*>> meshes;
        // With the error code, a missing models folder gives an empty loop instead of an
        // exception, and the mesh count below then sends Build to Generate.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(runFolder / "models", error))
        {
            const std::string name = entry.path().filename().string();
            const fs::path file = entry.path() / (name + "_col.obj");
            if (!fs::exists(file))
                continue;
            CKvoDList<CPolygon*> list;
            CObjMeshLoader loader;
            loader.Load(file.string().c_str(), &list);
            for (auto* n = list.GetHead(); n; n = n->next)
                meshes[name].push_back(n->value);
        }
        // Nothing has been added to the floor yet, so once the loaded polygons are freed Generate
        // starts from an empty one.
        if (meshes.size() < 3)
        {
            for (auto& m : meshes)
                for (CPolygon* p : m.second)
                    delete p;
            return false;
        }
        auto place = [&](const std::vector<CPolygon*>& mesh, const CVector3D& at, float yaw)
        {
            // Add makes a new polygon for each placement; the loaded ones serve as templates, can
            // be placed repeatedly and are deleted at the end.
            for (CPolygon* p : mesh)
                Add(p->GetPoints(), at, yaw);
        };
        int props = 0;
        const auto floorPiece = meshes.find("floor");
        // Ten steps of 64 each way give 100 cells; adding 32 puts the piece's origin at the cell's
        // centre.
        for (float x = -kExtent; x < kExtent; x += 64.0f)
            for (float z = -kExtent; z < kExtent; z += 64.0f)
                if (floorPiece != meshes.end())
                    place(floorPiece->second, CVector3D(x + 32, 0, z + 32), 0);
        int slot = 0;
        for (int round = 0; round < 4; ++round)
            for (auto& m : meshes)
            {
                if (m.first == "floor")
                    continue;
                // Slots fill 13 places along x, from -300 to 276, then move 48 along z. Slot 15,
                // for example, lands at x = -204, z = -252, turned by three quarters. After 169
                // props the places repeat, so props can overlap.
                const float x = -300.0f + float(slot % 13) * 48.0f;
                const float z = -300.0f + float((slot / 13) % 13) * 48.0f;
                place(m.second, CVector3D(x, 0, z), float(slot % 4) * 1.5707964f);
                ++slot;
                ++props;
            }
        for (auto& m : meshes)
            for (CPolygon* p : m.second)
                delete p;
        source = "content props (" + std::to_string(meshes.size()) + " meshes, " +
                 std::to_string(props) + " placed)";
        return true;
    }

    // Rooms of 64 x 64: floor squares and four walls with a door gap, boxes inside.
    void Generate()
    {
        // Each of the 100 rooms gets 2 floor, 8 wall and 10 box triangles, 2000 in all.
        for (float x = -kExtent; x < kExtent; x += 64.0f)
            for (float z = -kExtent; z < kExtent; z += 64.0f)
            {
                const CVector3D a(x, 0, z), b(x + 64, 0, z), c(x + 64, 0, z + 64), d(x, 0, z + 64);
                const CVector3D f1[3] = {a, d, c}, f2[3] = {a, c, b};
                Add(f1, CVector3D(0, 0, 0), 0);
                Add(f2, CVector3D(0, 0, 0), 0);
                // Walls along the room's -z and -x sides, each in two pieces around a gap.
                for (int side = 0; side < 2; ++side)
                    for (int piece = 0; piece < 2; ++piece)
                    {
                        // The pieces cover 0 to 24 and 40 to 64, leaving a gap of 16. A room's
                        // other two sides are the walls of its neighbours, so the grid's outer +x
                        // and +z edges stay open.
                        const float s0 = piece == 0 ? 0.0f : 40.0f, s1 = piece == 0 ? 24.0f : 64.0f;
                        const CVector3D p0 =
                            side == 0 ? CVector3D(x + s0, 0, z) : CVector3D(x, 0, z + s0);
                        const CVector3D p1 =
                            side == 0 ? CVector3D(x + s1, 0, z) : CVector3D(x, 0, z + s1);
                        const CVector3D up(0, 56, 0);
                        const CVector3D w1[3] = {p0, p0 + up, p1 + up}, w2[3] = {p0, p1 + up, p1};
                        Add(w1, CVector3D(0, 0, 0), 0);
                        Add(w2, CVector3D(0, 0, 0), 0);
                    }
                // A box (desk) in the room: top and four sides.
                const CVector3D o(x + 32, 0, z + 32);
                // Corners 0 to 3 are the bottom and 4 to 7 the same ones 15 higher; no face closes
                // the bottom.
                const CVector3D v[8] = {{-12, 0, -6},  {12, 0, -6},  {12, 0, 6},  {-12, 0, 6},
                                        {-12, 15, -6}, {12, 15, -6}, {12, 15, 6}, {-12, 15, 6}};
                const int faces[10][3] = {{4, 7, 6}, {4, 6, 5}, {0, 4, 5}, {0, 5, 1}, {1, 5, 6},
                                          {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};
                for (const auto& f : faces)
                {
                    const CVector3D t[3] = {v[f[0]], v[f[1]], v[f[2]]};
                    Add(t, o, 0);
                }
            }
        source = "generated rooms";
    }

    void Build(const fs::path& runFolder)
    {
        if (!LoadContent(runFolder))
            Generate();
        for (CPolygon* p : owned)
        {
            floor.polygons.PushBack(p);
            all.PushBack(p);
        }
        // The tree is built from the floor's polygons, so the list has to be complete by now.
        floor.BuildCollisionTree();

        // The fixed seed repeats the same queries from run to run of a build, so its timings can
        // be compared.
        std::mt19937 gen(7);
        std::uniform_real_distribution<float> place(-kExtent, kExtent);
        std::uniform_real_distribution<float> height(1.0f, 50.0f);
        std::uniform_real_distribution<float> reach(-60.0f, 60.0f);
        for (int i = 0; i < kQueries; ++i)
        {
            // Starting at most 50 high, a probe of 80 ends at -30 or lower and so crosses the
            // height y = 0. The other rays reach up to 60 along x and z but 12 in height.
            const CVector3D from(place(gen), height(gen), place(gen));
            // Every third one a ground probe straight down, the others across the room.
            const CVector3D to = i % 3 == 0
                                     ? from - CVector3D(0, 80, 0)
                                     : from + CVector3D(reach(gen), reach(gen) * 0.2f, reach(gen));
            rays.push_back({from, to, 0.0f});
            const CVector3D start(place(gen), height(gen), place(gen));
            sweeps.push_back(
                {start, start + CVector3D(reach(gen) * 0.3f, 0, reach(gen) * 0.3f), 5.0f});
        }
        Compare();
    }

    // The brute-force forms: every polygon of the floor in one list.
    CPolygon* BruteRay(const STQuery& q, CVector3D* hit)
    {
        return CScenario::RayCastPolygonList(all, q.from, q.to, hit, true, 0, nullptr);
    }
    CPolygon* BruteSweep(const STQuery& q, CVector3D* contact)
    {
        return CScenario::SweepSpherePolygonList(all, q.from, q.to, q.radius, contact, 0, nullptr);
    }

    void Compare()
    {
        for (const STQuery& q : rays)
        {
            CVector3D a, b;
            CPolygon* tree = floor.RayCast(q.from, q.to, &a, nullptr, true, 0, nullptr);
            CPolygon* brute = BruteRay(q, &b);
            // A query that both passes miss counts as equal below, and the squared distances are
            // compared exactly, without a tolerance.
            rayHits += brute != nullptr;
            // Two polygons may share the nearest point (an edge): the distance decides.
            equalRays +=
                (!tree && !brute) ||
                (tree && brute && CVector3D::SqrDist(a, q.from) == CVector3D::SqrDist(b, q.from));
            sameRayPolygons += tree == brute;
        }
        for (const STQuery& q : sweeps)
        {
            CVector3D a, b;
            CPolygon* tree =
                floor.SweepSphere(q.from, q.to, q.radius, &a, nullptr, true, 0, nullptr);
            CPolygon* brute = BruteSweep(q, &b);
            sweepHits += brute != nullptr;
            // Hit or miss must agree. Which of several touched polygons is reported may not:
            // a list keeps the contact nearest to its own sample, the tree then the leaf
            // result nearest to the start.
            equalSweeps += (tree != nullptr) == (brute != nullptr);
            // Stricter than the ray count: the contact point must match as well, unless both
            // passes missed.
            sameSweepPolygons += tree == brute && (!tree || a == b);
        }
    }
};

// Created on first use and shared by the benchmarks; main has to fill it through Build before they
// run.
STBench& Bench()
{
    static STBench bench;
    return bench;
}

// Filled by QueryReporter in nanoseconds per query and read by PrintPair, with the benchmark's
// function name as the key.
std::map<std::string, double>& Times()
{
    static std::map<std::string, double> times;
    return times;
}

void BM_RaysTree(benchmark::State& state)
{
    STBench& b = Bench();
    for (auto _ : state)
        for (const STQuery& q : b.rays)
        {
            CVector3D hit;
            // DoNotOptimize keeps the compiler from dropping queries whose result is otherwise
            // unused.
            benchmark::DoNotOptimize(
                b.floor.RayCast(q.from, q.to, &hit, nullptr, true, 0, nullptr));
        }
    // Counting queries instead of iterations makes the reported rate queries per second.
    state.SetItemsProcessed(state.iterations() * kQueries);
}
void BM_RaysEveryPolygon(benchmark::State& state)
{
    STBench& b = Bench();
    for (auto _ : state)
        for (const STQuery& q : b.rays)
        {
            CVector3D hit;
            benchmark::DoNotOptimize(b.BruteRay(q, &hit));
        }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
void BM_SweepsTree(benchmark::State& state)
{
    STBench& b = Bench();
    for (auto _ : state)
        for (const STQuery& q : b.sweeps)
        {
            CVector3D contact;
            benchmark::DoNotOptimize(
                b.floor.SweepSphere(q.from, q.to, q.radius, &contact, nullptr, true, 0, nullptr));
        }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
void BM_SweepsEveryPolygon(benchmark::State& state)
{
    STBench& b = Bench();
    for (auto _ : state)
        for (const STQuery& q : b.sweeps)
        {
            CVector3D contact;
            benchmark::DoNotOptimize(b.BruteSweep(q, &contact));
        }
    state.SetItemsProcessed(state.iterations() * kQueries);
}

// The function names are the keys main passes to PrintPair as strings, and the reporter's factor
// relies on the millisecond unit, so these have to change together.
BENCHMARK(BM_RaysTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaysEveryPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepsTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SweepsEveryPolygon)->Unit(benchmark::kMillisecond);

class QueryReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type != Run::RT_Aggregate)
                Times()[run.run_name.function_name] = run.GetAdjustedCPUTime() * 1e6 / kQueries;
        ConsoleReporter::ReportRuns(runs);
    }
};

void PrintPair(const char* what, const char* tree, const char* brute, int equal, int same, int hits)
{
    const double t = Times()[tree], b = Times()[brute];
    // A benchmark left out by a filter has no time; operator[] then gives 0 and the line is
    // skipped, which also avoids a division by zero.
    if (t <= 0 || b <= 0)
        return;
    std::printf("%s: tree %.2f us, every polygon %.2f us per query, %.1f times faster; "
                "results equal in %d of %d (%d hits), the same polygon in %d\n",
                what, t / 1000.0, b / 1000.0, b / t, equal, kQueries, hits, same);
}

} // namespace

int main(int argc, char** argv)
{
    STBench& bench = Bench();
    // Building and comparing come before the benchmark options are read, so a filter does not
    // shorten them.
    bench.Build(MRVN_RUN_DIR);
    std::printf("floor: %s, %d polygons in %d leaves\n", bench.source.c_str(),
                int(bench.owned.size()), bench.floor.quadLeaves.GetCount());
    benchmark::Initialize(&argc, argv);
    QueryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // This has to follow the run, since the reporter fills Times() during it.
    PrintPair("rays (nearest hit point)", "BM_RaysTree", "BM_RaysEveryPolygon", bench.equalRays,
              bench.sameRayPolygons, bench.rayHits);
    PrintPair("sweeps (hit or miss)", "BM_SweepsTree", "BM_SweepsEveryPolygon", bench.equalSweeps,
              bench.sameSweepPolygons, bench.sweepHits);
    return 0;
}
