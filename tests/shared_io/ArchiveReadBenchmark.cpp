// Reading a whole archive of about 100 MB entry by entry through CFilePacker (a lookup, a check
// that the archive's name still names the file it holds open, a read, and a fresh buffer per
// entry) against reading the same bytes with plain fread from one open file. Prints the ratio
// of the two at the end.
#include "shared/CvkWriter.h"
#include "shared/FilePacker.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Builds one archive on disk, then times two ways of getting through its entry data. main creates
// the fixture first, so writing the archive falls outside both timings, and each benchmark asks
// Fixture() for the same instance. Every timed iteration is one full pass over the 400 entries.
// CRatioReporter collects the times as the library reports them, and main reads them back under
// the benchmark function names.
constexpr int kEntries = 400;
constexpr int kEntrySize = 256 * 1024; // 400 x 256 KiB = 100 MiB

struct STArchiveFixture
{
    std::string path;
    std::vector<std::string> names;
    long dataStart = 0;

    STArchiveFixture()
    {
        std::random_device random;
        const fs::path folder =
            fs::temp_directory_path() / ("mrvn_bench_" + std::to_string(random()));
        fs::create_directories(folder);
        path = (folder / "bench.cvk").string();
        CCvkWriter writer;
        std::vector<char> data(kEntrySize);
        std::string error;
        for (int i = 0; i < kEntries; ++i)
        {
            // Sets one byte in every 4096, which is 64 per entry, and leaves the rest zero. Since
            // j is a multiple of 256, the byte stored is just the low byte of i: 3 throughout
            // entry 3.
            for (int j = 0; j < kEntrySize; j += 4096)
            {
                data[j] = static_cast<char>(i + j);
            }
            names.push_back("data/entry" + std::to_string(i) + ".bin");
            writer.AddEntry(names.back(), data.data(), data.size(), &error);
        }
        if (!writer.Write(path, &error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        // Where the plain read begins: 4 + 400 x 1032 = 412804 bytes into the archive, past the
        // index.
        dataStart = 4 + static_cast<long>(kEntries) * 1032;
    }
    // Removes the whole random folder, not just the archive in it.
    ~STArchiveFixture() { fs::remove_all(fs::path(path).parent_path()); }
};

STArchiveFixture& Fixture()
{
    // Built on the first call and destroyed at normal program exit, which is when the folder goes
    // away.
    static STArchiveFixture fixture;
    return fixture;
}

void BM_FilePackerReadAll(benchmark::State& state)
{
    STArchiveFixture& fixture = Fixture();
    CFilePacker packer;
    if (!packer.Open(fixture.path.c_str()))
    {
        state.SkipWithError("cannot open the archive");
        // A range-for benchmark loop must not be entered after SkipWithError, so the early return
        // is required.
        return;
    }
    for (auto _ : state)
    {
        for (const std::string& name : fixture.names)
        {
            char* data = nullptr;
            int size = 0;
            if (!packer.ReadFile(fixture.path.c_str(), name.c_str(), &data, &size))
            {
                state.SkipWithError("read failed");
                return;
            }
            benchmark::DoNotOptimize(data[size - 1]);
            // ReadFile hands over a malloc-style buffer that the caller must free. Without this
            // each pass would leak 100 MiB.
            std::free(data);
        }
    }
    // The int64_t cast keeps the product out of int, which would overflow from 21 passes on (21 x
    // 104857600 is above 2^31).
    state.SetBytesProcessed(state.iterations() * int64_t(kEntries) * kEntrySize);
}

void BM_PlainFreadAll(benchmark::State& state)
{
    STArchiveFixture& fixture = Fixture();
    std::vector<char> buffer(kEntrySize);
    for (auto _ : state)
    {
        // Opening and seeking are part of each timed pass here, while the packer is opened once
        // before its loop.
        FILE* file = std::fopen(fixture.path.c_str(), "rb");
        std::fseek(file, fixture.dataStart, SEEK_SET);
        for (int i = 0; i < kEntries; ++i)
        {
            if (std::fread(buffer.data(), 1, kEntrySize, file) != size_t(kEntrySize))
            {
                state.SkipWithError("read failed");
                break;
            }
            benchmark::DoNotOptimize(buffer[kEntrySize - 1]);
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kEntries) * kEntrySize);
}

// Both benchmarks need the same time unit, because the reporter stores times already scaled to it
// and main divides one by the other.
BENCHMARK(BM_FilePackerReadAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFreadAll)->Unit(benchmark::kMillisecond);

// Keeps the real time per iteration of each benchmark so that main can print the ratio.
class CRatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The median when the runs are repeated, else the one run.
        for (const Run& run : runs)
        {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                  : m_Times.count(name + "/median") == 0)
            {
                m_Times[name] = run.GetAdjustedRealTime();
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                // This second key marks that a median has been stored, so a later single run
                // cannot replace it.
                m_Times[name + "/median"] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Fixture();
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The key must match the function name exactly. A benchmark that was filtered out yields 0
    // here, and then no ratio is printed.
    const double packer = reporter.m_Times["BM_FilePackerReadAll"];
    const double plain = reporter.m_Times["BM_PlainFreadAll"];
    if (packer > 0 && plain > 0)
    {
        std::printf("CFilePacker / plain fread over %d MiB: %.3f\n",
                    kEntries * kEntrySize / (1024 * 1024), packer / plain);
    }
    benchmark::Shutdown();
    return 0;
}
