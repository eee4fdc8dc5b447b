// CLightManager: the light records come with the lighting work; until then no light is made
// and every light number names none.
#include "lights/LightManager.h"

int CLightManager::AddLight(const CVector3D* direction, const float* ambient,
                            const float* diffuse)
{
    return -1;
}

void CLightManager::SetLightDirection(int light, const CVector3D* direction, bool transient) {}

float* CLightManager::GetLightDirection(int light)
{
    return nullptr;
}
