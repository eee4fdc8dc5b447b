// Loading every model the content builder makes through the model manager against reading the
// same files' bytes (model, "model.ini", "material.mtl", skeleton) raw from the archive, in one
// run; the ratio of the two is printed at the end. The GPU side is a backend that stores nothing
// and textures are not decoded, so the load is the model code's own work: checks, parsing,
// materials, transforms, boxes.
#include "NullModelBackends.h"

#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "models/GPUMeshManager.h"
#include "models/IGPUMeshBackend.h"
#include "models/Model.h"
#include "models/ModelManager.h"
#include "shared/FilePacker.h"
#include "shared/MemoryFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

// The model files of the archive, and every file a load of them reads.
struct STContent
{
    std::vector<std::string> models;
    // Holds only files the archive has, so the raw read covers no optional file that is absent.
    std::vector<std::string> files;
    size_t bytes = 0;
};

// The list is built on the first call that finds models and reused afterwards. Without an archive
// it stays empty, which the benchmarks report as an error instead of timing nothing.
const STContent& Content()
{
    static STContent content;
    if (!content.models.empty())
        return content;
    CFilePacker* archive = CV7REngineOGL::GetInstance()->GetResourcesArchive();
    if (!archive)
        return content;
    for (auto* node = archive->m_FileNames.GetHead(); node; node = node->next)
    {
        const std::string name = node->value.GetText() ? node->value.GetText() : "";
        if (name.find(".cds") == std::string::npos)
            continue;
        content.models.push_back(name);
        // The skeleton is named after the model's own name, the first field of its file.
        std::string modelName;
        STMemoryFile model;
        if (archive->ReadMemoryFile("Resources.cvk", name.c_str(), &model))
        {
            // The name field is 64 bytes and may lack a terminator, so the search stops there, or
            // at the end of a shorter file.
            modelName.assign(model.data, strnlen(model.data, std::min(model.size, 64)));
            model.Release();
        }
        // "models/crate/crate.cds" gives "models/crate"; a model named "crate" then has its
        // skeleton at "models/crate/crate.skel".
        const std::string folder = name.substr(0, name.rfind('/'));
        for (const std::string& file : {name, folder + "/model.ini", folder + "/material.mtl",
                                        folder + "/" + modelName + ".skel"})
            if (archive->Exists("Resources.cvk", file.c_str()))
                content.files.push_back(file);
    }
    return content;
}

void BM_LoadThroughManager(benchmark::State& state)
{
    // Fetched before the loop, so listing the archive is not part of the measured time.
    const STContent& content = Content();
    if (content.models.empty())
    {
        state.SkipWithError("no Resources.cvk with models in the run folder");
        return;
    }
    int meshes = 0;
    for (auto _ : state)
    {
        // Fetched anew in every iteration, because the previous one destroyed the manager.
        CModelManager* manager = CModelManager::GetInstance();
        for (const std::string& path : content.models)
            meshes += manager->GetModel(path.c_str())->GetMeshCount();
        // Without this teardown the second iteration would be answered from the cache and measure
        // no load. It is kept off the clock, and the device stays alive so that the archive is not
        // reopened.
        state.PauseTiming();
        CModelManager::DestroyInstance();
        CGPUMeshManager::DestroyInstance();
        CMaterialManager::DestroyInstance();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(meshes);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(content.models.size()));
}

void BM_ReadRawBytes(benchmark::State& state)
{
    const STContent& content = Content();
    CFilePacker* archive = CV7REngineOGL::GetInstance()->GetResourcesArchive();
    if (content.models.empty() || !archive)
    {
        state.SkipWithError("no Resources.cvk with models in the run folder");
        return;
    }
    // Summed over all iterations, so it goes to SetBytesProcessed without a further
    // multiplication.
    size_t bytes = 0;
    for (auto _ : state)
    {
        for (const std::string& file : content.files)
        {
            STMemoryFile memory;
            if (archive->ReadMemoryFile("Resources.cvk", file.c_str(), &memory))
            {
                bytes += static_cast<size_t>(memory.size);
                benchmark::DoNotOptimize(memory.data[0]);
                memory.Release();
            }
        }
    }
    // Counts models, not files, to make the item rate comparable with BM_LoadThroughManager.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(content.models.size()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// Both benchmarks need the same unit: the reporter stores times in the unit of the run, and main
// divides one by the other.
BENCHMARK(BM_LoadThroughManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadRawBytes)->Unit(benchmark::kMicrosecond);

// Prints like the console reporter and also remembers one CPU time per benchmark function for the
// ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions, the single runs are reported before their aggregates, so the median
        // overwrites them and is what remains. Mean and deviation are passed over; without
        // repetitions the single run counts.
        for (const Run& run : runs)
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name == "median")
                m_Times[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const char* name) const
    {
        // A benchmark left out by a filter has no entry and gives 0, which keeps main from
        // printing a ratio.
        const auto it = m_Times.find(name);
        return it == m_Times.end() ? 0.0 : it->second;
    }

  private:
    std::map<std::string, double> m_Times;
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before anything opens "Resources.cvk", which is looked for relative to the working
    // folder.
    std::filesystem::current_path(MRVN_RUN_DIR);
    UseNullModelBackends();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The names must match the registered functions exactly, as they are the keys of the
    // reporter's map.
    const double load = reporter.Time("BM_LoadThroughManager");
    const double raw = reporter.Time("BM_ReadRawBytes");
    // A ratio of 3 means that loading takes three times the CPU time of the raw read. The check
    // also prevents a division by zero.
    if (load > 0 && raw > 0)
        printf("models: %zu (%zu files); load through the manager / raw read of the same bytes: "
               "%.2f\n",
               Content().models.size(), Content().files.size(), load / raw);
    // Runs after the ratio is printed, since Content() may still ask the device for its archive.
    // The device goes last, after the managers that load through it.
    CModelManager::DestroyInstance();
    CGPUMeshManager::DestroyInstance();
    CV7REngineOGL::DestroyInstance();
    return 0;
}
