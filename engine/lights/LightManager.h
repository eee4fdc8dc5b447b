/*
 * CLightManager: the directional lights of the scene. Light n is OpenGL light GL_LIGHT0 + n;
 * the shaders read the lights from the OpenGL state, and the shadow code aims its light camera
 * along the first light. Created on first use (the device hands it out as ILightManager),
 * deleted by the device's shutdown; nothing removes a single light.
 *
 * GL_POSITION is taken through the modelview matrix current when it is set: a light added at
 * start-up, under the device's initial view, stays fixed relative to the eye.
 */
#pragma once

#include "V7R/ILightManager.h"
#include "shared/KvoVector.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

// One light, 26 32-bit words.
struct STLight
{
    int32_t enabled;
    float diffuse[4];
    float specularUnused[4]; // (0, 0, 0, 1); nothing reads it
    float ambient[4];
    CVector3D direction;        // the current stored direction
    CVector3D initialDirection; // the direction the light was added with
    int32_t reserved[5];
};
static_assert(sizeof(STLight) == 26 * 4);

class CLightManager : public ILightManager, public ISingleton<CLightManager>
{
  public:
    // The fixed-function pipeline guarantees eight lights; no more are handed out.
    static constexpr int MAX_LIGHTS = 8;

    CLightManager();
    ~CLightManager() override = default;

    // The new light's number; -1 (and nothing set) once MAX_LIGHTS lights exist.
    int AddLight(const CVector3D* direction, const float* ambient, const float* diffuse) override;
    // A transient change moves the GL light only; the stored direction stays. Numbers that
    // name no light are ignored.
    void SetLightDirection(int light, const CVector3D* direction, bool transient) override;
    // The stored direction (x, y, z, w); null for a number that names no light. The pointer
    // stays valid for the manager's life.
    float* GetLightDirection(int light) override;
    // The record of a light; null for a number that names no light.
    STLight* GetLight(int light);
    int GetLightCount() const { return static_cast<int>(m_Lights.GetCount()); }

  private:
    // Room for every light from the start, so that records never move.
    CKvoVector<STLight> m_Lights;
};
