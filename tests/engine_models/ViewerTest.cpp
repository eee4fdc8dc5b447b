// The model viewer on the virtual display: it draws the built test crate, the frame it saves
// shows the model over the clear colour, and the image stays in tests/artefacts for a person
// to look at.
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

// Drives the viewer as a separate process and judges it by its exit status, its printed text and
// the image it saves. RunViewer passes a command to the shell, collects both output streams
// through a temporary file and returns them with the status, so a failed check can show what the
// viewer said. The PNG helpers that decode the saved image are also checked on their own, by
// writing an image and reading it back.
struct STRun
{
    int status = -1;
    std::string out;
};

// The arguments go to the shell as they stand, so callers put quotes round paths. The status is -1
// when the shell itself did not exit normally; a viewer that outlasts the 120 seconds gives the
// nonzero status of timeout.
STRun RunViewer(const std::string& arguments)
{
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("mrvn-viewer-" + std::to_string(getpid()));
    // Mesa and dbus leak at exit; that is not the viewer's to answer for.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 timeout -k 10 120 '") +
                                MRVN_VIEWER + "' " + arguments + " >'" + out.string() + "' 2>&1";
    STRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.out = text.str();
    std::filesystem::remove(out);
    return run;
}

TEST(ModelViewer, DrawsTheTestCrateOverTheClearColour)
{
    const std::filesystem::path artefacts = std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(artefacts);
    const std::string png = (artefacts / "crate.png").string();
    // An image left by an earlier run would otherwise pass for this run's result.
    std::filesystem::remove(png);
    const STRun run = RunViewer("models/crate/crate.cds --run-dir '" + std::string(MRVN_RUN_DIR) +
                                "' --size 320x240 --frames 2 --png '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.out;

    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::string why;
    ASSERT_TRUE(ReadPNG(png, &width, &height, &rgb, &why)) << why;
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    // Rows are packed with three bytes per pixel: (319, 239) starts at (239 * 320 + 319) * 3 =
    // 230397, the last three of 230400 bytes.
    const auto pixel = [&](int x, int y)
    {
        const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> clear = pixel(0, 0);
    EXPECT_EQ(pixel(width - 1, height - 1), clear);
    EXPECT_NE(pixel(width / 2, height / 2), clear) << run.out;
}

TEST(ModelViewer, AMissingModelIsReportedAndFails)
{
    const STRun run = RunViewer("models/none/none.cds --run-dir '" + std::string(MRVN_RUN_DIR) +
                                "' --size 64x64 --png /dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("models/none/none.cds"), std::string::npos) << run.out;
}

TEST(PngFile, WrittenImagesReadBack)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mrvn-png-" + std::to_string(getpid()) + ".png");
    const int width = 300, height = 100;
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    // The second term shifts the pattern every 300 bytes, so it does not simply repeat every 256:
    // byte 300 is 2101 mod 256 = 53.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>(i * 7 + i / 300);
    ASSERT_TRUE(WritePNG(path.string(), width, height, rgb));
    int w = 0, h = 0;
    std::vector<unsigned char> back;
    std::string why;
    ASSERT_TRUE(ReadPNG(path.string(), &w, &h, &back, &why)) << why;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    EXPECT_EQ(back, rgb);
    std::filesystem::remove(path);
    // Three bytes cannot fill 300x100 pixels, which need 90000, so the write has to refuse.
    EXPECT_FALSE(WritePNG(path.string(), width, height, {1, 2, 3}));
}

} // namespace
