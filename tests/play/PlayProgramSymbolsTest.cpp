// The script player stays out of the game program: nothing of the play scripts, their driver
// or the virtual pad is among MRVN's symbols (nm reads them).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

TEST(PlayRun, TheGameProgramHoldsNothingOfTheScriptPlayer)
{
    const std::string command = std::string(MRVN_NM) + " -C " MRVN_RUN_DIR "/MRVN";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string symbols;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        symbols.append(buffer.data(), n);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_NE(symbols.find("RunGame"), std::string::npos) << "nm read the program";
    for (const char* name :
         {"PlayScript", "CPlayScheduler", "CPlayDriver", "VirtualPad", "IPlayBackend"})
        EXPECT_EQ(symbols.find(name), std::string::npos) << name;
}
