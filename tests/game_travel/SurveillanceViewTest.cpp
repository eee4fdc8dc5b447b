/*
 * Looking through a surveillance camera: the blinking caption, the comment said once per
 * floor, the hint on the very first view, spotting Mr. Dick and the marker over him, and the
 * player's A and B, taken only between fades.
 */
#include "../game_hazards/HazardTestKit.h"
#include "FakeModel.h"
#include "V7R/STInputState.h"
#include "gui/GUIButton.h"
#include "props/Machines.h"
#include "props/TVCamera.h"

#include <string>

namespace
{
class SurveillanceView : public HazardTest
{
  protected:
    void SetUp() override
    {
        HazardTest::SetUp();
        world->currentScenario = &floor;
        CGameStateManager* story = CGameStateManager::GetInstance();
        // The story manager is a singleton, so comments heard in an earlier test would otherwise
        // keep these cameras silent.
        for (bool& heard : story->m_cameraCommentHeard)
            heard = false;
        story->m_dickSeenOnCamera = false;
    }
    void TearDown() override
    {
        delete camera.marker; // the player's cameras leave theirs to him
        // Cleared after the delete so the camera is not left with a pointer to a marker that is
        // gone.
        camera.marker = nullptr;
        world->currentScenario = nullptr;
        world->nextFloorRequest = "";
        HazardTest::TearDown();
    }
    // Watches the camera of that floor file for that long, the current floor being it.
    CTVCamera& Watch(const char* floorFile, int floorIndex, float seconds)
    {
        floor.name = floorFile;
        floor.floorIndex = floorIndex;
        camera.Set(floorFile, CVector3D(0, 100, 0), CVector3D(0, 0, 10));
        // Half a frame gives exactly one update and 0 seconds gives none, which just sets the
        // camera up. The view's clocks are not reset here, so two calls in a row add up.
        for (float t = 0.0f; t < seconds; t += FRAME)
            camera.UpdateView(FRAME);
        return camera;
    }
    CTVCamera camera;
};
} // namespace

// One update prints five texts, the four dark copies first and the green caption last, so that it
// ends up on top.
TEST_F(SurveillanceView, TheCaptionIsGreenOverFourBlackCopiesWithABlinkingCursor)
{
    game.device.printed.clear();
    Watch("floor3.ssd", 3, FRAME / 2);
    ASSERT_EQ(game.device.printed.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game.device.printed[i].g, 0.0f);
    const auto& caption = game.device.printed[4];
    // The number shown is one below the floor's index: floor3.ssd reads 02.
    EXPECT_EQ(caption.text, "FLOOR 02 CAMERA_");
    EXPECT_FLOAT_EQ(caption.g, 1.0f);
    EXPECT_FLOAT_EQ(caption.r, 0.0f);
    EXPECT_FLOAT_EQ(caption.a, 0.8f);
    EXPECT_FLOAT_EQ(caption.scale, 1.5f);
    // The clock is set into the dark half of the blink and the update passes no time, so the
    // caption is judged at exactly 0.2.
    camera.viewTime = 0.2f;
    game.device.printed.clear();
    camera.UpdateView(0.0f);
    EXPECT_EQ(game.device.printed.back().text, "FLOOR 02 CAMERA") << "the cursor's off half";
}

// The rows cover floors with and without a comment. On floor0.ssd the story decides the length:
// state 10 adds the line about the exit doors, state 17 leaves it out.
TEST_F(SurveillanceView, EachFloorsCommentIsSaidOnce)
{
    struct Case
    {
        const char* floorFile;
        int floorIndex;
        int state;
        const char* comment; // "": none
    } cases[] = {
        {"floor3.ssd", 3, 10, "What a mess..."},
        {"floor1.ssd", 1, 10, ""},
        {"floor5.ssd", 5, 10, ""},
        {"floor0.ssd", 0, 10,
         "Mmmmh... this is the main computer.|I must access it to unseal the exit doors!"},
        {"floor0.ssd", 0, 17, "Mmmmh... this is the main computer."},
        {"floor4.ssd", 4, 36, ""},
    };
    CGameStateManager* story = CGameStateManager::GetInstance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.floorFile) + " " + std::to_string(c.state));
        // The heard marks are cleared for each row because floor0.ssd appears twice, and its
        // second row would otherwise stay silent.
        for (bool& heard : story->m_cameraCommentHeard)
            heard = false;
        story->m_state = c.state;
        player->StopTalking();
        player->speech.text = "";
        // Both clocks start at 0, so the delay is counted from here: 0.4 s is too early, and the
        // next 0.3 s bring it to 0.7, past the half second.
        camera.viewTime = camera.effectTime = 0.0f;
        Watch(c.floorFile, c.floorIndex, 0.4f);
        EXPECT_STREQ(player->speech.text.GetText(), "") << "not before half a second";
        Watch(c.floorFile, c.floorIndex, 0.3f);
        EXPECT_STREQ(player->speech.text.GetText(), c.comment);
        // The text is wiped so that anything found after the third watch must have been said
        // again. That watch runs a full second from 0, long enough for a repeat to show.
        player->StopTalking();
        player->speech.text = "";
        camera.viewTime = 0.0f;
        Watch(c.floorFile, c.floorIndex, 1.0f);
        EXPECT_STREQ(player->speech.text.GetText(), "") << "once per game";
    }
}

