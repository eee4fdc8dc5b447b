// The engine library as the game sees it: loaded by name, two exports, nothing else shared.
#include "V7R/IRenderDevice.h"
#include "platform/Platform.h"
#include "shared/Timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace
{

const std::string LIBRARY = std::string(MRVN_RUN_DIR) + "/libV7REngine.so";

struct STExports
{
    PFN_CreateRenderDevice create = nullptr;
    PFN_ReleaseRenderDevice release = nullptr;
};

STExports Load()
{
    void* library = Sys_LoadLibrary(LIBRARY.c_str());
    EXPECT_NE(library, nullptr) << Sys_GetLibraryError();
    STExports exports;
    exports.create = reinterpret_cast<PFN_CreateRenderDevice>(
        Sys_GetLibrarySymbol(library, "CreateRenderDevice"));
    exports.release = reinterpret_cast<PFN_ReleaseRenderDevice>(
        Sys_GetLibrarySymbol(library, "ReleaseRenderDevice"));
    return exports;
}

std::set<std::string> Symbols(const char* options)
{
    std::set<std::string> names;
    const std::string command = std::string("nm -D ") + options + " '" + LIBRARY + "'";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    char line[1024];
    while (pipe != nullptr && std::fgets(line, sizeof(line), pipe) != nullptr)
    {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        {
            text.pop_back();
        }
        names.insert(text.substr(text.find_last_of(' ') + 1));
    }
    if (pipe != nullptr)
    {
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    return names;
}

// A game clock that moves only when told to.
class CStepClock : public ITimerClock
{
  public:
    bool QueryFrequency(int64_t* frequency) override
    {
        *frequency = 1000000000;
        return true;
    }
    int64_t ReadCounter() override { return m_iNow; }
    void Sleep(double seconds) override { m_iNow += static_cast<int64_t>(seconds * 1e9); }

    int64_t m_iNow = 1000;
};

TEST(EngineLibrary, ExportsCreateAndReleaseOnly)
{
    std::set<std::string> defined = Symbols("--defined-only");
    // The linker's own section markers are not exports, nor are what the sanitizer build adds
    // (the fuzzer's coverage sections, the function check's type names of function types).
    for (const char* marker :
         {"__bss_start", "_edata", "_end", "__start___sancov_cntrs", "__stop___sancov_cntrs",
          "__start___sancov_pcs", "__stop___sancov_pcs", "_ZTIFvvE", "_ZTSFvvE"})
    {
        defined.erase(marker);
    }
    EXPECT_EQ(defined, (std::set<std::string>{"CreateRenderDevice", "ReleaseRenderDevice"}));

    // Nor does it take any of the shared library's classes from the program that loads it.
    for (const std::string& name : Symbols("--undefined-only"))
    {
        for (const char* own : {"CTimer", "CKvo", "CFilePacker", "CCPUInfo", "CMatrix4x4",
                                "CVector3D", "CThread", "CEngineLog", "Sys_"})
        {
            EXPECT_EQ(name.find(own), std::string::npos) << name;
        }
    }
}

TEST(EngineLibrary, CreateAndReleaseResults)
{
    const STExports exports = Load();
    ASSERT_NE(exports.create, nullptr);
    ASSERT_NE(exports.release, nullptr);

    // A filled pointer is left alone.
    IRenderDevice* filled = reinterpret_cast<IRenderDevice*>(0x1);
    EXPECT_EQ(exports.create(nullptr, &filled), 2);
    EXPECT_EQ(filled, reinterpret_cast<IRenderDevice*>(0x1));

    IRenderDevice* first = nullptr;
    IRenderDevice* second = nullptr;
    EXPECT_EQ(exports.create(nullptr, &first), 0);
    EXPECT_EQ(exports.create(nullptr, &second), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->m_nFirstActiveMouse, -1);
    EXPECT_EQ(first->m_nSecondActiveMouse, -1);

    IRenderDevice* none = nullptr;
    EXPECT_EQ(exports.release(&none), 2);
    EXPECT_EQ(exports.release(&first), 0);
    EXPECT_NE(first, nullptr); // not cleared: the caller must drop it

    // Released, the next creation makes a fresh device.
    IRenderDevice* again = nullptr;
    EXPECT_EQ(exports.create(nullptr, &again), 0);
    EXPECT_FALSE(again->IsInputBlocked());
    EXPECT_EQ(exports.release(&again), 0);
}

TEST(EngineLibrary, TheEngineKeepsItsOwnClock)
{
    const STExports exports = Load();
    ASSERT_NE(exports.create, nullptr);

    // The program's clock runs in 1 ms frames.
    CStepClock clock;
    CTimer& timer = CTimer::GetInstance();
    timer.Reset(&clock);
    clock.m_iNow += 1000000;
    timer.Update();
    ASSERT_FLOAT_EQ(timer.GetDelta(), 0.001f);

    // The engine's clock has not run at all (only its effects thread advances it), so each
    // frame counts one whole second of its initial frame time against the block.
    IRenderDevice* device = nullptr;
    ASSERT_EQ(exports.create(nullptr, &device), 0);
    device->BlockInput(2.5f);
    for (int frame = 0; frame < 2; ++frame)
    {
        device->BeginScene(true, true, true);
        device->EndScene();
        clock.m_iNow += 1000000;
        timer.Update();
    }
    EXPECT_TRUE(device->IsInputBlocked());
    device->BeginScene(true, true, true);
    device->EndScene();
    EXPECT_FALSE(device->IsInputBlocked());
    EXPECT_FLOAT_EQ(timer.GetDelta(), 0.001f);
    exports.release(&device);
    timer.Reset();
}

} // namespace
