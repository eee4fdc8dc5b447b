// The model viewer on the virtual display drawing built props: a desk, a wall piece, a chair, a
// soda machine, a door on its hinge, an exterior window and an exterior wall. Each picture must
// show the prop in several colours over the clear colour, not one flat patch; the pictures stay in
// tests/artefacts for a person to look at.
#include "PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

int RunViewer(const std::string& arguments)
{
    // Mesa and dbus leak at exit; that is not the viewer's to answer for.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 timeout -k 10 120 '") +
                                MRVN_VIEWER + "' " + arguments + " >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(PropViewer, PropsDrawInSeveralColours)
{
    struct Case
    {
        const char* model;
        int yaw; // a side the viewer's light falls on
    };
    const Case cases[] = {{"desk1", 30},         {"wallx2_1", 30}, {"chair1", 215},
                          {"sodamachine1", 150}, {"door", 30},     {"exteriorwindow", 200},
                          {"exteriorwall", 200}};
    const std::filesystem::path artefacts = std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(artefacts);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.model);
        const std::string png = (artefacts / ("prop_" + std::string(c.model) + ".png")).string();
        std::filesystem::remove(png);
        const std::string model = std::string("models/") + c.model + "/" + c.model + ".cds";
        ASSERT_EQ(RunViewer(model + " --run-dir '" + MRVN_RUN_DIR + "' --size 320x240 --frames 2 " +
                            "--pitch 25 --yaw " + std::to_string(c.yaw) + " --png '" + png + "'"),
                  0);
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
        std::string why;
        ASSERT_TRUE(ReadPNG(png, &width, &height, &rgb, &why)) << why;
        const unsigned char* clear = rgb.data();
        std::set<int> colours;
        size_t covered = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        {
            if (rgb[i] == clear[0] && rgb[i + 1] == clear[1] && rgb[i + 2] == clear[2])
                continue;
            ++covered;
            // Coarse colours, so that shading steps of one colour count once.
            colours.insert((rgb[i] / 32) << 10 | (rgb[i + 1] / 32) << 5 | rgb[i + 2] / 32);
        }
        // The prop fills a good part of the frame and shows at least three distinct colours.
        EXPECT_GT(covered, rgb.size() / 3 / 10);
        EXPECT_GE(colours.size(), 3u);
    }
}

} // namespace
