/*
 * CCharacterEntity: construction, set-up, destruction and the per-frame update with its
 * throttle for characters far from the player or out of view.
 */
#include "entities/CharacterEntity.h"

#include "V7R/IModel.h"
#include "V7R/RenderValues.h"
#include "V7R/IRenderDevice.h"
#include "gui/GUIButton.h"
#include "entities/AttachableMeshes.h"
#include "entities/ActionController.h"
#include "entities/SyncedAction.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "story/kit/StorySettings.h"

namespace
{
// Full updates every frame within 100 units of the player, 30 a second within 200, else 20;
// 10 a second out of view.
constexpr float NEAR_DISTANCE_SQUARED = 10000.0f;
constexpr float MIDDLE_DISTANCE_SQUARED = 40000.0f;
constexpr float MIDDLE_INTERVAL = 1.0f / 30.0f;
constexpr float FAR_INTERVAL = 0.05f;
constexpr float OFF_SCREEN_INTERVAL = 0.1f;
constexpr float EVERY_FRAME = -1.0f;
constexpr float NEVER = 0.0f;

// Blinks come every 1 to 3 seconds.
constexpr float BLINK_MIN = 1.0f;
constexpr float BLINK_SPREAD = 2.0f;

constexpr float NECK_RETURN_RATE = 10.0f;

// The speech bubble's two pictures, placed and sized by the bubble's drawing every frame.
constexpr const char* BUBBLE_BACKGROUND_TEXTURE = "Textures/dialogbackground.bmp";
constexpr const char* BUBBLE_ARROW_TEXTURE = "Textures/dialogarrow.tga";
constexpr float BUBBLE_X = 0.0f;
constexpr float BUBBLE_Y = 0.2f;
constexpr float BUBBLE_WIDTH = 1.0f;
constexpr float BUBBLE_HEIGHT = 0.0f;

constexpr float RECEIVE_SHADOW_FACTOR = 0.7f;
constexpr float OUTLINE_WIDTH = 0.25f;
constexpr float EYE_OUTLINE_WIDTH = 0.2f;

// Every character closes its eyes with the same picture.
constexpr const char* BLINK_MATERIAL_NAME = "orrin_blink";
constexpr const char* BLINK_TEXTURE = "models/orrin_final/orrin_blink.bmp";
constexpr int BLINK_SHADER = PROGRAM_DEFAULT_SKIN;

// A material set on a sub-mesh for good (no time limit).
constexpr float PERMANENT = -1.0f;
static_assert(ITEM_FURNITURE >= 0 && ITEM_OBJECTS >= 0 && ITEM_DICKHEAD >= 0 &&
                  ITEM_GUN < CGameWorld::MATERIAL_COUNT &&
                  ITEM_DETONATOR < CGameWorld::MATERIAL_COUNT,
              "the held items' shared materials are among the world's");

float RandomUnit()
{
    return static_cast<float>(KvoRand() & 0x7fff) / static_cast<float>(KVO_RAND_MAX);
}

// Counts a timer down by dt unless it is switched off (negative); stops at 0.
void CountDown(float& fTimer, float dt)
{
    if (fTimer < 0.0f)
        return;
    fTimer -= dt;
    if (fTimer < 0.0f)
        fTimer = 0.0f;
}

CGUIButton* MakeBubblePicture(IRenderDevice* pDevice, const char* pszTexture)
{
    auto* pButton = new CGUIButton(pDevice, BUBBLE_X, BUBBLE_Y, BUBBLE_WIDTH, BUBBLE_HEIGHT);
    pButton->SetImage(pszTexture);
    return pButton;
}
} // namespace

void STForcedMove::Update(float dt)
{
    timeLeft -= dt;
    if (timeLeft < 0.0f)
        timeLeft = 0.0f;
}

CCharacterEntity::CCharacterEntity()
{
    kind = EEntityKind::Character;
    registryFlag = true;
    // Spreads the full updates of throttled characters over frames.
    updateAccumulator = RandomUnit() * UPDATE_SPREAD;
}

CCharacterEntity::~CCharacterEntity()
{
    delete syncedAction;
    delete bubbleBackground;
    delete bubbleArrow;
}

void CCharacterEntity::InitBody(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
    delete bubbleBackground;
    delete bubbleArrow;
    bubbleBackground = MakeBubblePicture(device, BUBBLE_BACKGROUND_TEXTURE);
    bubbleArrow = MakeBubblePicture(device, BUBBLE_ARROW_TEXTURE);
    if (model)
    {
        model->SetReceiveShadowFactor(RECEIVE_SHADOW_FACTOR);
        model->SetPosition(&position);
        model->SetOutlineWidth(OUTLINE_WIDTH);
    }
}

void CCharacterEntity::Init(const char* pszTypeName)
{
    InitBody(pszTypeName);
    if (model)
    {
        model->SetMeshOutlineWidth("eyeL", EYE_OUTLINE_WIDTH);
        model->SetMeshOutlineWidth("eyeR", EYE_OUTLINE_WIDTH);
    }
    if (device)
        blinkMaterial =
            device->GetTexturedMaterial(BLINK_MATERIAL_NAME, BLINK_TEXTURE, BLINK_SHADER);

    CreateActions();

    if (model)
    {
        const CGameWorld* pWorld = CGameWorld::GetInstance();
        for (const STAttachableMesh& mesh : ATTACHABLE_MESHES)
            if (mesh.sharedMaterial != ITEM_OWN)
                model->SetMeshMaterial(pWorld->materialIds[mesh.sharedMaterial], mesh.name,
                                       PERMANENT);
        model->SetMeshVisible("dynamite", false);
        model->SetMeshVisible("lighter", false);
    }
    // Bare hands: the input and the AI always find a current definition.
    SetHeldItem(CKvoString(""));
}

