// The model viewer on the virtual display posing the built characters: the player and a
// zombie at two times of "walk" differ where the legs are, and at two times of "attackw"
// where the arms are; every worker look, zombie and story character in one of its own actions
// draws a figure, and their gestures move. The images stay in tests/artefacts for a person to
// look at.
#include "PngFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// What a character shows when it holds nothing: one of each part, as the game leaves them.
std::string BareMeshes(const std::string& model)
{
    if (model == "pawn_final")
        return "body1,legL0,legR0,butt0,shoeL0,shoeR0,face00,hair0,eyebrows00,eyeL0,eyeR0,fistL0,"
               "fistR0";
    if (model == "pawn2_final")
        return "body0,legL3,legR3,butt3,shoeL2,shoeR2,face21,hair1,eyebrows11,eyeL2,eyeR2,fistL2,"
               "fistR2";
    if (model == "zombie_final" || model == "zombie2_final")
        return "body2,legL1,legR1,butt1,shoeL1,shoeR1,face1,neck1,eyeL1,eyeR1,fistL1,fistR1";
    const std::string plain = "body,head,face0,eyeL,eyeR,eyebrows0,fistL,fistR";
    if (model == "dick_final")
        return plain + ",glasses,phone";
    if (model == "dick_zombie")
        return "body,head,face,eyeL,eyeR,fistL,fistR,glasses";
    if (model == "dickhead")
        return plain + ",glasses";
    if (model == "mike")
        return plain + ",lighter,cigarrette";
    if (model == "brad_zombie")
        return plain + ",dynamite";
    if (model == "agent" || model == "zombie_agent")
        return plain + ",gun";
    return plain;
}
constexpr int SIZE = 320;

struct STImage
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

STImage Render(const std::string& model, const std::string& animation, float time)
{
    const std::filesystem::path artefacts = std::filesystem::current_path() / "artefacts";
    std::filesystem::create_directories(artefacts);
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%03d", static_cast<int>(time * 100 + 0.5f));
    const std::string png = (artefacts / (model + "_" + animation + "_" + stamp + ".png")).string();
    std::filesystem::remove(png);
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("mrvn-char-viewer-" + std::to_string(getpid()));
    const std::string size = std::to_string(SIZE) + "x" + std::to_string(SIZE);
    // Mesa and dbus leak at exit; that is not the viewer's to answer for.
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 timeout -k 10 120 '") + MRVN_VIEWER + "' models/" +
        model + "/" + model + ".cds --run-dir '" + MRVN_RUN_DIR + "' --size " + size +
        " --yaw 200 --meshes " + BareMeshes(model) + " --anim " + animation + " --time " +
        std::to_string(time) + " --png '" + png + "' >'" + log.string() + "' 2>&1";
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

bool Differs(const STImage& a, const STImage& b, size_t at)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.rgb[at + c]) - int(b.rgb[at + c])) > 20)
            return true;
    return false;
}

// The rows the figure covers in either picture (pixels away from the clear colour at the
// corner), and the pixels that changed within a band of those rows, from `from` to `to` as
// fractions of the figure's height measured from its top.
struct STBand
{
    float from, to;
};

int ChangedInBand(const STImage& a, const STImage& b, STBand band)
{
    int top = a.height, bottom = -1;
    // The clear colour is the top-left pixel of both.
    auto figure = [](const STImage& image, int x, int y)
    {
        const size_t at = (size_t(y) * size_t(image.width) + size_t(x)) * 3;
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(image.rgb[at + c]) - int(image.rgb[c])) > 6)
                return true;
        return false;
    };
    for (const STImage* image : {&a, &b})
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                if (figure(*image, x, y))
                {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    if (bottom < top)
        return 0;
    const int y0 = top + int(band.from * float(bottom - top)),
              y1 = top + int(band.to * float(bottom - top));
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < a.width; ++x)
            if (Differs(a, b, (size_t(y) * size_t(a.width) + size_t(x)) * 3))
                ++count;
    return count;
}

struct STCase
{
    const char* model;
    const char* animation;
    float first, second;
    STBand limbs;
};

