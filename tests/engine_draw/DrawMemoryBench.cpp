// Resident memory of a started device (its own window, the built content), and what the batch
// renderer's room would cost if every batch's arrays were allocated, with their normals zeroed,
// when the batches are made. Also the cost of a frame's immediate drawing. Run by
// ./build.sh bench under the virtual display.
#include "batch/BatchRenderer.h"
#include "batch/VertexCache.h"
#include "device/V7REngineOGL.h"
#include "frame/FramePasses.h"
#include "shared/maths/Vector3D.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
double ResidentMegabytes()
{
    long pages = 0, resident = 0;
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return 0.0;
    if (std::fscanf(file, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(file);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

CV7REngineOGL* StartedDevice(double* before, double* after)
{
    static CV7REngineOGL* s_pDevice = nullptr;
    static double s_Before = 0.0, s_After = 0.0;
    if (s_pDevice == nullptr)
    {
        std::filesystem::current_path(MRVN_RUN_DIR);
        s_Before = ResidentMegabytes();
        s_pDevice = CV7REngineOGL::GetInstance();
        if (s_pDevice->Init(16, nullptr) != 0)
            return nullptr;
        s_After = ResidentMegabytes();
    }
    *before = s_Before;
    *after = s_After;
    return s_pDevice;
}

void BM_StartedDeviceResident(benchmark::State& state)
{
    double before = 0.0, after = 0.0;
    if (StartedDevice(&before, &after) == nullptr)
    {
        state.SkipWithError("the device did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ResidentMegabytes());
    state.counters["resident_before_MB"] = before;
    state.counters["resident_started_MB"] = after;
}
BENCHMARK(BM_StartedDeviceResident)->Iterations(1);

// The design's up-front room: 90 geometry batches of 200000 vertices (indices, positions,
// normals zeroed, texture coordinates), 30 screen batches and 30 colour batches of 2000.
void BM_UpFrontBatchRoomResident(benchmark::State& state)
{
    double before = 0.0, after = 0.0;
    if (StartedDevice(&before, &after) == nullptr)
    {
        state.SkipWithError("the device did not start");
        return;
    }
    const double start = ResidentMegabytes();
    double grown = 0.0;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<float[]>> room;
        auto batch = [&](size_t n)
        {
            room.emplace_back(new float[4 * n]);   // indices
            room.emplace_back(new float[3 * n]);   // positions
            room.emplace_back(new float[3 * n]()); // normals, zeroed
            room.emplace_back(new float[2 * n]);   // texture coordinates
        };
        for (int i = 0; i < 90; ++i)
            batch(200000);
        for (int i = 0; i < 30; ++i)
            batch(2000);
        for (int i = 0; i < 30; ++i)
            room.emplace_back(new float[3 * 2000]);
        grown = ResidentMegabytes() - start;
        benchmark::DoNotOptimize(room.data());
    }
    state.counters["resident_started_MB"] = after;
    state.counters["up_front_extra_MB"] = grown;
}
BENCHMARK(BM_UpFrontBatchRoomResident)->Iterations(1);

// A frame's worth of debug lines, triangles and coloured vertices, queued and drawn.
void BM_ImmediateFrame(benchmark::State& state)
{
    double before = 0.0, after = 0.0;
    CV7REngineOGL* device = StartedDevice(&before, &after);
    if (device == nullptr)
    {
        state.SkipWithError("the device did not start");
        return;
    }
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const float line[6] = {0, 0, 0, 10, 10, 10};
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
        {
            const CVector3D a(float(i), 0.0f, 0.0f), b(float(i), 100.0f, 0.0f);
            device->AddLine(&a, &b, red);
            device->DrawVertices(line, 2, red);
        }
        CFramePasses::DrawImmediateCaches();
        CBatchRenderer::GetInstance()->FlushAll();
        glFinish(); // a frame's end: the driver drains what it queued
    }
    state.counters["resident_MB"] = ResidentMegabytes();
}
BENCHMARK(BM_ImmediateFrame);
} // namespace
