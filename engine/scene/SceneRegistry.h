/*
 * CSceneRegistry: what is in the scene: the model objects the game created through the device,
 * the highlighted models, and the sprites drawn with the 3D scene. It owns what is on its lists:
 * deleting through it deletes the object, and its destruction deletes what is still listed.
 * Created on first use, deleted (with what it still lists) by the device's shutdown.
 *
 * A model or sprite taken off its list with RemoveModel or RemoveSprite is no longer owned
 * here; the game deletes it (DeleteModel deletes a model whether listed or not).
 */
#pragma once

#include "shared/KvoVector.h"
#include "shared/Singleton.h"

class CVector3D;
class IMesh;
class IModel;
class ISprite;

class CSceneRegistry : public ISingleton<CSceneRegistry>
{
  public:
    CSceneRegistry();
    ~CSceneRegistry();
    CSceneRegistry(const CSceneRegistry&) = delete;
    CSceneRegistry& operator=(const CSceneRegistry&) = delete;

    // A model object of a ".cds" file, listed, placed and turned; null (and nothing made) when
    // the name does not contain ".cds".
    IModel* CreateModel(const char* file, const CVector3D* position, const CVector3D* rotation);
    // Unhighlights and unlists the model if it is there, then deletes it in any case.
    void DeleteModel(IModel* model);
    // Lists a model not listed yet (null is ignored).
    void AddModel(IModel* model);
    // Unlists the model without deleting it; it stays highlighted if it was.
    void RemoveModel(IModel* model);

    ISprite* CreateSprite(float x, float y, float width, float height, const char* texture,
                          const float* colour, const float* uvRect);
    // Unlists the sprite if it is there, then deletes it in any case.
    void DeleteSprite(IMesh* sprite);
    // Unlists the sprite without deleting it; nothing changes when it is not listed.
    void RemoveSprite(IMesh* sprite);

    // The highlight list: each listed model has its highlighted flag set.
    void AddHighlight(IModel* model);
    void RemoveHighlight(IModel* model);
    void ClearHighlights();
    bool HasHighlighted() const { return m_Highlighted.GetCount() > 0; }

    // Every model's material timers, in list order.
    void UpdateModels();
    // The highlighted models in the view frustum, then the mesh draw queue.
    void RenderHighlighted();
    // Every model in the frustum, exempt from culling or highlighted; the sprites; then the
    // mesh draw queue.
    void RenderAll();
    // The sprites' quads into the batch renderer's geometry batches.
    void RenderSprites();
    // Deletes every model and every sprite and empties those lists.
    void Clear();

    unsigned int GetModelCount() const { return m_Models.GetCount(); }
    IModel* GetModel(unsigned int index) const;
    unsigned int GetHighlightCount() const { return m_Highlighted.GetCount(); }
    IModel* GetHighlighted(unsigned int index) const;
    int GetSpriteCount() const { return static_cast<int>(m_Sprites.GetCount()); }

  private:
    CKvoVector<IModel*> m_Models;
    CKvoVector<IModel*> m_Highlighted;
    // Sprites in creation order, by their IMesh part.
    CKvoVector<IMesh*> m_Sprites;
};
