// What the story characters share (see StoryCharacter.h).
#include "story/cast/StoryCharacter.h"

#include "V7R/IModel.h"
#include "ai/core/AIBase.h"
#include "ai/workers/Pawn.h"
#include "gui/GUIButton.h"
#include "shared/Random.h"
#include "world/GameWorld.h"

#include <cstdio>

namespace
{
// "face0" .. "face3".
constexpr int FACES = 4;
// A new random face is drawn again at most this many times while it repeats the last one.
constexpr int FACE_REDRAWS = 10;
constexpr int EYEBROWS = 4;
// The raised eyebrows are kept for the moods that ask for them.
constexpr int RAISED_EYEBROWS = 1;
constexpr int EYEBROW_REDRAWS = 10;
constexpr float RECEIVE_SHADOW_FACTOR = 0.8f;
constexpr float OUTLINE_WIDTH = 0.3f;

constexpr const char* BUBBLE_BACKGROUND_TEXTURE = "Textures/dialogbackground.bmp";
constexpr const char* BUBBLE_ARROW_TEXTURE = "Textures/dialogarrow.tga";

CGUIButton* MakeBubblePicture(IRenderDevice* pDevice, const char* pszTexture)
{
    // Placed as every character's bubble pictures are; the bubble moves them when it draws.
    auto* pButton = new CGUIButton(pDevice, 0.0f, 0.2f, 1.0f, 0.0f);
    pButton->SetImage(pszTexture);
    return pButton;
}
} // namespace

namespace StoryCharacter
{
void Init(CPawn& character, const char* pszTypeName, CAIBase* pController)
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

void Activate(CPawn& character)
{
    character.AddToScene();
    if (CGameWorld::GetInstance()->editorEnabled)
        return;
    character.LeaveTiles();
    if (character.ai)
        character.ai->SetBehaviour(EBehaviourType::None);
}

void Deactivate(CPawn& character)
{
    character.RemoveFromScene();
    if (character.ai)
        character.ai->ClearPath();
}

void ShowFace(CPawn& character, int nFace)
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

void PickRandomFace(CPawn& character)
{
    int nFace = KvoRand() % FACES;
    for (int redraws = 0; nFace == character.lastRandomFace && redraws < FACE_REDRAWS; ++redraws)
        nFace = KvoRand() % FACES;
    character.lastRandomFace = nFace;
    character.SetSkin(nFace);
}

void PickRandomEyebrows(CPawn& character)
{
    int nBrows = KvoRand() % EYEBROWS;
    for (int redraws = 0; (nBrows == RAISED_EYEBROWS || nBrows == character.lastRandomEyebrows) &&
                          redraws < EYEBROW_REDRAWS;
         ++redraws)
        nBrows = KvoRand() % EYEBROWS;
    character.lastRandomEyebrows = nBrows;
    character.ShowEyebrows(nBrows);
}
} // namespace StoryCharacter
