// The player's HUD on the fake device: the health bar scaled by 200, the use prompt fading where
// it stood, the status pictures hidden during a catch, the lift panel, and the layout redone
// after display-mode changes without losing or leaking a picture, and the catch prompt.
#include "PlayerTestKit.h"

#include "FakeModel.h"
#include "gui/GUIButton.h"
#include "story/GameStateManager.h"

#include <cmath>

// These tests put the player in a state, run HUD frames and compare the pictures' sizes, places
// and alphas. Most read the alpha target, which is set at once, while sizes that move gradually
// need many frames to settle. Positions and sizes are fractions of the screen, so pixel amounts
// are divided by the display's width or height, and heights are scaled by the aspect to keep
// pictures square. Objects a test adds to the world are its own locals and have to be taken out
// again before it ends.
class PlayerHudTest : public PlayerTest
{
};

TEST_F(PlayerHudTest, TheHealthBarSettlesAtHealthOverTwoHundredOfTheInnerWidth)
{
    struct STCase
    {
        float health, maxHealth, fraction;
    };
    const STCase cases[] = {
        {200.0f, 200.0f, 1.0f},
        {100.0f, 200.0f, 0.5f},
        {0.0f, 200.0f, 0.0f},
        // Scaled by 200, not by the maximum.
        {100.0f, 400.0f, 0.5f},
    };
    // The fill sits inside a border one pixel wide on each side, hence two pixels of the 1280
    // taken from the frame's width.
    const float inner = player->healthBarFrame->m_vSize.x - 2.0f / 1280.0f;
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.health);
        player->health = k.health;
        player->maxHealth = k.maxHealth;
        // The bar moves towards its new width over several frames, so it gets 120 to settle. At
        // 100 health it stops at half the inner width, whether the maximum is 200 or 400.
        HudFrames(120);
        EXPECT_NEAR(player->healthBarFill->m_vSize.x, k.fraction * inner, 1e-4f);
    }
}

// The prompt matching the input device grows over the target while the other stays hidden. When
// the target goes, only the alpha changes: size and place are kept, so the prompt fades where the
// player last saw it.
TEST_F(PlayerHudTest, TheUsePromptFadesOutWhereItStoodWhenItsTargetGoes)
{
    // In this mode the fake device takes world x and z as screen pixels, so a model at (640, 360)
    // on a 1280 by 720 display projects to the centre, (0.5, 0.5).
    game.device.projectsXZ = true;
    CFakeModel targetModel;
    targetModel.position = CVector3D(640.0f, 0.0f, 360.0f);
    // Only a target that can be worked with is the player's target.
    struct CWorkedDesk : CBaseEntity
    {
        bool CanInteract() override { return true; }
    } desk;
    desk.name = "desk1";
    desk.model = &targetModel;
    desk.floor = &floor;
    world->AddEntity(&desk);
    for (bool keyboard : {true, false})
    {
        SCOPED_TRACE(keyboard ? "keyboard" : "pad");
        game.device.keyboardInUse = keyboard;
        CGUIButton* prompt = keyboard ? player->useButtonKey : player->useButtonPad;
        CGUIButton* other = keyboard ? player->useButtonPad : player->useButtonKey;
        player->targetName = "desk1";
        HudFrames(60);
        EXPECT_FLOAT_EQ(prompt->m_fAlphaTarget, 0.8f);
        EXPECT_NEAR(prompt->m_vSize.x, 0.03f, 1e-3f);
        EXPECT_NEAR(prompt->m_vSize.z, prompt->m_vSize.x * 1280.0f / 720.0f, 1e-5f);
        // Centred on the target's projected origin.
        EXPECT_NEAR(prompt->m_vPosition.x + prompt->m_vSize.x / 2.0f, 0.5f, 1e-5f);
        EXPECT_NEAR(prompt->m_vPosition.z + prompt->m_vSize.z / 2.0f, 0.5f, 1e-5f);
        EXPECT_FLOAT_EQ(other->m_fAlphaTarget, 0.0f);

        const CVector3D place = prompt->m_vPosition;
        const float size = prompt->m_vSize.x;
        player->targetName = "";
        // Five frames are enough to show a prompt that drifts or shrinks while it fades.
        HudFrames(5);
        EXPECT_FLOAT_EQ(prompt->m_fAlphaTarget, 0.0f);
        EXPECT_FLOAT_EQ(prompt->m_vSize.x, size);
        EXPECT_FLOAT_EQ(prompt->m_vPosition.x, place.x);
        EXPECT_FLOAT_EQ(prompt->m_vPosition.z, place.z);
        HudFrames(60);
        prompt->m_vSize = CVector3D(0.0f, 0.0f, 0.0f);
    }
    desk.model = nullptr;
    // The desk is a local, so the world's queue must drop its pointer before the desk goes out of
    // scope.
    world->pendingEntities.Clear();
}

