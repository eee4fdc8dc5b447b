// CModelManager: one model per ".cds" path.
#include "models/ModelManager.h"

#include "animation/AnimationLibrary.h"
#include "models/Model.h"
#include "shared/KvoString.h"

#include <cstdlib>
#include <cstring>

// Models are found by the exact text of their path and made on the first miss. Paths short enough
// for a hash key are looked up in m_Models, longer ones by a strcmp scan of m_LongPaths, and both
// kinds are appended to m_Order, the list through which they are deleted. LoadAnimation goes
// through GetModel, so asking for an animation can create and cache the model too.
CModelManager::CModelManager() = default;

CModelManager::~CModelManager()
{
    for (auto* node = m_Order.GetHead(); node; node = node->next)
        delete node->value;
    // These strings came from strdup, hence free rather than delete; their models are already gone
    // through m_Order.
    for (auto* node = m_LongPaths.GetHead(); node; node = node->next)
        free(node->value.path);
    m_Models.Clear();
}

CModel* CModelManager::GetModel(const char* path)
{
    if (!path)
        return nullptr;
    const bool keyed = strlen(path) < KVO_HASH_KEY_SIZE;
    if (keyed)
    {
        if (auto* entry = m_Models.Find(path))
            return entry->value;
    }
    else
    {
        for (auto* node = m_LongPaths.GetHead(); node; node = node->next)
            if (strcmp(node->value.path, path) == 0)
                return node->value.model;
    }
    CModel* model = new CModel(path);
    if (keyed)
        m_Models.Add(path, model);
    else
        m_LongPaths.PushBack(STLongPath{strdup(path), model});
    m_Order.PushBack(model);
    return model;
}

int CModelManager::LoadAnimation(const char* modelPath, const char* animationPath)
{
    CModel* model = GetModel(modelPath);
    if (!model || !model->GetAnimationLibrary() || !animationPath)
        return 0;
    return model->GetAnimationLibrary()->LoadAnimation(animationPath) ? 1 : 0;
}
