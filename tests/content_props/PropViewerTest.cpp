// The model viewer on the virtual display drawing built props: a desk, a wall piece, a chair, a
// soda machine, a door on its hinge, an exterior window and an exterior wall. Each picture must
// show the prop in several colours over the clear colour, not one flat patch; the pictures stay in
// tests/artefacts for a person to look at. The animated props are drawn at two times of an
// action each, and the two pictures must differ where their parts moved.
#include "PngFile.h"

#include <gtest/gtest.h>

#include <cstdio>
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

struct STPicture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Covered pixels (not the clear colour of the first pixel) and coarse colours of a picture.
void Measure(const STPicture& picture, size_t* covered, size_t* colourCount)
{
    const unsigned char* clear = picture.rgb.data();
    std::set<int> colours;
    *covered = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
    {
        if (picture.rgb[i] == clear[0] && picture.rgb[i + 1] == clear[1] &&
            picture.rgb[i + 2] == clear[2])
            continue;
        ++*covered;
        // Coarse colours, so that shading steps of one colour count once.
        colours.insert((picture.rgb[i] / 32) << 10 | (picture.rgb[i + 1] / 32) << 5 |
                       picture.rgb[i + 2] / 32);
    }
    *colourCount = colours.size();
}

TEST(PropViewer, AnimatedPropsMoveBetweenTwoTimesOfAnAction)
{
    struct Case
    {
        const char* model;
        const char* action;
        float first, second; // seconds
        int yaw, pitch;
    };
    const Case cases[] = {
        {"server", "relax", 0.0f, 0.4f, 200, 10},    // the reels' spokes and the fan turn
        {"roofaac", "relax", 0.0f, 0.2f, 30, 45},    // the fan on top turns
        {"cupboard", "opening", 0.1f, 0.6f, 25, 20}, // its doors, on -z, swing open
        {"van", "open", 0.0f, 0.66f, 35, 20},        // its rear doors, on -z, swing open
        {"helicopter", "fly", 0.0f, 0.05f, 120, 25}, // its rotor turns an eighth
        {"explodingfloor1", "destroy", 0.0f, 40.0f / 30.0f, 30, 40}, // the slabs hang down
    };
    const std::filesystem::path artefacts = std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(artefacts);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.model) + " " + c.action);
        STPicture pictures[2];
        for (int i = 0; i < 2; ++i)
        {
            const float time = i ? c.second : c.first;
            char stamp[16];
            snprintf(stamp, sizeof stamp, "%03d", static_cast<int>(time * 100 + 0.5f));
            const std::string png = (artefacts / ("prop_" + std::string(c.model) + "_" + c.action +
                                                  "_" + stamp + ".png"))
                                        .string();
            std::filesystem::remove(png);
            const std::string model = std::string("models/") + c.model + "/" + c.model + ".cds";
            ASSERT_EQ(RunViewer(model + " --run-dir '" + MRVN_RUN_DIR +
                                "' --size 480x360 --frames 2 --pitch " + std::to_string(c.pitch) +
                                " --yaw " + std::to_string(c.yaw) + " --anim " + c.action +
                                " --time " + std::to_string(time) + " --png '" + png + "'"),
                      0);
            std::string why;
            ASSERT_TRUE(
                ReadPNG(png, &pictures[i].width, &pictures[i].height, &pictures[i].rgb, &why))
                << why;
            size_t covered = 0, colours = 0;
            Measure(pictures[i], &covered, &colours);
            EXPECT_GT(covered, pictures[i].rgb.size() / 3 / 20);
            EXPECT_GE(colours, 3u);
        }
        ASSERT_EQ(pictures[0].rgb.size(), pictures[1].rgb.size());
        size_t changed = 0;
        for (size_t i = 0; i + 2 < pictures[0].rgb.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(pictures[0].rgb[i + k]) - int(pictures[1].rgb[i + k])) > 24)
                {
                    ++changed;
                    break;
                }
        EXPECT_GT(changed, 150u);
    }
}

TEST(PropViewer, PropsDrawInSeveralColours)
{
    struct Case
    {
        const char* model;
        int yaw;            // a side the viewer's light falls on
        const char* meshes; // those the game shows, or null for all
    };
    const Case cases[] = {{"desk1", 30, "desk1"},           {"desk1", 30, "desk1_broken"},
                          {"wallx2_1", 30, nullptr},        {"chair1", 215, nullptr},
                          {"sodamachine1", 150, nullptr},   {"door", 30, nullptr},
                          {"exteriorwindow", 200, nullptr}, {"exteriorwall", 200, nullptr}};
    const std::filesystem::path artefacts = std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(artefacts);
    for (const Case& c : cases)
    {
        const std::string name = c.meshes ? c.meshes : c.model;
        SCOPED_TRACE(name);
        const std::string png = (artefacts / ("prop_" + name + ".png")).string();
        std::filesystem::remove(png);
        const std::string model = std::string("models/") + c.model + "/" + c.model + ".cds";
        ASSERT_EQ(RunViewer(model + " --run-dir '" + MRVN_RUN_DIR + "' --size 320x240 --frames 2 " +
                            "--pitch 25 --yaw " + std::to_string(c.yaw) +
                            (c.meshes ? std::string(" --meshes ") + c.meshes : std::string()) +
                            " --png '" + png + "'"),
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
        // The prop fills a good part of the frame (a wreck's pieces less) and shows at least
        // three distinct colours.
        EXPECT_GT(covered, rgb.size() / 3 / (name.find("_broken") != std::string::npos ? 20 : 10));
        EXPECT_GE(colours.size(), 3u);
    }
}

} // namespace