TEST_F(PlayerHudTest, ACatchOrASyncedSceneHidesTheStatusPictures)
{
    // The dynamite has to be picked up for its icon to show at all; otherwise the zero expected
    // during a catch would prove nothing.
    CGameStateManager::GetInstance()->m_dynamitePicked = true;
    struct STCase
    {
        const char* what;
        int catchActive;
        bool synced;
        float frame, fill, portrait, dynamite;
    };
    const STCase cases[] = {
        {"free", 0, false, 0.5f, 0.8f, 0.9f, 0.8f},
        {"caught", 1, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {"struggling", 2, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {"synced scene", 0, true, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const STCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        // A catch lasts while a catch action plays; the prompt forgets it otherwise.
        player->actions->PlayAction(k.catchActive ? "zombiecatchfront" : "relax", true);
        player->catchActive = k.catchActive;
        player->syncedAction->active = k.synced;
        // One frame is enough because the targets are compared and not the alphas still moving
        // towards them.
        HudFrames(1);
        EXPECT_FLOAT_EQ(player->healthBarFrame->m_fAlphaTarget, k.frame);
        EXPECT_FLOAT_EQ(player->healthBarFill->m_fAlphaTarget, k.fill);
        EXPECT_FLOAT_EQ(player->portrait->m_fAlphaTarget, k.portrait);
        EXPECT_FLOAT_EQ(player->dynamiteIcon->m_fAlphaTarget, k.dynamite);
        EXPECT_FLOAT_EQ(player->lighterIcon->m_fAlphaTarget, 0.0f); // the lighter is not taken
    }
    // The story manager is shared by all tests, so the flag is put back for those that follow.
    CGameStateManager::GetInstance()->m_dynamitePicked = false;
    player->syncedAction->active = false;
    player->catchActive = 0;

    // Watching the surveillance cameras leaves the whole HUD alone.
    player->portrait->m_fAlphaTarget = 0.25f;
    // The portrait's target was set to 0.25, which none of the cases above produces, so any HUD
    // update during the camera view would overwrite it and show.
    player->watchingCameras = true;
    HudFrames(3);
    EXPECT_FLOAT_EQ(player->portrait->m_fAlphaTarget, 0.25f);
}

// Floors count from 1 and buttons from 0, so floor 3 is button 2. The other buttons jump straight
// to 0.85 on opening and to 0 on closing, while the selected one fades in at speed 5 and out at
// speed 10.
TEST_F(PlayerHudTest, TheLiftPanelOpensWithTheOtherFloorsAtOnceAndTheSelectedOneFading)
{
    player->selectedFloor = 3;
    player->SetLiftPanelVisible(true);
    for (int i = 0; i < CPlayer::LIFT_BUTTON_COUNT; ++i)
    {
        if (i != 2)
        {
            EXPECT_FLOAT_EQ(player->liftButtons[i]->m_fAlpha, 0.85f) << i;
        }
    }
    EXPECT_FLOAT_EQ(player->liftButtons[2]->m_fAlpha, 0.0f);
    HudFrames(1);
    EXPECT_FLOAT_EQ(player->liftButtons[2]->m_fAlphaTarget, 0.85f);
    EXPECT_FLOAT_EQ(player->liftButtons[2]->m_fFadeSpeed, 5.0f);

    // A mark that opening would overwrite with 0.85; it survives because the second call finds the
    // panel already open.
    player->liftButtons[0]->m_fAlpha = 0.5f;
    player->SetLiftPanelVisible(true); // already open: nothing changes
    EXPECT_FLOAT_EQ(player->liftButtons[0]->m_fAlpha, 0.5f);

    player->SetLiftPanelVisible(false);
    HudFrames(1);
    EXPECT_FLOAT_EQ(player->liftButtons[0]->m_fAlpha, 0.0f);
    EXPECT_FLOAT_EQ(player->liftButtons[2]->m_fAlphaTarget, 0.0f);
    EXPECT_FLOAT_EQ(player->liftButtons[2]->m_fFadeSpeed, 10.0f);
}

// Laying out again must replace the pictures one for one. A sprite count that grows means old ones
// were leaked, and one that shrinks means some were lost.
TEST_F(PlayerHudTest, EveryDisplayModeChangeLaysTheHudOutAgainAndEveryPictureIsFreedOnce)
{
    const size_t withPlayer = game.device.sprites.size();
    const int hudButtons = player->hudButtons.GetCount();
    for (const char* mode : {"1600 x 900", "1024 x 768", "1280 x 720", "800 x 600"})
    {
        SCOPED_TRACE(mode);
        game.device.SetDisplayMode(mode);
        player->LayoutHud();
        EXPECT_EQ(game.device.sprites.size(), withPlayer);
        EXPECT_EQ(player->hudButtons.GetCount(), hudButtons);
    }
    // The loop ends in 800 x 600, so the aspect is 4/3. The portrait's height is then 0.08 * 4/3,
    // about 0.107, and the bar's frame starts below it at 16/600 + 0.107 + 2/600, about 0.137.
    const float W = 800.0f, H = 600.0f, a = W / H;
    EXPECT_FLOAT_EQ(player->portrait->m_vPosition.x, 16.0f / W);
    EXPECT_FLOAT_EQ(player->portrait->m_vSize.z, 0.08f * a);
    EXPECT_FLOAT_EQ(player->healthBarFrame->m_vPosition.z, 16.0f / H + 0.08f * a + 2.0f / H);
    EXPECT_FLOAT_EQ(player->healthBarFill->m_vPosition.x, 16.0f / W + 1.0f / W);
    EXPECT_FLOAT_EQ(player->healthBarFill->m_vSize.z, 0.02f - 2.0f / H);
    EXPECT_FLOAT_EQ(player->newspaper->m_vSize.x, 0.9f / a);
    EXPECT_FLOAT_EQ(player->newspaper->m_fAlpha, 0.0f);
    EXPECT_FLOAT_EQ(player->liftButtons[5]->m_vPosition.z, 0.5f - 0.08f * a);

    // A splat is added first, so the player's destruction also has to free a picture made after
    // the layout.
    player->AddScreenBloodSplat(true);
    // The scene lets go of the player before he is deleted, and the pointer is cleared after, so
    // nothing later reaches the freed object.
    scene.WithPlayer(nullptr);
    delete player;
    player = nullptr;
    // Only the pictures made without the player remain (the fake device drops a freed sprite
    // from its list; a button freed twice is a use after free under the sanitizer).
    EXPECT_EQ(game.device.sprites.size(), spritesWithoutPlayer);
}

// The prompt belongs to a pair: the synced action names the partner, and the world finds the
// zombie by that name. While the pair lasts, the prompt and a health meter stand over the midpoint
// of the two.
TEST_F(PlayerHudTest, TheCatchPromptPulsesOverThePairWithAHealthBarAndShrinksAwayAfter)
{
    CBaseEntity zombie;
    zombie.name = "CATCHER";
    zombie.renderedPosition = CVector3D(300.0f, 0.0f, 100.0f);
    world->AddEntity(&zombie);
    player->renderedPosition = CVector3D(100.0f, 0.0f, 300.0f);
    game.device.projectsXZ = true;
    player->actions->PlayAction("zombiecatchfront", true);
    player->syncedAction->Set("CATCHER", "zombiecatchfront", player->position, player->facing,
                              10.0f, 6.0f, false, false, 0);
    player->syncedAction->active = true;
    player->catchActive = 2;
    player->health = 50.0f;
    player->maxHealth = 200.0f;
    const float W = 1280.0f, H = 720.0f, aspect = W / H;

    struct
    {
        bool keyboard;
        float catchTime, pulse;
    } cases[] = {{true, 0.1f, 0.01f}, {false, 0.1f, 0.005f}};
    for (const auto& c : cases)
    {
        game.device.keyboardInUse = c.keyboard;
        player->catchTime = c.catchTime;
        player->UpdateCatchPrompt();
        CGUIButton* prompt = c.keyboard ? player->catchButtonKey : player->catchButtonPad;
        // The pulse is a sine of the catch time: at 0.1 the angle is 4 and the sine about -0.757,
        // so the key prompt measures 0.035 - 0.00757, about 0.0274. The pad prompt swings half as
        // far.
        const float s = 0.035f + std::sin(c.catchTime * 40.0f) * c.pulse;
        EXPECT_NEAR(prompt->m_vSize.x, s, 1e-6f) << c.keyboard;
        EXPECT_NEAR(prompt->m_vSize.z, s * aspect, 1e-6f);
        EXPECT_FLOAT_EQ(prompt->m_fAlphaTarget, 1.0f);
        EXPECT_FLOAT_EQ(player->catchMeterFill->m_fAlphaTarget, 0.8f);
        EXPECT_FLOAT_EQ(player->catchMeterFrame->m_fAlphaTarget, 0.6f);
        // Over the pair's midpoint (200, 200), the meter centred under the prompt.
        EXPECT_NEAR(prompt->m_vPosition.x, 200.0f / W - s / 2.0f, 1e-5f);
        EXPECT_NEAR(prompt->m_vPosition.z, 200.0f / H + 64.0f / H - s * aspect / 2.0f, 1e-5f);
        const CVector3D& frame = player->catchMeterFrame->m_vSize;
        EXPECT_NEAR(player->catchMeterFrame->m_vPosition.x, 200.0f / W - frame.x / 2.0f, 1e-5f);
        // 50 of 200 health fills a quarter of the inner width.
        EXPECT_NEAR(player->catchMeterFill->m_vSize.x, 0.25f * (frame.x - 1.0f / W), 1e-6f);
        EXPECT_NEAR(player->catchMeterFill->m_vSize.z, frame.z - 2.0f / H, 1e-6f);
    }

    // The pair has ended: everything fades and the prompt shrinks a third of the way per frame.
    player->syncedAction->active = false;
    // The pad prompt is measured because the last case left the keyboard unused. The catch action
    // is still playing, so the catch itself is not yet forgotten, only its prompt is going.
    const float before = player->catchButtonPad->m_vSize.x;
    player->frameTime = 1.0f / 30.0f;
    player->UpdateCatchPrompt();
    EXPECT_FLOAT_EQ(player->catchButtonPad->m_fAlphaTarget, 0.0f);
    EXPECT_FLOAT_EQ(player->catchMeterFill->m_fAlphaTarget, 0.0f);
    EXPECT_NEAR(player->catchButtonPad->m_vSize.x, before * (2.0f / 3.0f), 1e-6f);

    // Out of the catch actions the catch is forgotten.
    player->actions->PlayAction("relax", true);
    player->UpdateCatchPrompt();
    EXPECT_EQ(player->catchActive, 0);
    EXPECT_EQ(player->catchTime, 0.0f);
    // The zombie is a local of this test, so it is taken out of the queue before it is destroyed.
    world->pendingEntities.RemoveFirst(&zombie);
}