// Being seen lifts the story to 13 but never lowers it: 12 becomes 13, while 20 stays 20.
TEST_F(SurveillanceView, SpottingMrDickMovesTheStoryOnButNeverBack)
{
    CGameStateManager* story = CGameStateManager::GetInstance();
    auto* pDick = PlaceCharacter("DICKZOMBIE", EEntityKind::Zombie, CVector3D(10, 0, 10));
    for (int state : {12, 20})
    {
        SCOPED_TRACE(state);
        story->m_state = state;
        story->m_dickSeenOnCamera = false;
        // Out of the frustum first: he is on the watched floor for 0.2 s without counting as seen,
        // so being on that floor is not enough.
        static_cast<CRecordingModel*>(pDick->model)->inFrustum = false;
        camera.viewTime = camera.effectTime = 0.0f;
        Watch("floor5.ssd", 5, 0.2f);
        EXPECT_FALSE(story->m_dickSeenOnCamera) << "out of view";
        static_cast<CRecordingModel*>(pDick->model)->inFrustum = true;
        Watch("floor5.ssd", 5, 0.2f);
        EXPECT_TRUE(story->m_dickSeenOnCamera);
        // The same offset as in the caption: floor5.ssd is called the 4th floor.
        EXPECT_STREQ(player->speech.text.GetText(), "Mr. Dick is on the 4th floor!");
        EXPECT_EQ(story->m_state, state < 13 ? 13 : state);
        EXPECT_GT(camera.effectTime, 0.0f);
    }
    floor.RemoveEntity(pDick);
}

// The same call has two outcomes. While another floor is loaded it asks for the camera's floor;
// once that floor is the current one it fades in and asks for nothing more.
TEST_F(SurveillanceView, ShowingAFloorAsksForItThenFadesItIn)
{
    floor.name = "floor2.ssd";
    camera.Set("floor0.ssd", CVector3D(0, 100, 0), CVector3D(0, 0, 10));
    camera.ShowFloor();
    EXPECT_STREQ(world->nextFloorRequest.GetText(), "floor0.ssd");
    // The test plays the floor change by hand: the request is taken and the floor gets its new
    // name.
    world->nextFloorRequest = "";
    floor.name = "floor0.ssd";
    camera.ShowFloor();
    EXPECT_FLOAT_EQ(world->fadeTarget, 1.0f);
    EXPECT_TRUE(world->nextFloorRequest.GetLength() == 0);
}

// The distances 31 and 33 close in on the limit of the reach from both sides. The last row stands
// at 20, well within it, so there the missing power alone withholds the offer.
TEST_F(SurveillanceView, TheDeskOffersItselfWithinReachAndStartsTheView)
{
    auto* pDesk = Place(std::make_unique<CTVSurveillance>(), "TESTDESK", CVector3D(0, 0, 0));
    pDesk->Activate();
    struct Case
    {
        CVector3D at;
        bool powerOff;
        bool offered;
    } cases[] = {{CVector3D(0, 0, 20), false, true},
                 {CVector3D(0, 0, 31), false, true},
                 {CVector3D(0, 0, 33), false, false},
                 {CVector3D(0, 0, 20), true, false}};
    for (const Case& c : cases)
    {
        CGameStateManager::GetInstance()->m_powerOff = c.powerOff;
        player->SetPositionNow(c.at);
        EXPECT_EQ(pDesk->CanInteract(), c.offered) << c.at.z;
    }
    // The power is restored before the desk is used, and because the story manager would carry the
    // setting into later tests.
    CGameStateManager::GetInstance()->m_powerOff = false;
    player->SetPositionNow(CVector3D(0, 0, 20));
    pDesk->Interact();
    EXPECT_TRUE(player->watchingCameras);
    // Using the desk starts a fade to black; the first picture comes after it.
    EXPECT_FLOAT_EQ(world->fadeTarget, 0.0f);
    player->watchingCameras = false;
}