void CCharacterEntity::Update(float dt)
{
    SaveSpawnState();
    UpdateBurning(dt);

    if (deathMode != 0)
    {
        UpdateCorpse(dt);
        return;
    }
    UpdateNoiseLevel();

    if (knockBack.active)
    {
        knockBack.Update(dt, this);
        if (actions)
            actions->Update(dt);
        return;
    }

    if (syncedAction && syncedAction->active)
    {
        // The scene moves the body; the head and spine return to straight.
        animationSpeed = 1.0f;
        spineYaw = 0.0f;
        spineYawTarget = 0.0f;
        const CVector3D vZero(0.0f, 0.0f, 0.0f);
        if (model)
            model->SetBoneRotation("spine", &vZero);
        if (IsTalking())
        {
            const CVector3D vNeck(speech.nodPitch, neckYaw, 0.0f);
            if (model)
                model->SetBoneRotation("neck", &vNeck);
        }
        else
        {
            neckYaw = Lerp(neckYaw, 0.0f, NECK_RETURN_RATE * dt);
            const CVector3D vNeck(0.0f, neckYaw, 0.0f);
            if (model)
                model->SetBoneRotation("neck", &vNeck);
        }
        rootOffset = vZero;
        if (model)
            model->SetRootTranslation(&rootOffset);
        syncedAction->Update(dt);
        UpdateWeaponTrail();
        UpdateDialogue();
        if (kind == EEntityKind::Player)
            UpdateHeadLook();
        return;
    }

    if (isCarried)
    {
        // The carrier moves the body; only the animation runs, at the last full update's pace.
        if (actions)
            actions->Update(frameTime);
        return;
    }

    const float fInterval = GetUpdateInterval();
    smoothingReference = fInterval;
    if (fInterval == NEVER)
        return;
    if (fInterval < 0.0f)
    {
        frameTime = dt;
    }
    else
    {
        updateAccumulator += dt;
        if (updateAccumulator < fInterval)
        {
            // Between full updates: ease the rendered pose and step the animation. The time
            // gathered is handed over once, so the animation keeps the clock's pace.
            UpdateModelPosition();
            UpdateModelRotation();
            animationAccumulator += dt;
            if (animationAccumulator >= ANIMATION_STEP)
            {
                if (actions)
                    actions->Update(animationAccumulator);
                animationAccumulator = 0.0f;
            }
            UpdateDialogue();
            return;
        }
        frameTime = updateAccumulator;
        while (updateAccumulator > fInterval)
            updateAccumulator -= fInterval;
    }

    animationAccumulator = 0.0f;
    UpdateTimers();
    UpdatePassThrough();
    Think();
    UpdateMovement();
    UpdateModelPosition();
    UpdateModelRotation();
    UpdateShake();
    if (actions)
        actions->Update(frameTime);
    UpdateDialogue();
}

float CCharacterEntity::GetUpdateInterval()
{
    if (CTimer::GetInstance().m_fMinFrameTime > 0.0f)
        return EVERY_FRAME;
    if (!model)
        return NEVER;
    if (!model->IsInFrustum())
        return OFF_SCREEN_INTERVAL;
    if (StorySetting(EStorySetting::EveryoneUpdatesEveryFrame))
        return EVERY_FRAME;
    const CBaseEntity* pPlayer = CGameWorld::GetInstance()->GetPlayerEntity();
    if (!pPlayer)
        return EVERY_FRAME;
    const float fDistanceSquared = CVector3D::SqrDist(renderedPosition, pPlayer->position);
    if (fDistanceSquared < NEAR_DISTANCE_SQUARED)
        return EVERY_FRAME;
    if (fDistanceSquared < MIDDLE_DISTANCE_SQUARED)
        return MIDDLE_INTERVAL;
    return FAR_INTERVAL;
}

void CCharacterEntity::UpdateTimers()
{
    // Characters run no lifetime or use suspension.
    CountDown(timer, frameTime);
    CountDown(blinkTime, frameTime);
    CountDown(moodTime, frameTime);
    CountDown(invulnerableTime, frameTime);
    if (moodTime == 0.0f && !IsTalking())
        SetMood(0, 0.0f);
    if (blinkTime == 0.0f && health > 0.0f)
    {
        Blink();
        blinkTime = BLINK_MIN + BLINK_SPREAD * RandomUnit();
    }
}

void CCharacterEntity::Kill()
{
    CBaseEntity::Kill();
    StopTalking();
}

void CCharacterEntity::ApplyWeaponDefinition() {}

CBaseEntity* CCharacterEntity::GetTarget()
{
    if (targetName.GetLength() == 0)
        return nullptr;
    return CGameWorld::GetInstance()->FindEntity(targetName.GetText(), false);
}