TEST(CharacterViewer, TwoTimesOfAWalkAndOfAPunchDifferWhereTheLimbsMove)
{
    // Walk frames 7 and 21 put one foot forward and then the other; the punch winds up at
    // frame 3 and strikes at frame 6.
    const STCase cases[] = {
        {"orrin_final", "walk", 7.0f / 30, 21.0f / 30, {0.55f, 1.0f}},
        {"zombie_final", "walk1", 7.0f / 30, 21.0f / 30, {0.55f, 1.0f}},
        {"orrin_final", "attackw", 3.0f / 30, 6.0f / 30, {0.2f, 0.6f}},
        {"zombie_final", "attack1", 7.0f / 30, 12.0f / 30, {0.2f, 0.6f}},
    };
    for (const STCase& c : cases)
    {
        const STImage a = Render(c.model, c.animation, c.first);
        const STImage b = Render(c.model, c.animation, c.second);
        ASSERT_EQ(a.width, SIZE);
        ASSERT_EQ(a.rgb.size(), b.rgb.size());
        EXPECT_GT(ChangedInBand(a, b, c.limbs), 150) << c.model << " " << c.animation;
    }
}

// The pixels of a picture away from its clear colour (its top-left pixel).
int FigurePixels(const STImage& image)
{
    int count = 0;
    for (size_t at = 0; at + 2 < image.rgb.size(); at += 3)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(image.rgb[at + c]) - int(image.rgb[c])) > 6)
            {
                ++count;
                break;
            }
    return count;
}

TEST(CharacterViewer, EveryCastMemberMovesInItsOwnActions)
{
    // Two times of an action each: the arms or legs move between them.
    const STCase cases[] = {
        {"pawn_final", "walk", 7.0f / 30, 21.0f / 30, {0.55f, 1.0f}},
        {"pawn2_final", "talk", 0.0f, 24.0f / 30, {0.2f, 0.6f}},
        {"pawn_final", "sit", 0.0f, 5.0f / 30, {0.1f, 0.6f}},
        {"pawn2_final", "usesodamachine", 8.0f / 30, 30.0f / 30, {0.1f, 1.0f}},
        {"pawn_final", "pee", 0.0f, 30.0f / 30, {0.0f, 0.5f}},
        {"pawn_final", "impact3front", 0.0f, 12.0f / 30, {0.0f, 1.0f}},
        {"zombie2_final", "walk2", 0.0f, 14.0f / 30, {0.3f, 1.0f}},
        {"zombie_final", "relaxbin", 0.0f, 20.0f / 30, {0.0f, 0.5f}},
        {"zombie_final", "fakework", 0.0f, 12.0f / 30, {0.0f, 0.6f}},
        {"brad_final", "workout", 0.0f, 6.0f / 30, {0.0f, 1.0f}},
        {"brad_zombie", "eatdynamite", 0.0f, 30.0f / 30, {0.0f, 0.6f}},
        {"dick_final", "phoneend", 0.0f, 50.0f / 30, {0.0f, 0.6f}},
        {"dick_zombie", "pulldickhead3", 0.0f, 45.0f / 30, {0.0f, 1.0f}},
        {"mike", "smoke", 0.0f, 20.0f / 30, {0.0f, 0.6f}},
        {"mike", "light", 0.0f, 24.0f / 30, {0.0f, 0.6f}},
        {"dickhead", "impacthard", 0.0f, 14.0f / 30, {0.0f, 1.0f}},
        // The agent draws at frame 0 of "shoot" and fires at frame 10.
        {"agent", "shoot", 0.0f, 10.0f / 30, {0.0f, 0.6f}},
        {"zombie_agent", "shoot", 0.0f, 19.0f / 30, {0.0f, 0.6f}},
        // Sitting on the ledge, then in the air with his arms up.
        {"arnold_final", "jumpout", 0.0f, 9.0f / 30, {0.0f, 1.0f}},
    };
    for (const STCase& c : cases)
    {
        const STImage a = Render(c.model, c.animation, c.first);
        const STImage b = Render(c.model, c.animation, c.second);
        ASSERT_EQ(a.rgb.size(), b.rgb.size());
        // A figure of its own size, not a flat picture or a stray box.
        EXPECT_GT(FigurePixels(a), 3000) << c.model << " " << c.animation;
        EXPECT_GT(ChangedInBand(a, b, c.limbs), 150) << c.model << " " << c.animation;
    }
}

} // namespace