TEST_F(SurveillanceView, TheMarkerBlinksOverMrDicksHeadWhileHeFacesTheCameraAwayFromTheEdges)
{
    camera.Set("floor3.ssd", CVector3D(0, 100, 0), CVector3D(0, 0, 10));
    EXPECT_EQ(camera.marker, nullptr) << "only the camera that can see him has one";
    CGameStateManager::GetInstance()->m_dickSeenOnCamera = true;
    game.device.projectsXZ = true; // a point's (x, z) are its pixels on the 1280 x 720 screen
    auto* pDick = PlaceCharacter("DICKZOMBIE", EEntityKind::Zombie, CVector3D(0, 0, 0));
    CFakeModel dickModel;
    dickModel.inFrustum = true;
    // The head sits 64 to the side of his origin, so a marker placed by his position instead of
    // the head bone would be 64 pixels off.
    CMatrix4x4 head;
    head.Identity();
    head.Translate(64.0f, 60.0f, 0.0f);
    dickModel.bones["head"] = head;
    pDick->model = &dickModel;

    // Zero seconds run no update, so the marker must come from setting the camera on floor5.ssd
    // alone.
    Watch("floor5.ssd", 5, 0.0f);
    ASSERT_NE(camera.marker, nullptr);
    auto* pSprite = static_cast<CFakeSprite*>(camera.marker->m_pCurrentSprite);
    ASSERT_NE(pSprite, nullptr);
    EXPECT_FLOAT_EQ(camera.marker->m_vSize.x, 0.1f);
    // Sizes are fractions of the screen, so the height is scaled by the aspect, 0.1 * 1280 / 720 =
    // about 0.178, to make the marker square in pixels.
    EXPECT_NEAR(camera.marker->m_vSize.z, 0.1f * 1280.0f / 720.0f, 1e-5f);
    struct Case
    {
        float clock;
        CVector3D at;
        float facingZ;
        bool drawn;
    };
    // With the head's 64 added, x 576 lands on pixel 640, the middle of 1280, and x -32 on pixel
    // 32, too near the left edge. Likewise z 700 of 720 is too near the bottom. The clocks show a
    // blink of half a second: lit at 0.1, dark at 0.3, lit again at 0.6.
    const Case cases[] = {
        {0.1f, CVector3D(576, 0, 360), -1.0f, true},
        {0.3f, CVector3D(576, 0, 360), -1.0f, false}, // the dark half of the blink
        {0.6f, CVector3D(576, 0, 360), -1.0f, true},
        {0.1f, CVector3D(576, 0, 360), 1.0f, false},  // facing away
        {0.1f, CVector3D(-32, 0, 360), -1.0f, false}, // head at the left edge
        {0.1f, CVector3D(576, 0, 700), -1.0f, false}, // at the bottom edge
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clock);
        pDick->SetPositionNow(c.at);
        pDick->renderedFacing = CVector3D(0, 0, c.facingZ);
        camera.effectTime = c.clock;
        // Hidden beforehand, so a visible marker afterwards was shown by this very update and not
        // by the row before.
        camera.marker->SetVisible(false);
        const int draws = pSprite->drawCount;
        camera.UpdateView(FRAME);
        EXPECT_EQ(pSprite->drawCount > draws, c.drawn) << c.at.x << " " << c.facingZ;
        EXPECT_EQ(camera.marker->m_bVisible, c.drawn);
        if (c.drawn)
        {
            // Centred over the head, 64 to the side of his origin.
            EXPECT_NEAR(camera.marker->m_vPosition.x + 0.05f, 0.5f, 1e-4f);
            // The position is the marker's corner, so half its size is added to reach the centre:
            // 0.05 across, and half the height here. The drawn rows expect 360 / 720 = 0.5.
            EXPECT_NEAR(camera.marker->m_vPosition.z + camera.marker->m_vSize.z / 2.0f,
                        c.at.z / 720.0f, 1e-4f);
        }
    }
    // The model is a local of this test, so he lets go of it before he is removed and the test
    // returns.
    pDick->model = nullptr;
    floor.RemoveEntity(pDick);
}

