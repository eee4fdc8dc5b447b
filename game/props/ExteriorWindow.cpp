/*
 * CExteriorWindow: the glass pane of an exterior window (shattered by blows and thrown
 * objects early in the story, smashed by characters crashing through), its translucent
 * drawing, its emergency overlay and the dust when the lockdown shutters bang shut.
 */
#include "props/Walls.h"

#include "props/FurnitureRules.h"
#include "sound/SoundGroupManager.h"
#include "entities/CharacterEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/KnockBack.h"
#include "player/GameCamera.h"
#include "props/CrashThrough.h"
#include "shared/Random.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "shared/maths/MathHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kWindowHealth = 20.0f;
constexpr const char* kPaneMesh = "windowframe";
constexpr const char* kFrameMesh = "exteriorframe";
// A blow breaks the pane only from closer than this (squared, x-z).
constexpr float kBlowReachSquared = 625.0f;
// Crash-through: the hit must lie this close to the window (squared, x-z); the flight ends
// this far beyond it, rises at most so high and smashes the pane half-way.
constexpr float kVaultHitReachSquared = 625.0f;
constexpr float kVaultEndBeyond = 20.0f;
constexpr float kVaultLiftCap = 10.0f;
constexpr float kVaultSmashFraction = 0.5f;
constexpr float kPaneDepth = 1.5f;
constexpr float kPaneMinimumAlpha = 0.15f;

// One rectangle of the emergency overlay in model space.
struct STOverlayRectangle
{
    float x0, x1, y0, y1, z;
    float colour[4];
    bool glassOrder; // the glass rectangle's second triangle runs (x0,y0), (x1,y0), (x0,y1)
};

constexpr STOverlayRectangle kOverlay[] = {
    {-20, 20, 17, 43, 7.9f, {0.8f, 0.0f, 0.0f, 0.15f}, false},       // opening tint
    {-64, -19, 0, 56, 8.009f, {0.5f, 0.0f, 0.0f, 0.75f}, false},     // frame, left
    {19, 64, 0, 56, 8.009f, {0.5f, 0.0f, 0.0f, 0.75f}, false},       // frame, right
    {-19, 19, 43, 56, 8.009f, {0.5f, 0.0f, 0.0f, 0.75f}, false},     // frame, top
    {-19, 19, 0, 18.009f, 8.009f, {0.5f, 0.0f, 0.0f, 0.75f}, false}, // frame, bottom
    {-25, 25, 0, 43, 7.95f, {0.5f, 0.0f, 0.2f, 0.25f}, true},        // glass
};

int StoryState()
{
    return CGameStateManager::GetInstance()->m_state;
}
} // namespace

CExteriorWindow::CExteriorWindow()
{
    health = kWindowHealth;
    firstLeafType = "lockdownwindow1";
    secondLeafType = "lockdownwindow2";
}

void CExteriorWindow::Init(const char* pszTypeName)
{
    CClosableWall::Init(pszTypeName);
    LoadOwnPolygons("windowframe.obj", glassPolygons);
}

void CExteriorWindow::ApplyGlassState()
{
    for (auto* node = glassPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(glassIntact);
    if (!model)
        return;
    model->SetMeshVisible(kPaneMesh, glassIntact);
    model->SetMeshOutlineWidth(kPaneMesh, 0.0f);
    model->SetMeshOutlineWidth(kFrameMesh, 0.0f);
}

void CExteriorWindow::HidePane()
{
    if (model)
        model->SetMeshVisible(kPaneMesh, false);
}

void CExteriorWindow::Activate()
{
    CClosableWall::Activate();
    glassIntact = glassIntact && state == EClosableWallState::Open;
    ApplyGlassState();
}

void CExteriorWindow::RestoreSpawnState()
{
    CDynamicCollisionEntity::RestoreSpawnState();
    glassIntact = state == EClosableWallState::Open;
    ApplyGlassState();
}

void CExteriorWindow::Close()
{
    CClosableWall::Close();
    // The pane goes at once; its polygons collide until the shutters are shut.
    HidePane();
}

void CExteriorWindow::OnClosed()
{
    const CVector3D dustExtra(0.0f, 0.0f, -30.0f);
    // The shared 15-bit generator: the C library's range is far wider here.
    const float scale =
        static_cast<float>(KvoRand()) / static_cast<float>(KVO_RAND_MAX) * 0.4f + 0.35f;
    CGameWorld::GetInstance()->SpawnEffect(position + CVector3D(0.0f, 20.0f, 0.0f),
                                           EFFECT_SMOKE_PUFF_LIGHT, scale, nullptr, &dustExtra,
                                           nullptr);
    // Heard at full volume wherever the player is: the whole building is being sealed.
    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_WINDOW_CLOSE, this, false, false,
                                                      nullptr);
    glassIntact = false;
    for (auto* node = glassPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(false);
    if (device)
        device->RequestStaticShadowUpdate();
}

bool CExteriorWindow::ShatterGlass(const CVector3D& direction)
{
    if (!glassIntact || state != EClosableWallState::Open ||
        StoryState() > STORY_STATE_WARNING_DICK)
        return false;
    glassIntact = false;
    for (auto* node = glassPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(false);
    HidePane();
    if (device)
        device->RequestStaticShadowUpdate();
    SpawnCrystalWallDebris(DebrisSpawner::GetInstance(), this, direction);
    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_GLASS_BREAK, this, false, true,
                                                      nullptr);
    ShakeCamera(2.0f, 0.25f);
    return true;
}

void CExteriorWindow::TakeHit(float, CBaseEntity*, const CVector3D& from)
{
    if (FlatSquaredDistance(position, from) >= kBlowReachSquared)
        return;
    CVector3D direction = position - from;
    direction.Normalize();
    ShatterGlass(direction);
}

void CExteriorWindow::Smash()
{
    if (!glassIntact)
        return;
    glassIntact = false;
    ShakeCamera(3.0f, 0.5f);
    SpawnCrystalWallDebris(DebrisSpawner::GetInstance(), this, CrashThrough::ForwardAxis(*this));
    HidePane();
    if (device)
        device->RequestStaticShadowUpdate();
    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_GLASS_BREAK, this, false, true,
                                                      nullptr);
    ArmEarlyGameOver(CGameStateManager::GetInstance()->m_assetsCountdown);
}

