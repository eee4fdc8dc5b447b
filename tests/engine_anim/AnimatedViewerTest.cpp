// The model viewer on the virtual display posing the built test character: two times of its
// "wave" differ where the right arm moves, and nowhere near its left side. The images stay in
// tests/artefacts for a person to look at.
#include "PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{

struct STImage
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

// Renders the test character at a time of an animation; fails the test when the viewer does.
STImage Render(const std::string& animation, float time, const std::string& file)
{
    const std::filesystem::path artefacts = std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(artefacts);
    const std::string png = (artefacts / file).string();
    std::filesystem::remove(png);
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("mrvn-anim-viewer-" + std::to_string(getpid()));
    // Mesa and dbus leak at exit; that is not the viewer's to answer for.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 timeout -k 10 120 '") +
                                MRVN_VIEWER + "' models/testman/testman.cds --run-dir '" +
                                MRVN_RUN_DIR + "' --size 320x240 --anim " + animation + " --time " +
                                std::to_string(time) + " --png '" + png + "' >'" + log.string() +
                                "' 2>&1";
    const int raw = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(log);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << text.str();

    STImage image;
    std::string why;
    EXPECT_TRUE(ReadPNG(png, &image.width, &image.height, &image.rgb, &why)) << why;
    return image;
}

// Pixels whose colour moved by more than a little, in the columns [x0, x1).
int Changed(const STImage& a, const STImage& b, int x0, int x1)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const size_t at = (size_t(y) * size_t(a.width) + size_t(x)) * 3;
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c])) > 24)
                {
                    ++count;
                    break;
                }
        }
    return count;
}

TEST(AnimatedViewer, TwoTimesOfAWaveDifferWhereTheArmMoves)
{
    const STImage down = Render("wave", 0.0f, "testman_wave_0.png");
    const STImage up = Render("wave", 0.75f, "testman_wave_075.png");
    ASSERT_EQ(down.width, 320);
    ASSERT_EQ(up.width, 320);
    ASSERT_EQ(down.rgb.size(), up.rgb.size());
    // The figure faces away from the viewer's camera, its right arm on the right of the image.
    const int rightSide = Changed(down, up, down.width * 6 / 10, down.width);
    const int leftSide = Changed(down, up, 0, down.width * 4 / 10);
    EXPECT_GT(rightSide, 300) << "changed on the left: " << leftSide;
    EXPECT_LT(leftSide, 20) << "changed on the right: " << rightSide;
}

TEST(AnimatedViewer, AnUnknownAnimationIsReportedAndFails)
{
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 timeout -k 10 120 '") +
                                MRVN_VIEWER + "' models/testman/testman.cds --run-dir '" +
                                MRVN_RUN_DIR +
                                "' --size 64x64 --anim nosuchthing --png /dev/null >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1);
}

} // namespace
