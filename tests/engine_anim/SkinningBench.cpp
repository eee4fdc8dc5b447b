// Posing the built test character and skinning its vertices on the CPU, frame after frame:
// 1000 frames of its "walk" at 30 frames per second per iteration, each a pose of the skeleton
// through its model object, the palette rebuilt, and every vertex blended from its bones as the
// skinned vertex program does. Prints the time per frame and per vertex at the end. The GPU
// side is a backend that stores nothing; no window is needed.
#include "NullModelBackends.h"

#include "animation/SkeletonInstance.h"
#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "modelobj/ModelObj.h"
#include "models/GPUMeshManager.h"
#include "models/IGPUMeshBackend.h"
#include "models/Model.h"
#include "models/ModelManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{

constexpr int FRAMES = 1000;
const char* const CHARACTER = "models/testman/testman.cds";

int CountVertices(CModel* model)
{
    int count = 0;
    for (int i = 0; i < model->GetMeshCount(); ++i)
        count += static_cast<int>(model->GetMesh(i)->GetVertexCount());
    return count;
}

// Blends each vertex of the mesh from up to three palette matrices, decoding the packed bone
// indices and weights the way the skinned vertex program does.
void SkinMesh(const CMesh* mesh, const float* palette, int bones, float* out)
{
    const float* positions = mesh->GetPositions();
    const float* packedBones = mesh->GetSkinBones();
    const float* packedWeights = mesh->GetSkinWeights();
    if (!packedBones || !packedWeights)
        return;
    for (unsigned int v = 0; v < mesh->GetVertexCount(); ++v)
    {
        const float x = positions[3 * v], y = positions[3 * v + 1], z = positions[3 * v + 2];
        const float ib = packedBones[v];
        const float i0 = std::floor(ib / 65536.0f);
        const float i1 = std::floor((ib - i0 * 65536.0f) / 256.0f);
        const float index[3] = {i0, i1, ib - i0 * 65536.0f - i1 * 256.0f};
        float w = packedWeights[v] * 256.0f;
        const float w0 = std::floor(w);
        w = (w - w0) * 256.0f;
        const float w1 = std::floor(w);
        const float weight[3] = {w0, w1, std::floor((w - w1) * 256.0f)};
        const float total = weight[0] + weight[1] + weight[2];
        float sx = 0, sy = 0, sz = 0;
        for (int k = 0; k < 3 && total > 0; ++k)
        {
            const int b = static_cast<int>(index[k]);
            if (weight[k] == 0 || b >= bones)
                continue;
            const float* m = palette + 16 * b;
            const float f = weight[k] / total;
            sx += (x * m[0] + y * m[4] + z * m[8] + m[12]) * f;
            sy += (x * m[1] + y * m[5] + z * m[9] + m[13]) * f;
            sz += (x * m[2] + y * m[6] + z * m[10] + m[14]) * f;
        }
        out[3 * v] = sx;
        out[3 * v + 1] = sy;
        out[3 * v + 2] = sz;
    }
}

double g_fNanosecondsPerFrame = 0;
int g_nVertices = 0;
int g_nBones = 0;

void BM_PoseAndSkinTestCharacter(benchmark::State& state)
{
    CModelObj character(CHARACTER);
    CModel* model = character.GetModel();
    CSkeletonInstance* skeleton = character.GetSkeleton();
    if (!skeleton || !character.LoadAnimation("walk"))
    {
        state.SkipWithError("no skinned test character with a walk in the run folder");
        return;
    }
    g_nVertices = CountVertices(model);
    g_nBones = skeleton->GetBoneCount();
    std::vector<float> skinned(static_cast<size_t>(g_nVertices) * 3);
    for (auto _ : state)
    {
        for (int frame = 0; frame < FRAMES; ++frame)
        {
            character.SetAnimation("walk", static_cast<float>(frame) / 30.0f);
            float* out = skinned.data();
            for (int i = 0; i < model->GetMeshCount(); ++i)
            {
                const CMesh* mesh = model->GetMesh(i);
                SkinMesh(mesh, skeleton->GetPalette(), g_nBones, out);
                out += 3 * mesh->GetVertexCount();
            }
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(skinned.data());
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
    state.counters["vertices"] = g_nVertices;
    state.counters["bones"] = g_nBones;
}

BENCHMARK(BM_PoseAndSkinTestCharacter)->Unit(benchmark::kMillisecond);

class FrameReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type != Run::RT_Aggregate)
                g_fNanosecondsPerFrame = run.GetAdjustedCPUTime() * 1e6 / FRAMES;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::current_path(MRVN_RUN_DIR);
    UseNullModelBackends();
    benchmark::Initialize(&argc, argv);
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_fNanosecondsPerFrame > 0 && g_nVertices > 0)
        printf("testman (%d bones, %d vertices), pose and skin: %.2f us per frame, %.1f ns per "
               "vertex\n",
               g_nBones, g_nVertices, g_fNanosecondsPerFrame / 1000.0,
               g_fNanosecondsPerFrame / g_nVertices);
    CModelManager::DestroyInstance();
    CGPUMeshManager::DestroyInstance();
    CV7REngineOGL::DestroyInstance();
    return 0;
}
