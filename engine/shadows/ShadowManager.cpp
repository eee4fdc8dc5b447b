// CShadowManager: the shadow maps seen from the first light: the dynamic and static caster lists,
// their depth targets, the light camera and the shadow sphere.
#include "shadows/ShadowManager.h"

CShadowManager::CShadowManager() = default;

CShadowManager::~CShadowManager() = default;

void CShadowManager::Add(CKvoVector<IModel*>* list, IModel* model)
{
    for (unsigned int i = 0; i < list->GetCount(); ++i)
    {
        if (list->At(i) == model)
            return;
    }
    list->At(list->GetCount()) = model;
}

void CShadowManager::Remove(CKvoVector<IModel*>* list, IModel* model)
{
    const unsigned int count = list->GetCount();
    for (unsigned int i = 0; i < count; ++i)
    {
        if (list->At(i) != model)
            continue;
        for (unsigned int j = i + 1; j < count; ++j)
        {
            IModel* next = list->At(j);
            list->At(j - 1) = next;
        }
        list->SetSize(count - 1);
        return;
    }
}