namespace
{
// The view opened at the desk, with the world's fade run as a frame runs it and a floor asked
// for taken at once, as the floor change takes it.
class SurveillanceButtons : public SurveillanceView
{
  protected:
    void SetUp() override
    {
        SurveillanceView::SetUp();
        // Think takes the pad from the device, so without it the buttons set in Frame would not
        // reach him.
        player->device = &game.device;
        floor.name = "floor0.ssd"; // the first camera's floor is the one played
        // Power and target are equal at 1, so the picture starts fully lit with no fade, and the
        // one that begins below is the view's own.
        game.device.fadePower = world->fadeTarget = 1.0f;
        player->tvCameraIndex = 0;
        player->SetWatchingCameras(true); // to black over 0.15 s
    }
    void TearDown() override
    {
        player->watchingCameras = false;
        player->device = nullptr;
        SurveillanceView::TearDown();
    }
    // The player thinks first, so a button is judged by the fade as the last frame left it. The
    // fade then moves on, and last a requested floor is taken, which the player finds in his next
    // Think.
    void Frame(bool releasedA, bool releasedB)
    {
        STPlayerInput& pad = game.device.input.players[0];
        // The pad is emptied each frame, so a release lasts for exactly one.
        pad = STPlayerInput{};
        pad.released[PAD_BUTTON_A] = releasedA ? 1 : 0;
        pad.released[PAD_BUTTON_B] = releasedB ? 1 : 0;
        player->Think();
        world->UpdateFade(FRAME);
        if (world->nextFloorRequest.GetLength() > 0)
        {
            // The name is taken over before the request is emptied; the other way round the floor
            // would lose its name.
            floor.name = world->nextFloorRequest;
            world->nextFloorRequest = "";
        }
    }
    // Frames without buttons until the camera's floor has faded in.
    void UntilShown()
    {
        // Not fading is not enough to stop: the fade can rest at black before the floor is shown,
        // so full power is required too. The limit of 200 frames turns a fade that never ends into
        // a failed check instead of a hang.
        for (int i = 0; i < 200 && (world->IsFading() || game.device.fadePower < 1.0f); ++i)
            Frame(false, false);
        ASSERT_FLOAT_EQ(game.device.fadePower, 1.0f);
    }
};
} // namespace

TEST_F(SurveillanceButtons, BDuringAFadeIsDroppedSoTheViewNeverClosesIntoBlack)
{
    Frame(false, true); // the fade from the desk has just begun
    EXPECT_TRUE(player->watchingCameras);
    UntilShown();
    EXPECT_STREQ(floor.name.GetText(), "floor0.ssd");
    // A switch fade, then B while it runs.
    Frame(true, false);
    // The frame before has just begun the switch fade, so this B must be dropped, not kept for
    // later: the view is still open when the floor has faded in.
    Frame(false, true);
    EXPECT_TRUE(player->watchingCameras);
    UntilShown();
    Frame(false, true);
    EXPECT_FALSE(player->watchingCameras);
    // Sixty frames without buttons give a fade left over from closing the time to show itself as a
    // darker screen.
    for (int i = 0; i < 60; ++i)
        Frame(false, false);
    EXPECT_FLOAT_EQ(game.device.fadePower, 1.0f) << "the screen stays as it was when closed";
}

TEST_F(SurveillanceButtons, EachAShowsTheNextCameraOnceItsFadeIsOver)
{
    // The index must stay 0, so an A pressed during a fade is lost and is not made up for
    // afterwards.
    Frame(true, false); // during the fade from the desk
    EXPECT_EQ(player->tvCameraIndex, 0);
    UntilShown();
    Frame(true, false);
    EXPECT_EQ(player->tvCameraIndex, 1);
    // A second A one frame later falls into the switch's own fade. Were it taken, the index would
    // go to 2 and camera 1 would never be seen.
    Frame(true, false); // within the half second of the switch
    EXPECT_EQ(player->tvCameraIndex, 1) << "a camera skipped";
    UntilShown();
    // The index and the floor must agree: camera 1 shows floor1.ssd, which was asked for and taken
    // while the fade ran.
    EXPECT_STREQ(floor.name.GetText(), "floor1.ssd");
    // A and B at once: A is asked first, the view stays open.
    Frame(true, true);
    EXPECT_EQ(player->tvCameraIndex, 2);
    EXPECT_TRUE(player->watchingCameras);
}

TEST_F(SurveillanceButtons, ClosingTheViewClearsTheCamerasComment)
{
    UntilShown();
    // The comment is put in his mouth directly, so the test does not depend on the camera's delay
    // or on whether the floor's comment was already heard.
    player->Say(CKvoString("What a mess..."), CKvoString(""), nullptr, false, 0.0f, 0.0f);
    Frame(false, true);
    EXPECT_FALSE(player->watchingCameras);
    EXPECT_STREQ(player->speech.text.GetText(), "");
}
