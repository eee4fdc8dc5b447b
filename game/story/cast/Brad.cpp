/*
 * Brad: his set-up (shared with Mike), his workout actions, the grab of a zombie, his head
 * following whom a script has him look at, and the four faces Dick and Mike use too.
 */
#include "ai/workers/AIPawn.h"
#include "ai/workers/Pawn.h"
#include "story/cast/Brad.h"

#include "V7R/IModel.h"
#include "entities/Action.h"
#include "entities/ActionController.h"
#include "entities/CharacterActions.h"
#include "entities/CharacterText.h"
#include "gui/GUIButton.h"
#include "shared/Random.h"
#include "shared/Timer.h"
#include "shared/maths/MathHelpers.h"
#include "sound/SoundGroupManager.h"
#include "sound/SoundGroups.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int FACES = 4;
// A new random face is drawn again at most this many times while it repeats the last one.
constexpr int FACE_REDRAWS = 10;
constexpr float RECEIVE_SHADOW_FACTOR = 0.8f;
constexpr float OUTLINE_WIDTH = 0.3f;
constexpr float NECK_FOLLOW_RATE = 5.0f;
constexpr float NECK_RETURN_RATE = 10.0f;
constexpr int GRAB_FRAME = 9;
constexpr float GRAB_SHAKE = 2.0f;
constexpr float GRAB_SHAKE_SECONDS = 0.15f;

constexpr const char* BUBBLE_BACKGROUND_TEXTURE = "Textures/dialogbackground.bmp";
constexpr const char* BUBBLE_ARROW_TEXTURE = "Textures/dialogarrow.tga";

constexpr STActionRow BRAD_ROWS[] = {
    {"relax", "", true, 0, 0.0f, false, false, true},
    {"walk", "", true, 0, 0.5f, false, false, true},
    {"walkinit", "walk", false, 1, 0.25f, false, false, true},
    {"walkend", "relax", false, 1, 0.1f, false, false, true},
    {"workout", "", true, 1, 0.0f, true, false, false},
    {"workoutrelax", "workout", false, 1, 0.0f, true, false, false},
    {"workoutinit", "workout", false, 1, 0.0f, true, false, false},
    {"workoutend", "relax", false, 1, 0.0f, true, false, false},
    {"closedoor", "relax", false, 2, 0.0f, false, false, true},
    {"bradgrabzombieinit", "bradgrabzombieloop", false, 10, 0.0f, false, false, true},
    {"bradgrabzombieloop", "", true, 10, 0.0f, false, false, true},
};

CGUIButton* MakeBubblePicture(IRenderDevice* pDevice, const char* pszTexture)
{
    // Placed as every character's bubble pictures are; the bubble moves them when it draws.
    auto* pButton = new CGUIButton(pDevice, 0.0f, 0.2f, 1.0f, 0.0f);
    pButton->SetImage(pszTexture);
    return pButton;
}

void SetNeck(IModel* pModel, float fYaw)
{
    if (!pModel)
        return;
    const CVector3D vNeck(0.0f, fYaw, 0.0f);
    pModel->SetBoneRotation("neck", &vNeck);
}
} // namespace

CBrad::CBrad()
{
    moveSpeed = 80.0f;
    turnSpeed = 20.0f;
}

void CBrad::InitStoryCharacter(CPawn& character, const char* pszTypeName, CAIBase* pController)
{
    character.CBaseEntity::Init(pszTypeName);
    character.CreateActions();

    delete character.bubbleBackground;
    delete character.bubbleArrow;
    character.bubbleBackground = MakeBubblePicture(character.device, BUBBLE_BACKGROUND_TEXTURE);
    character.bubbleArrow = MakeBubblePicture(character.device, BUBBLE_ARROW_TEXTURE);

    if (IModel* pModel = character.model)
    {
        pModel->SetReceiveShadowFactor(RECEIVE_SHADOW_FACTOR);
        pModel->SetPosition(&character.position);
        pModel->SetOutlineWidth(OUTLINE_WIDTH);
    }

    delete character.ai;
    character.ai = pController;
    if (pController)
    {
        pController->Init();
        pController->blockerMask = 0; // a story character goes anywhere
    }
}

