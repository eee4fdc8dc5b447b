/*
 * CPlayer: Orrin, the character the user steers; exactly one per game, kept in the world's
 * `player` field. A character like the others (collision, tiles, actions) that also owns what
 * exists only for the player: the HUD pictures, the followers, the seven surveillance cameras,
 * the screen blood splats, the boosts, the zombie-catch struggle and the lift panel.
 *
 * The operations are spread by topic: Player.cpp (set-up, faces and moods, restore),
 * PlayerInput.cpp (the input step), PlayerMovement.cpp (the frame and the movement overrides),
 * PlayerHeadLook.cpp (the head turning toward a talk partner),
 * PlayerActions.cpp (the action set), PlayerHealth.cpp (hits, burning, death, boosts, the
 * checkpoint reset) and PlayerHud.cpp (the head-up display).
 */
#pragma once

#include "entities/CharacterEntity.h"
#include "player/RepairGame.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/KvoVector.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>
#include <limits>

class CGUIButton;
class CPawn;
class CTVCamera;
class ISprite;
struct STInputState;

class CPlayer : public CCharacterEntity
{
  public:
    static constexpr float MAX_HEALTH = 200.0f;
    static constexpr float WALK_SPEED = 80.0f;
    static constexpr int LIFT_BUTTON_COUNT = 6;
    static constexpr int SURVEILLANCE_CAMERA_COUNT = 7;
    // Stick axes at or below this magnitude count as centred.
    static constexpr float STICK_DEAD_ZONE = 0.1f;
    // A move input of at least this squared length runs.
    static constexpr float RUN_THRESHOLD_SQUARED = 0.25f;

    CPlayer();
    ~CPlayer() override;

    float GetUpdateInterval() override { return -1.0f; }
    void Update(float dt) override;
    void UpdateMovement() override;
    void UpdateModelRotation() override;
    void UpdateModelPosition() override;
    void Think() override;
    void OnPushedBy(CBaseEntity* pPusher) override;
    void OnPushing(CBaseEntity* pPushed) override;
    void AdjustToFloor(const CVector3D& in, CVector3D& out) override;
    void Init(const char* pszTypeName) override;
    bool IsPushableBy(CBaseEntity* pEntity) override;
    void Activate() override;
    void RestoreSpawnState() override;
    void UpdateHeadLook() override;
    void UpdateHeldItemPose() override;
    void UpdateLocomotion() override;
    void CreateActions() override;
    void PickRandomFace() override;
    void SetMood(int nMood, float fSeconds) override;
    void PickRandomEyebrows() override;
    void Blink() override;
    CBaseEntity* GetTarget() override;

    void OnActionFrame(const char* pszAction, int nFrame) override;
    void OnActionChanged(const char* pszOldAction, const char* pszNewAction) override;
    void PickUpTarget() override;
    bool DropHeldItem() override;
    void OnItemReleased(CBaseEntity* pItem) override;
    void PlaceHeldItem() override;

    // The usable object in reach while the hands are empty, kept in useTargetName (the pick
    // frame takes the object by that name); run every frame by the movement step.
    void ChooseUsableObject();
    // The desk tile in front while a desk-placeable item is held (deskCell, mayPlace).
    void UpdateDeskCell();
    // The one-time hints that teach regrouping, the soda and the coffee machines; each shows
    // once for good (its story byte), never over the use prompt or another hint.
    void UpdateRegroupHint();
    void UpdateSodaHint();
    void UpdateCoffeeHint();
    // Sets the held item down on the desk cell as a loose item; the hands become empty.
    void PutHeldItemOnDesk();
    void PlaceLegOnWindow();
    void ThrowDummyHead();
    void PlayFallSounds(const char* pszAction, int nFrame);
    void ThrowDynamite();
    // While "shoot" is in its first frames, turns toward the nearest zombie or agent in view.
    void AimShot();

    // Hits, burning and death (PlayerHealth.cpp).
    void UpdateBurning(float dt) override;
    void OnDealtHit(CBaseEntity* pVictim, float damage) override;
    void TakeHit(float damage, CBaseEntity* pAttacker, const CVector3D& from) override;
    bool ChainAttack() override;
    void BlowToPieces(const CVector3D& vPosition, CBaseEntity* pKiller) override;
    void Die(int nMode) override;

