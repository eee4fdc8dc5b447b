// Speed of the 4 x 4 product: our scalar and four-wide forms beside the same product in glm.
// glm's matrices are column-major with column vectors; our row-vector A * B is the same
// sixteen floats as glm's B * A, so the glm side multiplies in that order.
#include "shared/maths/CPUInfo.h"
#include "shared/maths/Matrix4x4.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace
{
constexpr int kCount = 256;

struct Inputs
{
    CMatrix4x4 a[kCount], b[kCount];
    glm::mat4 ga[kCount], gb[kCount];

    Inputs()
    {
        std::mt19937 gen(99);
        std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
        for (int n = 0; n < kCount; ++n)
        {
            for (int i = 0; i < 16; ++i)
            {
                a[n].m[i] = dist(gen);
                b[n].m[i] = dist(gen);
                ga[n][i / 4][i % 4] = a[n].m[i];
                gb[n][i / 4][i % 4] = b[n].m[i];
            }
        }
    }
};

const Inputs& GetInputs()
{
    static const Inputs inputs;
    return inputs;
}

std::map<std::string, double>& Rates()
{
    static std::map<std::string, double> rates;
    return rates;
}

void Ours(benchmark::State& state, bool sse)
{
    const Inputs& in = GetInputs();
    const bool saved = CCPUInfo::GetInstance().m_bSSE;
    CCPUInfo::GetInstance().m_bSSE = sse;
    CMatrix4x4 r;
    int n = 0;
    for (auto _ : state)
    {
        r = in.a[n] * in.b[n];
        benchmark::DoNotOptimize(r);
        n = (n + 1) % kCount;
    }
    CCPUInfo::GetInstance().m_bSSE = saved;
    state.SetItemsProcessed(state.iterations());
}

void BM_ProductScalar(benchmark::State& state)
{
    Ours(state, false);
}
void BM_ProductSSE(benchmark::State& state)
{
    Ours(state, true);
}
void BM_ProductGlm(benchmark::State& state)
{
    const Inputs& in = GetInputs();
    glm::mat4 r;
    int n = 0;
    for (auto _ : state)
    {
        r = in.gb[n] * in.ga[n];
        benchmark::DoNotOptimize(r);
        n = (n + 1) % kCount;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ProductScalar);
BENCHMARK(BM_ProductSSE);
BENCHMARK(BM_ProductGlm);

// Collects the CPU time per product of each benchmark (the median when it is repeated) so the
// ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate)
            {
                if (run.aggregate_name == "median")
                {
                    Rates()[name] = run.GetAdjustedCPUTime();
                    m_HaveMedian[name] = true;
                }
            }
            else if (!m_HaveMedian[name])
            {
                Rates()[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    std::map<std::string, bool> m_HaveMedian;
};
} // namespace

// The scalar and the four-wide product of many random pairs, and glm's: the largest difference
// of any element. The speed ratios mean nothing unless all three compute the same product.
struct STAgreement
{
    float scalarSSE = 0.0f;
    float ourGlm = 0.0f;
};

STAgreement CompareProducts()
{
    std::mt19937 gen(2024);
    std::uniform_real_distribution<float> dist(-10.0f, 10.0f);
    CCPUInfo& cpu = CCPUInfo::GetInstance();
    const bool saved = cpu.m_bSSE;
    STAgreement worst;
    for (int n = 0; n < 10000; ++n)
    {
        CMatrix4x4 a, b;
        glm::mat4 ga, gb;
        for (int i = 0; i < 16; ++i)
        {
            a.m[i] = dist(gen);
            b.m[i] = dist(gen);
            ga[i / 4][i % 4] = a.m[i];
            gb[i / 4][i % 4] = b.m[i];
        }
        cpu.m_bSSE = false;
        const CMatrix4x4 scalar = a * b;
        cpu.m_bSSE = true;
        const CMatrix4x4 sse = a * b;
        const glm::mat4 g = gb * ga;
        for (int i = 0; i < 16; ++i)
        {
            worst.scalarSSE = std::fmax(worst.scalarSSE, std::fabs(scalar.m[i] - sse.m[i]));
            // Should glm sum in another order, rounding differs by a few steps of the terms'
            // size, so compare relative to that.
            const int row = i / 4, column = i % 4;
            float scale = 0.0f;
            for (int k = 0; k < 4; ++k)
                scale += std::fabs(a.m[4 * row + k] * b.m[4 * k + column]);
            scale = std::fmax(scale, 1e-30f);
            worst.ourGlm =
                std::fmax(worst.ourGlm, std::fabs(scalar.m[i] - g[i / 4][i % 4]) / scale);
        }
    }
    cpu.m_bSSE = saved;
    return worst;
}

int main(int argc, char** argv)
{
    const STAgreement agreement = CompareProducts();
    std::printf("largest difference on random matrices: scalar/SSE %g, ours/glm %g (relative)\n",
                static_cast<double>(agreement.scalarSSE), static_cast<double>(agreement.ourGlm));
    if (!(agreement.scalarSSE <= 1e-6f) || !(agreement.ourGlm <= 1e-6f))
    {
        std::fprintf(stderr, "the products disagree by more than 1e-6\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& r = Rates();
    const auto get = [&](const char* name)
    {
        const auto it = r.find(name);
        return it == r.end() ? 0.0 : it->second;
    };
    const double scalar = get("BM_ProductScalar"), sse = get("BM_ProductSSE"),
                 glmTime = get("BM_ProductGlm");
    if (scalar > 0 && sse > 0 && glmTime > 0)
    {
        std::printf(
            "ratios (CPU time per product): scalar/SSE %.2f, scalar/glm %.2f, SSE/glm %.2f\n",
            scalar / sse, scalar / glmTime, sse / glmTime);
    }
    return 0;
}