void CBrad::Init(const char* pszTypeName)
{
    InitStoryCharacter(*this, pszTypeName, new CAIPawn(this));
}

void CBrad::CreateActions()
{
    delete actions;
    actions = new CActionController(this);
    for (const STActionRow& row : BRAD_ROWS)
        actions->AddAction(row.name, row.nextName, row.loop ? 1 : 0, row.priority, row.speedFactor,
                           row.locked, row.noCollision, row.pushable);
    actions->SetAction(actions->GetAction("workout"));
}

void CBrad::OnActionFrame(const char* pszAction, int nFrame)
{
    if (nFrame != GRAB_FRAME || !SameText(pszAction, "bradgrabzombieinit"))
        return;
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_CLOTHES, this, false, true,
                                                          nullptr);
    ShakeCamera(GRAB_SHAKE, GRAB_SHAKE_SECONDS);
}

void CBrad::UpdateHeadLook()
{
    const float dt = frameTime;
    spineYaw = 0.0f;
    if (headLookOff)
    {
        neckYaw = (1.0f - std::fmin(1.0f, NECK_RETURN_RATE * dt)) * neckYaw;
        SetNeck(model, neckYaw);
        return;
    }
    CBaseEntity* pTarget =
        lookTime > 0.0f ? CGameWorld::GetInstance()->FindEntity(TextOf(lookTargetName), false)
                        : nullptr;
    float fAngle = 0.0f;
    if (pTarget && pTarget != this)
    {
        CVector3D v = pTarget->renderedPosition - renderedPosition;
        v.y = 0.0f;
        v.Normalize();
        fAngle = std::acos(std::fmin(facing * v, 1.0f));
        if (CVector3D::SCross(facing, v).y < 0.0f)
            fAngle = -fAngle;
        fAngle = std::fmax(-NECK_LIMIT, std::fmin(NECK_LIMIT, fAngle));
        if (std::isnan(fAngle))
            fAngle = 0.0f;
    }
    const float t = std::fmin(1.0f, NECK_FOLLOW_RATE * dt);
    neckYaw = (1.0f - t) * neckYaw + t * fAngle;
    // The neck is posed every frame: posed only without a target, the look would never show.
    SetNeck(model, neckYaw);
}

void CBrad::SetMood(int nMood, float fSeconds)
{
    if (nMood == 0)
    {
        SetSkin(0);
        return;
    }
    if (nMood >= 1 && nMood <= 3)
        SetSkin(nMood);
    moodTime = fSeconds;
}

void CBrad::Activate()
{
    ActivateStoryCharacter(*this);
}

void CBrad::Deactivate()
{
    DeactivateStoryCharacter(*this);
}

void CBrad::ShowFace(CPawn& character, int nFace)
{
    character.skin = nFace;
    if (!character.model)
        return;
    for (int i = 0; i < FACES; ++i)
    {
        char szMesh[16];
        std::snprintf(szMesh, sizeof(szMesh), "face%i", i);
        character.model->SetMeshVisible(szMesh, i == nFace);
    }
}

void CBrad::PickRandomFaceOf(CPawn& character)
{
    int nFace = KvoRand() % FACES;
    for (int redraws = 0; nFace == character.lastRandomFace && redraws < FACE_REDRAWS; ++redraws)
        nFace = KvoRand() % FACES;
    character.lastRandomFace = nFace;
    character.SetSkin(nFace);
}

void CBrad::ActivateStoryCharacter(CPawn& character)
{
    character.AddToScene();
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    character.LeaveTiles();
    if (character.ai)
        character.ai->SetBehaviour(EBehaviourType::None);
}

void CBrad::DeactivateStoryCharacter(CPawn& character)
{
    character.RemoveFromScene();
    if (character.ai)
        character.ai->ClearPath();
}
