// CSceneRegistry: the scene's lists of models, highlighted models and sprites, and drawing
// them.
#include "scene/SceneRegistry.h"

#include "V7R/RenderValues.h"

#include "V7R/IMesh.h"
#include "V7R/IModel.h"
#include "fx/FXManager.h"
#include "materials/MaterialManager.h"
#include "modelobj/ModelObj.h"
#include "models/GPUMeshManager.h"
#include "sprites/Sprite.h"

#include <cstring>

namespace
{

// The scene is kept as three flat lists of pointers, searched one by one by address, with their
// order preserved because it is also the drawing order. Models and sprites are owned through their
// own lists, while the highlight list only refers to models. A model must therefore leave the
// highlight list before it is deleted, as DeleteModel and Clear see to. The render methods walk
// the lists first and flush the mesh queue last.
template <class T> int IndexOf(CKvoVector<T*>& list, const T* item)
{
    for (unsigned int i = 0; i < list.GetCount(); ++i)
    {
        if (list.At(i) == item)
            return static_cast<int>(i);
    }
    return -1;
}

// Takes the item off the list, keeping the others' order; false when it is not listed.
template <class T> bool Unlist(CKvoVector<T*>& list, const T* item)
{
    const int at = IndexOf(list, item);
    if (at < 0)
        return false;
    const unsigned int count = list.GetCount();
    // Later items move down one place before the list is cut: removing B from A, B, C, D gives A,
    // C, D, D and then A, C, D. Only the first occurrence goes, which is enough because the Add
    // methods refuse duplicates.
    for (unsigned int j = static_cast<unsigned int>(at) + 1; j < count; ++j)
    {
        T* next = list.At(j);
        list.At(j - 1) = next;
    }
    list.SetSize(count - 1);
    return true;
}

template <class T> void Append(CKvoVector<T*>& list, T* item)
{
    list.At(list.GetCount()) = item;
}

// The mesh draw queue, with back faces culled through the material cache so that it knows.
void FlushMeshes()
{
    CMaterialManager::GetInstance()->ApplyCulling(MATERIAL_CULL_BACK);
    CGPUMeshManager::GetInstance()->FlushQueue();
}

} // namespace

CSceneRegistry::CSceneRegistry() = default;

CSceneRegistry::~CSceneRegistry()
{
    Clear();
}

IModel* CSceneRegistry::GetModel(unsigned int index) const
{
    // The index is checked first because At with an index equal to the count is how Append grows
    // the list. The cast is there to call At from a const method.
    return index < m_Models.GetCount() ? const_cast<CKvoVector<IModel*>&>(m_Models).At(index)
                                       : nullptr;
}

IModel* CSceneRegistry::GetHighlighted(unsigned int index) const
{
    return index < m_Highlighted.GetCount()
               ? const_cast<CKvoVector<IModel*>&>(m_Highlighted).At(index)
               : nullptr;
}

IModel* CSceneRegistry::CreateModel(const char* file, const CVector3D* position,
                                    const CVector3D* rotation)
{
    // The test is case-sensitive and matches anywhere in the name, so "tree.cds.bak" passes and
    // "tree.CDS" does not.
    if (!file || !strstr(file, ".cds"))
        return nullptr;
    CModelObj* model = new CModelObj(file);
    // The type is spelled out because the list holds IModel pointers and the argument is a
    // CModelObj pointer, from which T could not be deduced.
    Append<IModel>(m_Models, model);
    model->SetPosition(position);
    model->SetRotation(rotation);
    return model;
}

void CSceneRegistry::DeleteModel(IModel* model)
{
    if (!model)
        return;
    // HasInstance keeps a deletion from creating the effects manager just to tell it to forget a
    // model. This comes before the delete, while the pointer is still valid.
    if (CFXManager::HasInstance())
        CFXManager::GetInstance()->ForgetModel(model);
    Unlist(m_Highlighted, model);
    Unlist(m_Models, model);
    delete model;
}

void CSceneRegistry::AddModel(IModel* model)
{
    // A model listed twice would be deleted twice by Clear.
    if (!model || IndexOf(m_Models, model) >= 0)
        return;
    Append(m_Models, model);
}

void CSceneRegistry::RemoveModel(IModel* model)
{
    Unlist(m_Models, model);
}

ISprite* CSceneRegistry::CreateSprite(float x, float y, float width, float height,
                                      const char* texture, const float* colour, const float* uvRect)
{
    // Blend mode 10 for the sprites of the scene.
    CSprite* sprite = new CSprite(x, y, width, height, texture, colour, uvRect, BLEND_SPRITE_ALPHA);
    // Stored as the IMesh part, the same pointer type that DeleteSprite and RemoveSprite compare
    // with and delete through.
    m_Sprites.At(m_Sprites.GetCount()) = static_cast<IMesh*>(sprite);
    return sprite;
}

void CSceneRegistry::DeleteSprite(IMesh* sprite)
{
    if (!sprite)
        return;
    Unlist(m_Sprites, sprite);
    delete sprite;
}

void CSceneRegistry::RemoveSprite(IMesh* sprite)
{
    Unlist(m_Sprites, sprite);
}

void CSceneRegistry::AddHighlight(IModel* model)
{
    if (!model || IndexOf(m_Highlighted, model) >= 0)
        return;
    model->SetHighlighted(true);
    Append(m_Highlighted, model);
}

void CSceneRegistry::RemoveHighlight(IModel* model)
{
    if (!model)
        return;
    // The flag is cleared even when the model is not on the list.
    model->SetHighlighted(false);
    Unlist(m_Highlighted, model);
}

void CSceneRegistry::ClearHighlights()
{
    // The flags live in the models, so they are reset before the list that reaches them is
    // emptied.
    for (unsigned int i = 0; i < m_Highlighted.GetCount(); ++i)
        m_Highlighted.At(i)->SetHighlighted(false);
    m_Highlighted.SetSize(0);
}

void CSceneRegistry::UpdateModels()
{
    for (unsigned int i = 0; i < m_Models.GetCount(); ++i)
        m_Models.At(i)->UpdateMaterialTimers();
}

void CSceneRegistry::RenderHighlighted()
{
    for (unsigned int i = 0; i < m_Highlighted.GetCount(); ++i)
    {
        IModel* model = m_Highlighted.At(i);
        if (model->IsInFrustum())
            model->Render();
    }
    FlushMeshes();
}

void CSceneRegistry::RenderAll()
{
    for (unsigned int i = 0; i < m_Models.GetCount(); ++i)
    {
        IModel* model = m_Models.At(i);
        // A highlighted model is rendered here even outside the frustum, while RenderHighlighted
        // skips it there.
        if (model->IsInFrustum() || model->IsCullingExempt() || model->IsHighlighted())
            model->Render();
    }
    RenderSprites();
    CMaterialManager::GetInstance()->ApplyMaterial(MATERIAL_NONE);
    FlushMeshes();
}

void CSceneRegistry::RenderSprites()
{
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites.At(i)->Render();
}

void CSceneRegistry::Clear()
{
    // Highlights of models about to go would dangle.
    m_Highlighted.SetSize(0);
    // Only listed models are deleted, so one taken off with RemoveModel survives. Emptying each
    // list afterwards lets the destructor call Clear again without deleting anything twice.
    for (unsigned int i = 0; i < m_Models.GetCount(); ++i)
        delete m_Models.At(i);
    m_Models.SetSize(0);
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i)
        delete m_Sprites.At(i);
    m_Sprites.SetSize(0);
}
