// The test display the whole-program runs start their program on: it takes a client after its
// last one has left (the game lets go of the display once before it opens its window, and a
// display that resets then refuses the window), and a capture of it while it shows no window
// fails saying so instead of coming back as an empty, black picture.
#include "VirtualDisplay.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A display that resets refuses about one reconnection in five: twenty in a row show it.
constexpr int RECONNECTIONS = 20;
} // namespace

TEST(VirtualDisplay, TakesEveryClientThatComesAfterTheLastOneLeft)
{
    CVirtualDisplay display("320x200x24");
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    int refused = 0;
    for (int i = 0; i < RECONNECTIONS; ++i)
        refused += OpenAndCloseDisplay(display.Name()) ? 0 : 1;
    EXPECT_EQ(refused, 0) << "of " << RECONNECTIONS << " clients, each after the last had left";
}

TEST(VirtualDisplay, ACaptureWithNoWindowShownFailsAndSaysWhy)
{
    CVirtualDisplay display("320x200x24");
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::string why;
    EXPECT_FALSE(CaptureWindow(display.Name(), &width, &height, &rgb, &why));
    EXPECT_NE(why.find("no window"), std::string::npos) << why;
    EXPECT_TRUE(rgb.empty());
}
