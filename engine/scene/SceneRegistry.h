/*
 * CSceneRegistry: what is in the scene: the model objects the game created through the device,
 * the highlighted models, and the sprites drawn with the 3D scene. It owns what is on its lists.
 * Created on first use, deleted (with what it still lists) by the device's shutdown.
 */
#pragma once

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

    IModel* CreateModel(const char* file, const CVector3D* position, const CVector3D* rotation);
    void DeleteModel(IModel* model);
    void AddModel(IModel* model);
    void RemoveModel(IModel* model);
    ISprite* CreateSprite(float x, float y, float width, float height, const char* texture,
                          const float* colour, const float* uvRect);
    void DeleteSprite(IMesh* sprite);
    void RemoveSprite(IMesh* sprite);
    void AddHighlight(IModel* model);
    void RemoveHighlight(IModel* model);
    void ClearHighlights();
};