    // The seven surveillance cameras, floor0 to floor6 in that order; the player owns them.
    void CreateSurveillanceCameras();
    void DeleteSurveillanceCameras();
    // Shows the face mesh of one expression ("face0" to "face3").
    void ShowFace(int index);
    bool IsCoffeeBoosted() const { return coffeeBoostTime > 0.0f; }
    bool CentresSpeechBubble() const override { return watchingCameras; }
    // The modal views of the input step.
    void SetWatchingCameras(bool on);
    void SetReadingNewspaper(bool on);
    void UpdateLiftPanelInput(STInputState* pInput);
    // Back to a fresh start at a checkpoint or a new game: health, hands, actions, views.
    void ResetState();
    // Health regained per second at a difficulty; the nearest defined rate outside 0..2.
    static float RegenerationRate(int difficulty);
    // Regains health at the difficulty's rate while alive (never above the maximum).
    void Regenerate(float dt);
    // A splat over the screen; unless forced, only below the cap and with the camera near.
    void AddScreenBloodSplat(bool force);
    void UpdateScreenBloodSplats();
    void StartCoffeeBoost();
    void UpdateBoost(float dt);
    void UpdateShockWave(float dt);
    void FireGun(CBaseEntity* pShooter);
    // The extinguisher's spraying loop (PlayerExtinguisher.cpp): started with charge left and
    // none playing, stopped when the spraying ends.
    void StartExtinguisherSound();
    void StopExtinguisherSound();
    // The HUD of one frame: fades, the health bar, the use prompt and the drawing
    // (PlayerHud.cpp).
    void UpdateHud();
    void UpdateUsePrompt();
    void SetLiftPanelVisible(bool visible);
    // The nearest character to turn the head to, kept for a quarter of a clock unit.
    CBaseEntity* FindTalkPartner();
    // In the story state of the explosion, once the building is destroyed, the frame is only
    // the fall and the animation.
    bool FallsWithBuilding() const;
    void FallWithBuilding(float dt);
    // During the power cut the lighter lights the way: the shadow sphere at the hand and the
    // flame; put away late in a synced scene or when it fails.
    void UpdateLighterLight();
    // The leap at Arnold under the helicopter (PlayerHeliJump.cpp): while "jumptoarnoldinit"
    // plays the player flies toward the hold point under Arnold's feet and hangs on once there;
    // false (and the normal movement step) before the leap frames or without both of them.
    bool TryJumpToHelicopter();
    // Where the player hangs on to a character: under the middle of its feet.
    CVector3D GetHoldPoint(CBaseEntity* pCharacter);

    // Wall and furniture cover (PlayerCover.cpp). The input and scripted sequences try to take
    // cover at a wall in front (along `pDirection`, the rendered facing when null); the
    // movement step slides along the rail instead of walking.
    bool TryEnterCoverStealth(const CVector3D* pDirection);
    void SetCover(CRail* pRail) override;
    void EnterCover(CRail* pRail);
    // Leaves cover when no wall is left behind the player.
    void CheckCover();
    // CheckCover, turning the player along the former wall normal when it left cover.
    void HoldCoverFacing();
    void MoveInCover();
    void MoveInLowCover();
    // How far the two hand-over probes at a rail's end reach, for high and low cover.
    struct STRailEnd
    {
        float cornerLift; // off the wall, for the ray round an inner corner
        float roundDepth; // behind the step ahead, for the test of an outer corner
        float stepBack;   // off the wall once handed round an outer corner
    };
    // Past a rail's end: hands the player to the next rail round the corner; false when
    // there is none.
    bool HandOverAtRailEnd(CRail* pRail, const CVector3D& slide, const STRailEnd& end);

    // Followers (PlayerTeam.cpp): at most two office workers walk behind the player.
    static constexpr int MAX_TEAM_MATES = 2;
    void AskToTeamUp(CPawn* pWorker);
    // End of the question line: the asked worker joins and, when near, answers.
    void OnTeamUpAsked();
    bool AddTeamMate(CPawn* pPawn);
    void RemoveTeamMate(CPawn* pPawn);
    void DisbandTeam();
    bool IsTeamMate(CPawn* pPawn) const;
    bool IsAnyTeamMateTalking() const;
    void DropDistantTeamMates();
    void RemoveTeamMatesOnOtherFloors();
    bool IsTeamMateInLift(CBaseEntity* pLift) const;
    bool HasStrayTeamMates() const;
    void Regroup();
    // The followers' first names over their heads, with the arrow toward them.
    void DrawFollowerMarkers();

    // Zombie catches and carrying (PlayerCarrying.cpp). A zombie that offers itself to be
    // carried asks TryCarry; while caught the player mashes to get free.
    bool TryCarry(CCharacterEntity* pZombie);
    void UpdateCatchStruggle();
    // Lets the player escape the catch (a zombie calls it).
    void WinZombieCatch();
    int ResolveCatchStruggle() override;
    // The mash prompt and the health bar between the player and the zombie.
    void UpdateCatchPrompt();

    // Repair (PlayerRepair.cpp): the player stands at the machine facing it and the mini-game
    // starts; the callback (owned) receives its result.
    void StartRepairMiniGame(const CVector3D& position, const CVector3D& direction,
                             IParamFunctor<ERepairMiniGameResult>* pOnResult);

