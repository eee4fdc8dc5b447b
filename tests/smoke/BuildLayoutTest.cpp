// The run folder holds the program and the engine library side by side.
#include <gtest/gtest.h>
#include <filesystem>

TEST(BuildLayout, ProgramAndEngineShareTheRunFolder)
{
    const std::filesystem::path run = MRVN_RUN_DIR;
    EXPECT_TRUE(std::filesystem::exists(run / "MRVN"));
    EXPECT_TRUE(std::filesystem::exists(run / "libV7REngine.so"));
}
