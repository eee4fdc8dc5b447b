// The intro's preload of the character cast: every character model file of the resource
// archive and every animation in its folder, loaded through the model manager as the intro
// loads them, against the same preload of the archive's other models as a baseline. The GPU
// side is a backend that stores nothing; no window is needed. Prints both times and their
// ratio at the end.
#include "NullModelBackends.h"

#include "device/V7REngineOGL.h"
#include "models/GPUMeshManager.h"
#include "models/Model.h"
#include "models/ModelManager.h"
#include "shared/FilePacker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{

// The models of the character table ("model <name> ..." lines).
std::set<std::string> CastNames()
{
    std::set<std::string> names;
    // If the table cannot be opened, the loop below does not run and the set stays empty. Every
    // model then counts as outside the cast.
    std::ifstream in(std::string(MRVN_TEST_SOURCE_DIR) +
                     "/tools/content/data/characters/actions.txt");
    std::string line;
    // For "model guard 3" the next space is at index 11, so substr(6, 5) gives "guard". With no
    // space after the name the count becomes huge, and substr stops at the end of the line.
    while (std::getline(in, line))
        if (line.rfind("model ", 0) == 0)
            names.insert(line.substr(6, line.find(' ', 6) - 6));
    return names;
}

// "models/<n>/..." -> "<n>"
std::string FolderOf(const std::string& path)
{
    // In "models/man/man.cds" the slashes are at 6 and 10, so substr(7, 3) gives "man". A path
    // with fewer than two slashes has no folder and gives an empty string.
    const size_t first = path.find('/'), second = path.find('/', first + 1);
    return first == std::string::npos || second == std::string::npos
               ? ""
               : path.substr(first + 1, second - first - 1);
}

struct STPreload
{
    std::vector<std::string> models;
    std::vector<std::pair<std::string, std::string>> animations; // owner, path
};

// Splits the archive's models into two halves by one flag: true keeps the folders named in the
// character table, false keeps the rest. The archive name is relative, so main must have switched
// to the run folder first.
STPreload Collect(bool cast)
{
    const std::set<std::string> names = CastNames();
    STPreload preload;
    CFilePacker archive;
    // An unopened archive gives an empty result, which Preload reports as a skipped benchmark.
    if (!archive.Open("Resources.cvk"))
        return preload;
    for (auto* node = archive.m_FileNames.GetHead(); node; node = node->next)
    {
        const std::string path = node->value.GetText();
        if (path.rfind("models/", 0) != 0)
            continue;
        const std::string folder = FolderOf(path);
        if ((names.count(folder) > 0) != cast)
            continue;
        // An animation's owner is rebuilt from its folder: "models/man/Anm/man_walk.anm" belongs
        // to "models/man/man.cds", whatever subfolder it lies in.
        if (path.find(".cds") != std::string::npos)
            preload.models.push_back(path);
        else if (path.find(".anm") != std::string::npos)
            preload.animations.emplace_back("models/" + folder + "/" + folder + ".cds", path);
    }
    return preload;
}

// Slot 0 holds the other models' time and slot 1 the cast's, both in seconds. PreloadReporter
// fills them and main reads them; 0 means that side was not measured.
double g_fSeconds[2] = {0, 0};

void Preload(benchmark::State& state, bool cast)
{
    // The paths are collected before the timed loop, so walking the archive's name list is not
    // part of the result.
    const STPreload preload = Collect(cast);
    if (preload.models.empty())
    {
        state.SkipWithError("no models in the run folder's archive");
        return;
    }
    for (auto _ : state)
    {
        // Models come first, so the lookups by owner in the animation loop normally find a model
        // that is already loaded.
        for (const std::string& model : preload.models)
            benchmark::DoNotOptimize(CModelManager::GetInstance()->GetModel(model.c_str()));
        for (const auto& [owner, path] : preload.animations)
            benchmark::DoNotOptimize(
                CModelManager::GetInstance()->GetModel(owner.c_str())->LoadAnimation(path.c_str()));
        // Each iteration must start with empty managers, or the second one would only measure
        // lookups. The teardown runs with the clock stopped.
        state.PauseTiming();
        CModelManager::DestroyInstance();
        CGPUMeshManager::DestroyInstance();
        state.ResumeTiming();
    }
    state.counters["models"] = static_cast<double>(preload.models.size());
    state.counters["animations"] = static_cast<double>(preload.animations.size());
}

void BM_PreloadCharacterCast(benchmark::State& state)
{
    Preload(state, true);
}
void BM_PreloadOtherModels(benchmark::State& state)
{
    Preload(state, false);
}
BENCHMARK(BM_PreloadOtherModels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreloadCharacterCast)->Unit(benchmark::kMillisecond);

class PreloadReporter : public benchmark::ConsoleReporter
{
  public:
    // Called with the finished runs of a benchmark. It notes the times before handing the same
    // runs on to the console output; with repetitions the last one noted stays.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Both benchmarks report in milliseconds, so dividing by 1000 gives seconds: 250 ms is
        // stored as 0.25. Aggregate rows are skipped because they are statistics, not runs.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type != Run::RT_Aggregate)
                g_fSeconds[run.benchmark_name().find("Cast") != std::string::npos ? 1 : 0] =
                    run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::current_path(MRVN_RUN_DIR);
    // The storing-nothing backends have to be in place before the first model load, which happens
    // inside the benchmarks.
    UseNullModelBackends();
    benchmark::Initialize(&argc, argv);
    PreloadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A filtered or skipped benchmark leaves its slot at 0, and then there is no ratio to print.
    // With 0.3 s for the cast and 0.2 s for the others the ratio is 1.50.
    if (g_fSeconds[0] > 0 && g_fSeconds[1] > 0)
        printf("preload: character cast %.1f ms, the other models %.1f ms, ratio %.2f\n",
               g_fSeconds[1] * 1000.0, g_fSeconds[0] * 1000.0, g_fSeconds[1] / g_fSeconds[0]);
    CModelManager::DestroyInstance();
    CGPUMeshManager::DestroyInstance();
    CV7REngineOGL::DestroyInstance();
    return 0;
}
