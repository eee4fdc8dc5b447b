/*
 * CShadowManager: the shadow maps seen from the first light: the dynamic and static caster
 * lists, their depth targets, the light camera and the shadow sphere.
 *
 * The dynamic map ("ShadowMap") is redrawn every shadowed frame from the dynamic casters in
 * the light's view; the static map ("StaticShadowMap") only when a refresh is asked for, from
 * the static casters, always from the built-in light directions. Each map keeps the light
 * matrices it was drawn with, and the lit programs get each map with its own matrix: the
 * dynamic map's in texture matrix 0, the static map's in texture matrix 1.
 *
 * While static shadows are redrawn every frame, the hidden sphere is the only caster of both
 * maps. Models must leave both lists before they are deleted.
 *
 * Created on first use through GetInstance. Deleted by the device's shutdown.
 */
#pragma once

#include "shared/KvoVector.h"
#include "shared/Singleton.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Vector3D.h"

class CFlatCamera;
class IModel;

class CShadowManager : public ISingleton<CShadowManager>
{
  public:
    static constexpr int NO_TARGET = 0xffff;
    // The side of both maps, in texels.
    static constexpr int SHADOW_MAP_SIZE = 4096;

    CShadowManager();
    ~CShadowManager();
    CShadowManager(const CShadowManager&) = delete;
    CShadowManager& operator=(const CShadowManager&) = delete;

    // Append unless the model is already in that list. Model objects enter and leave the lists
    // through IModel::SetShadowCaster and IModel::SetStaticShadowCaster, and leave both when
    // they are deleted.
    void AddDynamicCaster(IModel* model);
    void AddStaticCaster(IModel* model);
    // Remove the first occurrence, keeping the order of the rest; nothing when absent.
    void RemoveDynamicCaster(IModel* model);
    void RemoveStaticCaster(IModel* model);

    // The "ShadowMap" target, the light camera and the hidden sphere, once.
    void CreateShadowMap();
    // The "StaticShadowMap" target, once.
    void CreateStaticShadowMap();
    // The passes; nothing before their target exists.
    void RenderShadowMap();
    void RenderStaticShadowMap();

    // For a lit program in use: from *unit on, the dynamic map (texture matrix of the unit
    // active at entry, sampler "ShadowMapS") and on the next unit the static map with its own
    // matrix ("StaticShadowMapS"; the dynamic map again while there is no static map, so that
    // both samplers always read a map of the right light); "ShadowMapRes" is the map's side.
    // *unit is left on the last unit used. False, binding nothing, while there is no dynamic
    // map. The model matrix, when given, is applied before the light's view.
    bool BindShadowMaps(int* unit, const CMatrix4x4* model);

    // The fixed shadow frustum; false (outputs untouched) while none was given.
    bool GetShadowFrustum(float* size, CVector3D* direction, CVector3D* centre) const;
    // Fixes the dynamic map's frustum: an orthographic box of size x 1.6 by size around the
    // centre, seen along the direction. It stays fixed from then on.
    void SetShadowFrustum(float size, const CVector3D* direction, const CVector3D* centre);

    // After a display-mode change, once every target followed the new screen size: both maps
    // back to their own size.
    void ResizeShadowMaps();

    // Seconds during which the dynamic pass draws only models that cast shadows.
    void SetRestrictTime(float seconds) { m_fRestrictTime = seconds; }
    float GetRestrictTime() const { return m_fRestrictTime; }

    // The parts of the passes that do not touch OpenGL. The restriction counts down by a frame
    // time (the engine clock's in the pass); the casters of a list draw their depth.
    void AdvanceRestrictTime(float frameTime);
    void DrawDynamicCasters();
    void DrawStaticCasters();

    unsigned int GetDynamicCasterCount() const { return m_DynamicCasters.GetCount(); }
    unsigned int GetStaticCasterCount() const { return m_StaticCasters.GetCount(); }
    // Null past the end of the list.
    IModel* GetDynamicCaster(unsigned int index);
    IModel* GetStaticCaster(unsigned int index);

    int GetShadowMapTarget() const { return m_nShadowMapTarget; }
    int GetStaticShadowMapTarget() const { return m_nStaticShadowMapTarget; }
    CFlatCamera* GetLightCamera() const { return m_pLightCamera; }
    // Null until the dynamic map exists.
    IModel* GetShadowSphere() const { return m_pShadowSphere; }
    const CMatrix4x4& GetLightProjection() const { return m_LightProjection; }
    const CMatrix4x4& GetLightView() const { return m_LightView; }
    const CMatrix4x4& GetStaticLightProjection() const { return m_StaticLightProjection; }
    const CMatrix4x4& GetStaticLightView() const { return m_StaticLightView; }

  private:
    // One pass: near and far planes, the target bound and the light placed, the light
    // matrices kept, the casters drawn.
    void RenderPass(int target, bool forceLightSetup, bool staticPass);
    // The sphere alone while static shadows are redrawn every frame, else the list.
    void DrawCasters(CKvoVector<IModel*>& casters, bool restrict);
    static void AddUnique(CKvoVector<IModel*>& list, IModel* model);
    static void RemoveFirst(CKvoVector<IModel*>& list, IModel* model);
    // Loads bias x light projection x light view (x model) into the active unit's texture
    // matrix.
    static void LoadShadowMatrix(const CMatrix4x4& projection, const CMatrix4x4& view,
                                 const CMatrix4x4* model);

    CKvoVector<IModel*> m_DynamicCasters{500, 10};
    CKvoVector<IModel*> m_StaticCasters{200, 10};
    int m_nShadowMapTarget = NO_TARGET;
    int m_nStaticShadowMapTarget = NO_TARGET;
    CFlatCamera* m_pLightCamera = nullptr;
    IModel* m_pShadowSphere = nullptr;
    // The light matrices of the last dynamic pass, and those of the last static pass.
    CMatrix4x4 m_LightProjection;
    CMatrix4x4 m_LightView;
    CMatrix4x4 m_StaticLightProjection;
    CMatrix4x4 m_StaticLightView;
    bool m_bFixedFrustum = false;
    CVector3D m_FrustumCentre;
    CVector3D m_FrustumDirection;
    float m_fFrustumSize = 0.0f;
    float m_fRestrictTime = 0.0f;
};
