// The cost of the device's frame itself: an empty BeginScene/EndScene against a bare clear and
// swap of the same window and against the floor any off-screen frame pays (clear a screen-sized
// colour and depth target, copy it to the window with one textured quad, swap), and a frame of
// the shadow test scene (a cube over a floor) with shadows on (level 1) and off, in one run,
// with the ratios of their wall times at the end. Last, empty frames and shadowed scene frames
// with each pass fenced by glFinish print where their time goes.
// Needs a display (build.sh bench runs it under the virtual one).
#include "TestBoxModel.h"
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "platform/Platform.h"
#include "settings/EngineSettings.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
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

// The floor: what a frame drawn off-screen cannot do without. Raw GL on a target of its own,
// with the device's state saved around it so that the device's caches still hold afterwards.
void BM_DesignFloor(benchmark::State& state)
{
    const CEngineSettings* settings = CEngineSettings::GetInstance();
    const int width = settings->m_nWidth, height = settings->m_nHeight;
    GLuint colour = 0, depth = 0, target = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glGenFramebuffersEXT(1, &target);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colour,
                              0);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D, depth, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    GLint program = 0, activeUnit = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glViewport(0, 0, width, height);
    for (auto _ : state)
    {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        glBindTexture(GL_TEXTURE_2D, colour);
        glBegin(GL_QUADS);
        glTexCoord2f(0.0f, 0.0f), glVertex2f(-1.0f, -1.0f);
        glTexCoord2f(1.0f, 0.0f), glVertex2f(1.0f, -1.0f);
        glTexCoord2f(1.0f, 1.0f), glVertex2f(1.0f, 1.0f);
        glTexCoord2f(0.0f, 1.0f), glVertex2f(-1.0f, 1.0f);
        glEnd();
        Sys_SwapWindow(g_pDevice->GetWindow());
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(program));
    glActiveTexture(static_cast<GLenum>(activeUnit));
    glDeleteFramebuffersEXT(1, &target);
    glDeleteTextures(1, &colour);
    glDeleteTextures(1, &depth);
    state.SetItemsProcessed(state.iterations());
}

// Where a frame goes: every pass is fenced with glFinish and its time is charged to the pass
// that started it; the time before the first pass (input, the window clear) and after the
// texts (the swap and the frame's end) get names of their own. One table per kind of frame.
using Clock = std::chrono::steady_clock;
struct STPassTable
{
    std::map<std::string, double> time; // nanoseconds, summed over the frames
    std::vector<std::string> order;
    long frames = 0;
};
std::map<std::string, STPassTable> g_PassTables;
STPassTable* g_pPasses = nullptr;
std::string g_OpenPass;
Clock::time_point g_PassStart;

void ChargeOpenPass()
{
    glFinish();
    const Clock::time_point now = Clock::now();
    if (!g_OpenPass.empty())
    {
        if (g_pPasses->time.find(g_OpenPass) == g_pPasses->time.end())
            g_pPasses->order.push_back(g_OpenPass);
        g_pPasses->time[g_OpenPass] +=
            std::chrono::duration<double, std::nano>(now - g_PassStart).count();
    }
    g_PassStart = now;
}

void TracePass(const char* pass)
{
    ChargeOpenPass();
    const std::string name = pass;
    g_OpenPass = name == "DrawTexts" ? "DrawTexts + swap" : name;
}

void FramePasses(benchmark::State& state, const char* table, int shadowLevel, bool scene)
{
    g_pPasses = &g_PassTables[table];
    g_pDevice->SetShadowQuality(shadowLevel);
    // Unmeasured frames first: the targets of the level are made and the first static pass
    // is drawn before the table starts.
    for (int i = 0; i < 3; ++i)
    {
        g_pDevice->BeginScene(true, true, true);
        if (scene)
            g_pScene->Draw();
        g_pDevice->EndScene();
    }
    CFramePasses::SetTrace(TracePass);
    for (auto _ : state)
    {
        g_OpenPass.clear();
        ChargeOpenPass();
        g_OpenPass = "frame start (input, window clear)";
        g_pDevice->BeginScene(true, true, true);
        if (scene)
        {
            ChargeOpenPass();
            g_OpenPass = "the scene's own draws";
            g_pScene->Draw();
        }
        g_pDevice->EndScene();
        ChargeOpenPass();
        ++g_pPasses->frames;
    }
    CFramePasses::SetTrace(nullptr);
    g_pDevice->SetShadowQuality(0);
    state.SetItemsProcessed(state.iterations());
}

void BM_EmptyFramePasses(benchmark::State& state)
{
    FramePasses(state, "empty frame", 0, false);
}

void BM_ShadowFramePasses(benchmark::State& state)
{
    FramePasses(state, "scene frame with shadows", 1, true);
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
BENCHMARK(BM_DesignFloor)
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
// Not repeated: the fences change the timing, so these take no part in the ratios.
BENCHMARK(BM_EmptyFramePasses)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowFramePasses)->UseRealTime()->Unit(benchmark::kMicrosecond);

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
    // Faded in, as in play: the frames show the scene as drawn.
    g_pDevice->SetFadePower(1.0f);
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
    const double floor = g_RealTime["BM_DesignFloor"];
    if (frame > 0.0 && floor > 0.0)
        std::printf("empty frame / design floor (wall time per frame): %.2f\n", frame / floor);
    const double shadowsOn = g_RealTime["BM_SceneFrameShadowsOn"];
    const double shadowsOff = g_RealTime["BM_SceneFrameShadowsOff"];
    if (shadowsOn > 0.0 && shadowsOff > 0.0)
        std::printf("scene frame with shadows / without (wall time per frame): %.2f\n",
                    shadowsOn / shadowsOff);
    for (auto& [name, table] : g_PassTables)
    {
        if (table.frames == 0)
            continue;
        std::printf("%s by pass (glFinish after each, microseconds per frame):\n", name.c_str());
        for (const std::string& pass : table.order)
            std::printf("  %-36s %9.1f\n", pass.c_str(),
                        table.time[pass] / 1000.0 / static_cast<double>(table.frames));
    }
    g_pScene->TearDown();
    delete g_pScene;
    CV7REngineOGL::DestroyInstance();
    return 0;
}