bool CExteriorWindow::IsMeleeTarget()
{
    return glassIntact && state == EClosableWallState::Open;
}

bool CExteriorWindow::CanVaultOver(CCharacterEntity*, const CVector3D& direction)
{
    return CrashThrough::IsHeadOn(*this, direction) && state == EClosableWallState::Open;
}

bool CExteriorWindow::GetVaultPath(CCharacterEntity* pCharacter, const CVector3D& direction,
                                   STKnockBack& path, float& eventTime)
{
    CVector3D start, hit;
    if (!CrashThrough::FindHit(*this, pCharacter, direction, start, hit) ||
        FlatSquaredDistance(hit, position) >= kVaultHitReachSquared)
        return false;
    const float height = pCharacter->heightOffset;
    const CVector3D end = position + direction * kVaultEndBeyond + CVector3D(0.0f, height, 0.0f);
    CrashThrough::WritePath(path, start, height, end, kVaultLiftCap);
    eventTime = kVaultSmashFraction;
    return true;
}

void CExteriorWindow::Update(float dt)
{
    CClosableWall::Update(dt);
    const int storyState = StoryState();
    if (glassIntact && state == EClosableWallState::Open && model && model->IsInFrustum() &&
        (storyState <= STORY_STATE_WARNING_DICK || storyState == STORY_STATE_BUILDING_EXPLODES))
        DrawPane();
}

void CExteriorWindow::DrawPane()
{
    if (!device)
        return;
    CVector3D p0, p1, p2, p3;
    LocalToWorld(p0, CVector3D(-25.0f, 40.0f, kPaneDepth));
    LocalToWorld(p1, CVector3D(25.0f, 40.0f, kPaneDepth));
    LocalToWorld(p2, CVector3D(-25.0f, 0.0f, kPaneDepth));
    LocalToWorld(p3, CVector3D(25.0f, 0.0f, kPaneDepth));
    CVector3D across = p1 - p0, down = p2 - p0;
    across.Normalize();
    down.Normalize();
    const CVector3D normal = CVector3D::SCross(across, down);
    CVector3D toWindow = position - CGameCamera::GetInstance()->position;
    toWindow.Normalize();
    // Faint seen head-on, denser at grazing angles.
    const float facing = 1.0f - std::fabs(normal * toWindow);
    const float colour[4] = {0.5f, 0.5f, 0.5f, std::max(facing * facing, kPaneMinimumAlpha)};
    device->AddFilledTriangle(&p0, &p1, &p3, colour);
    device->AddFilledTriangle(&p2, &p3, &p0, colour);
}

void CExteriorWindow::DrawExteriorOverlay()
{
    // The window's own frame, whether or not its type name says "exterior".
    if (!CGameStateManager::GetInstance()->m_emergencyLighting)
        return;
    for (const STOverlayRectangle& r : kOverlay)
    {
        AddLocalTriangle({r.x0, r.y1, r.z}, {r.x1, r.y1, r.z}, {r.x1, r.y0, r.z}, r.colour);
        if (r.glassOrder)
            AddLocalTriangle({r.x0, r.y0, r.z}, {r.x1, r.y0, r.z}, {r.x0, r.y1, r.z}, r.colour);
        else
            AddLocalTriangle({r.x1, r.y0, r.z}, {r.x0, r.y0, r.z}, {r.x0, r.y1, r.z}, r.colour);
    }
}
