/*
 * CShadowManager: the shadow maps seen from the first light: the dynamic and static caster lists,
 * their depth targets, the light camera and the shadow sphere. Created on first use through
 * GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/KvoVector.h"
#include "shared/Singleton.h"

class IModel;

class CShadowManager : public ISingleton<CShadowManager>
{
  public:
    CShadowManager();
    ~CShadowManager();

    // The caster lists: a model is appended unless it is on that list already; removing takes
    // off its first occurrence and keeps the order of the rest (nothing when it is absent).
    // Model objects enter and leave them through IModel::SetShadowCaster and
    // IModel::SetStaticShadowCaster, and leave both when they are deleted.
    void AddDynamicCaster(IModel* model) { Add(&m_DynamicCasters, model); }
    void RemoveDynamicCaster(IModel* model) { Remove(&m_DynamicCasters, model); }
    void AddStaticCaster(IModel* model) { Add(&m_StaticCasters, model); }
    void RemoveStaticCaster(IModel* model) { Remove(&m_StaticCasters, model); }
    unsigned int GetDynamicCasterCount() const { return m_DynamicCasters.GetCount(); }
    unsigned int GetStaticCasterCount() const { return m_StaticCasters.GetCount(); }
    IModel* GetDynamicCaster(unsigned int i)
    {
        return i < GetDynamicCasterCount() ? m_DynamicCasters.At(i) : nullptr;
    }
    IModel* GetStaticCaster(unsigned int i)
    {
        return i < GetStaticCasterCount() ? m_StaticCasters.At(i) : nullptr;
    }

  private:
    static void Add(CKvoVector<IModel*>* list, IModel* model);
    static void Remove(CKvoVector<IModel*>* list, IModel* model);

    CKvoVector<IModel*> m_DynamicCasters{500, 10};
    CKvoVector<IModel*> m_StaticCasters{200, 10};
};
