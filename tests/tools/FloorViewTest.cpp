// The built floors drawn by the model viewer under the virtual display: each storey from its
// surveillance camera, the roof from above. The pictures stay in tests/artefacts for a person
// to look at; none may be one flat colour.
#include "PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{

struct STView
{
    int floor;
    const char* eye;
    const char* target;
};

// The surveillance cameras of floors 0 to 6 (position, look-at target), and the roof from above.
const STView VIEWS[] = {
    {0, "-55,100,-55", "0,10,24"},         {1, "-90,100,-44", "-156,10,75"},
    {2, "-142,100,320", "-100,0,200"},     {3, "-232,100,-88", "-117,-40,-221"},
    {4, "-100,100,-300", "-182,-40,-100"}, {5, "-40,100,-40", "-140,-10,131"},
    {6, "-140,100,247", "-174,10,284"},    {7, "0,760,0", "0,0,0"},
};

int RunViewer(const std::string& arguments, std::string* out)
{
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("mrvn-floorview-" + std::to_string(getpid()));
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 timeout -k 10 240 '") +
                                MRVN_VIEWER + "' " + arguments + " >'" + log.string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    *out = text.str();
    std::filesystem::remove(log);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(FloorViews, EveryFloorDrawsFromItsCamera)
{
    const std::string runDir = MRVN_RUN_DIR;
    if (!std::filesystem::exists(runDir + "/models/floor/floor.cds"))
        GTEST_SKIP() << "the prop models are not in the run folder";
    const std::filesystem::path artefacts = std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(artefacts);
    for (const STView& v : VIEWS)
    {
        const std::string name = "floor" + std::to_string(v.floor);
        const std::string png = (artefacts / (name + ".png")).string();
        std::filesystem::remove(png);
        std::string out;
        const int status = RunViewer("--floor scenarios/" + name + ".ssd --run-dir '" + runDir +
                                         "' --eye " + v.eye + " --target " + v.target +
                                         " --size 640x480 --frames 2 --png '" + png + "'",
                                     &out);
        ASSERT_EQ(status, 0) << out;
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        std::string why;
        ASSERT_TRUE(ReadPNG(png, &width, &height, &rgb, &why)) << why;
        // Many colours: walls, floors and furniture, not one flat fill.
        std::set<int> colours;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 97)
            colours.insert(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        EXPECT_GT(colours.size(), 8u) << name << "\n" << out;
    }
}

} // namespace
