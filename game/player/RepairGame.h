/*
 * The repair mini-game: four direction prompts shown one after the other, each answered with
 * five presses of its direction (arrow keys) or face button (pad). The player owns one game;
 * a prop or a scripted sequence starts it with a callback that receives the result.
 */
#pragma once

#include "shared/Functor.h"
#include "shared/KvoList.h"

class CGUIButton;
class IRenderDevice;

enum class ERepairMiniGameResult
{
    Failed = 0,
    Poor = 1,
    Good = 2,
    Perfect = 3,
};

// One prompt: its direction, its picture and the presses counted for it.
class CMiniGameBase
{
  public:
    static constexpr int REQUIRED_PRESSES = 5;
    enum EDirection
    {
        LEFT = 0,
        UP = 1,
        DOWN = 2,
        RIGHT = 3,
    };
    enum EState
    {
        WAITING = 0,
        ACTIVE = 1,
        DONE = 2, // answered; the picture grows and fades out
        FINISHED = 3,
    };

    CMiniGameBase() = default;
    ~CMiniGameBase();
    CMiniGameBase(const CMiniGameBase&) = delete;
    CMiniGameBase& operator=(const CMiniGameBase&) = delete;

    // Makes the picture for the direction and the input device in use now.
    void Setup(IRenderDevice* pDevice, int nDirection);
    // Counts a correct press of this frame; the fifth one finishes the prompt.
    void CheckInput();
    // The pulse while active, the grow-and-fade once done; draws the picture.
    void UpdateButton();

    IRenderDevice* device = nullptr;
    int direction = LEFT;
    int state = WAITING;
    CGUIButton* button = nullptr; // owned
    bool correct = false;
    int requiredPresses = REQUIRED_PRESSES;
    int presses = 0;
    float frameTime = 0.0f;
    float timer = 0.0f; // seconds active or fading
};

class CRepairMiniGame
{
  public:
    static constexpr int PROMPT_COUNT = 4;
    static constexpr float COUNTDOWN_SECONDS = 1.5f;
    enum EState
    {
        IDLE = 0,
        COUNTDOWN = 1,
        RUNNING = 2,
        FINISHED = 3,
    };

    CRepairMiniGame() = default;
    ~CRepairMiniGame();
    CRepairMiniGame(const CRepairMiniGame&) = delete;
    CRepairMiniGame& operator=(const CRepairMiniGame&) = delete;

    // A new sequence of four prompts of a random pattern, after the countdown.
    void Start();
    void Update(float dt);
    // Deletes the prompts (abandoning a game in progress); the state stays.
    void ClearPrompts();
    // Replaces the result callback (owned); null for none.
    void SetCallback(IParamFunctor<ERepairMiniGameResult>* pCallback);

    IRenderDevice* device = nullptr;
    int state = IDLE;
    ERepairMiniGameResult result = ERepairMiniGameResult::Poor;
    float countdown = 0.0f;
    CKvoList<CMiniGameBase*> prompts; // owned
    IParamFunctor<ERepairMiniGameResult>* callback = nullptr;
};
