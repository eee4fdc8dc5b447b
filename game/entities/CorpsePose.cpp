// A body's face hidden and its death pose held (see CorpsePose.h).
#include "entities/CorpsePose.h"

#include "V7R/IModel.h"
#include "entities/ActionController.h"
#include "entities/BaseEntity.h"

#include <cstdio>

namespace
{
// The mesh names are numbered from zero, so each part covers 0 to 3, as in "face0" to "face3".
constexpr int FACE_VARIANTS = 4;
} // namespace

void HideFaceMeshes(IModel* pModel)
{
    if (!pModel)
        return;
    // Room for the longest name built here, "face3", with its terminator.
    char szMesh[16];
    for (const char* pszPart : {"face", "eyeL", "eyeR"})
        for (int i = 0; i < FACE_VARIANTS; ++i)
        {
            std::snprintf(szMesh, sizeof(szMesh), "%s%d", pszPart, i);
            pModel->SetMeshVisible(szMesh, false);
        }
}

void HoldDeathPose(CBaseEntity* pBody, const char* pszPose)
{
    if (!pBody)
        return;
    if (pBody->actions)
    {
        // A body without this action keeps its current one, yet its model is still posed below.
        CAction* pAction = pBody->actions->GetAction(pszPose);
        if (pAction && pBody->actions->current != pAction)
            pBody->actions->SetAction(pAction);
    }
    if (pBody->model)
        pBody->model->SetAnimation(pszPose, DEATH_POSE_TIME);
}