    // --- Own fields, in their fixed order ---------------------------------------------
    bool rearmA = false;
    bool rearmB = false;
    bool rearmX = false;
    bool rearmY = false;
    int32_t chainRetries = 0;
    bool mayPlace = false;
    float catchHealth = 0.0f;
    int32_t catchActive = 0; // 0 none, 1 begun, 2 struggling
    int32_t catchResult = 1;
    int32_t catchPresses = 0;
    float catchTime = 0.0f;
    float coffeeBoostTime = 0.0f;
    CGUIButton* catchMeterFill = nullptr;
    CGUIButton* catchMeterFrame = nullptr;
    CGUIButton* catchButtonPad = nullptr;
    CGUIButton* catchButtonKey = nullptr;
    CGUIButton* useButtonPad = nullptr;
    CGUIButton* useButtonKey = nullptr;
    CGUIButton* portrait = nullptr;
    CGUIButton* healthBarFrame = nullptr;
    CGUIButton* healthBarFill = nullptr;
    CGUIButton* dynamiteIcon = nullptr;
    CGUIButton* lighterIcon = nullptr;
    CGUIButton* newspaper = nullptr;
    CKvoList<CGUIButton*> hudButtons;   // every HUD picture; owned
    CKvoList<CGUIButton*> screenSplats; // owned
    ISprite* targetArrow = nullptr;
    CGUIButton* liftButtons[LIFT_BUTTON_COUNT] = {};
    CVector3D promptAnchor = CVector3D(0.0f, 0.0f, 0.0f);
    CVector3D promptWorldPoint =
        CVector3D(std::numeric_limits<float>::max(), 0.0f, std::numeric_limits<float>::max());
    CVector3D promptWorldPoint2 =
        CVector3D(std::numeric_limits<float>::max(), 0.0f, std::numeric_limits<float>::max());
    CKvoString talkTargetName;
    float talkTargetClock = 0.0f;
    CKvoList<CPawn*> teamMates;
    CKvoVector<CTVCamera*> tvCameras = CKvoVector<CTVCamera*>(10, 10, true);
    int32_t tvCameraIndex = 0;
    bool watchingCameras = false;
    bool onLedge = false;
    bool liftPanelOpen = false;
    int32_t selectedFloor = 1;
    float liftInputClock = 0.0f;
    bool readingNewspaper = false;
    CBaseEntity* heliJumpTarget = nullptr;
    float shockWaveTime = 2.0f;
    float shockWaveDuration = 0.25f;
    bool spraying = false;
    CKvoString teamUpName;
    float coverTime = 0.0f;
    float coffeeHintClock = 0.0f;
    float sodaHintClock = 0.0f;
    int32_t typingSource = -1;
    int32_t extinguisherSource = -1;
    // The character waiting for the item the player holds; told when it is let go.
    CKvoString itemOwnerName;
    // The usable object in reach, chosen every frame; "" for none. It is the entity's
    // useTargetName, which the pick frame takes the object by.
    CKvoString& usableName = useTargetName;
    CRepairMiniGame repairGame;
    // Set by sequences that hold the player; hits are ignored and catches only loop meanwhile.
    uint8_t scriptedEngagement = 0;
    CKvoString scriptedPartnerName;

    static constexpr int MAX_SCREEN_SPLATS = 4;
    static constexpr float COFFEE_BOOST_SECONDS = 30.0f;
    static constexpr float DEFAULT_ACTION_SPEED = 1.25f;

    // The HUD for the current screen size (the option screens call it after a mode change).
    void LayoutHud();

  private:
    // The handlers of his frame-event rows (PlayerFrameEventKit.h).
    friend struct STPlayerFrameEvents;

    void CreateHud();
    // The rendered turn in cover, through the half-way vector so it never swings through the
    // wall.
    void TurnInCover();
    // The neck eased toward the angle at the rate (PlayerHeadLook.cpp).
    void EaseNeck(float angle, float rate);
    // Whom the head turns to; nearOnly for a co-worker, looked at only when near.
    CBaseEntity* ChooseLookTarget(bool& nearOnly);
    // Places the pictures whose place and size follow the screen's size (W x H pixels).
    void PlaceHudPictures(float W, float H);
    // Says an empty line, so that no bubble of the surveillance view stays on screen.
    void ClearSpeechBubble();
    // A world point: the bone's translation plus an offset in model space.
    CVector3D BonePoint(const char* bone, const CVector3D& offset);
    // The vending machine's frames of "usemachine"; true when the frame's handling ends.
    bool UseVendingMachine(int nFrame);
    // Mr. Dickhead jumps out of the waste bin, which flies off.
    void ReleaseDickhead();
    // No hint over a visible use prompt or another hint.
    bool MayShowHint() const;
    // The machine check of the soda and coffee hints, at most every quarter clock unit: the
    // player walks toward a polygon of such a machine.
    bool MachineAhead(float& lastCheck, bool (*isMachine)(const char*));
    int32_t m_lastFace = -1;
    int32_t m_lastEyebrows = -1;
    float m_verticalSpeed = 0.0f;
};
