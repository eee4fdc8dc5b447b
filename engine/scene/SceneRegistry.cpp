// CSceneRegistry: the lists come with the model objects and sprites; until then nothing is
// created and there is nothing to list.
#include "scene/SceneRegistry.h"

CSceneRegistry::CSceneRegistry() = default;

CSceneRegistry::~CSceneRegistry() = default;

IModel* CSceneRegistry::CreateModel(const char* file, const CVector3D* position,
                                    const CVector3D* rotation)
{
    return nullptr;
}

void CSceneRegistry::DeleteModel(IModel* model) {}

void CSceneRegistry::AddModel(IModel* model) {}

void CSceneRegistry::RemoveModel(IModel* model) {}

ISprite* CSceneRegistry::CreateSprite(float x, float y, float width, float height,
                                      const char* texture, const float* colour,
                                      const float* uvRect)
{
    return nullptr;
}

void CSceneRegistry::DeleteSprite(IMesh* sprite) {}

void CSceneRegistry::RemoveSprite(IMesh* sprite) {}

void CSceneRegistry::AddHighlight(IModel* model) {}

void CSceneRegistry::RemoveHighlight(IModel* model) {}

void CSceneRegistry::ClearHighlights() {}
