/*
 * CLightManager: the directional lights of the scene (light n is GL_LIGHT0 + n). Created on
 * first use (the device hands it out as ILightManager), deleted by the device's shutdown.
 */
#pragma once

#include "V7R/ILightManager.h"
#include "shared/Singleton.h"

class CLightManager : public ILightManager, public ISingleton<CLightManager>
{
public:
    int AddLight(const CVector3D* direction, const float* ambient, const float* diffuse) override;
    void SetLightDirection(int light, const CVector3D* direction, bool transient) override;
    float* GetLightDirection(int light) override;
};
