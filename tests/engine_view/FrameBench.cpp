// The cost of the device's frame itself: an empty BeginScene/EndScene against a bare clear and
// swap of the same window, and a frame of the shadow test scene (a cube over a floor) with
// shadows on (level 1) and off, in one run, with the ratios of their wall times at the end.
// Needs a display (build.sh bench runs it under the virtual one).
#include "TestBoxModel.h"
#include "device/V7REngineOGL.h"
#include "platform/Platform.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

CV7REngineOGL* g_pDevice = nullptr;
CShadowTestScene* g_pScene = nullptr;
std::map<std::string, double> g_RealTime; // nanoseconds per frame, by benchmark

void BM_EmptyFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        g_pDevice->BeginScene(true, true, true);
        g_pDevice->EndScene();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ClearAndSwap(benchmark::State& state)
{
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Sys_SwapWindow(g_pDevice->GetWindow());
    }
    state.SetItemsProcessed(state.iterations());
}

void SceneFrames(benchmark::State& state, int shadowLevel)
{
    g_pDevice->SetShadowQuality(shadowLevel);
    for (auto _ : state)
    {
        g_pDevice->BeginScene(true, true, true);
        g_pScene->Draw();
        g_pDevice->EndScene();
    }
    g_pDevice->SetShadowQuality(0);
    state.SetItemsProcessed(state.iterations());
}

void BM_SceneFrameShadowsOn(benchmark::State& state)
{
    SceneFrames(state, 1);
}

void BM_SceneFrameShadowsOff(benchmark::State& state)
{
    SceneFrames(state, 0);
}

BENCHMARK(BM_EmptyFrame)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ClearAndSwap)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_SceneFrameShadowsOn)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SceneFrameShadowsOff)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Keeps the wall time per frame of each benchmark (the median when it is repeated).
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type != Run::RT_Aggregate && !m_HaveMedian[name]))
            {
                g_RealTime[name] = run.GetAdjustedRealTime();
                m_HaveMedian[name] = m_HaveMedian[name] || median;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    std::map<std::string, bool> m_HaveMedian;
};

} // namespace

int main(int argc, char** argv)
{
    // The repetitions of the two run interleaved, so that a change of machine load between
    // them weighs on both alike; a flag on the command line still has the last word.
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // The device reads its shaders from the run folder.
    std::filesystem::current_path(MRVN_RUN_DIR);
    g_pDevice = CV7REngineOGL::GetInstance();
    if (g_pDevice->Init(16, nullptr) != 0)
    {
        std::fprintf(stderr, "bench_frame: the device could not start on this display\n");
        return 1;
    }
    IFreeCamera* camera = g_pDevice->CreateCamera(0);
    g_pDevice->SetShadowQuality(0);
    g_pScene = new CShadowTestScene;
    g_pScene->SetUp(g_pDevice, camera);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double frame = g_RealTime["BM_EmptyFrame"];
    const double bare = g_RealTime["BM_ClearAndSwap"];
    if (frame > 0.0 && bare > 0.0)
        std::printf("empty frame / clear and swap (wall time per frame): %.2f\n", frame / bare);
    const double shadowsOn = g_RealTime["BM_SceneFrameShadowsOn"];
    const double shadowsOff = g_RealTime["BM_SceneFrameShadowsOff"];
    if (shadowsOn > 0.0 && shadowsOff > 0.0)
        std::printf("scene frame with shadows / without (wall time per frame): %.2f\n",
                    shadowsOn / shadowsOff);
    g_pScene->TearDown();
    delete g_pScene;
    CV7REngineOGL::DestroyInstance();
    return 0;
}
