/*
 * CWall: a fixed piece of the building with its own collision mesh. It makes the cover rails
 * of its type on its floor's first activation, draws the emergency overlay of an exterior
 * piece, and frames leave their cells free.
 */
#include "props/Walls.h"

#include "entities/Rail.h"
#include "story/GameStateManager.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"

#include <cstring>
#include <vector>

namespace
{
constexpr float kOutlineWidth = 0.3f;
constexpr int kToonShadeMode = 1;
constexpr float kReceiveShadowFactor = 0.9f;

struct STRailSpan
{
    CVector3D a, b;
};

// Rails by type name, tested in this order; the first row the name contains wins. Each runs
// so that its normal (-dz, 0, dx) faces away from the wall.
struct STRailRow
{
    const char* fragment;
    std::vector<STRailSpan> rails;
};

const std::vector<STRailRow>& RailRows()
{
    static const std::vector<STRailRow> rows = {
        {"x2",
         {{{20, 2, -4}, {-20, 2, -4}},
          {{-20, 2, 12}, {20, 2, 12}},
          {{-20, 2, -4}, {-20, 2, 12}},
          {{20, 2, 12}, {20, 2, -4}}}},
        {"window", {{{-64, 2, 12}, {64, 2, 12}}}},
        {"exteriorwall", {{{-60, 2, 12}, {60, 2, 12}}}},
        {"doorframe", {}},
        {"wallbig", {{{80, 2, -4}, {-80, 2, -4}}, {{-80, 2, 12}, {80, 2, 12}}}},
    };
    return rows;
}
} // namespace

void CWall::Init(const char* pszTypeName)
{
    CDynamicCollisionEntity::Init(pszTypeName);
    if (model)
    {
        model->SetOutlineWidth(kOutlineWidth);
        model->SetToonShadeMode(kToonShadeMode);
        model->SetReceiveShadowFactor(kReceiveShadowFactor);
    }
    if (pszTypeName && std::strstr(pszTypeName, "exterior"))
    {
        exteriorPiece = true;
        if (model)
            model->SetEmergencyFactor(0.0f);
    }
}

void CWall::Update(float dt)
{
    CBaseEntity::Update(dt);
    DrawExteriorOverlay();
}

void CWall::Draw(float dt)
{
    DrawExteriorOverlay();
}

void CWall::OccupyCurrentTile()
{
    if (std::strstr(typeName.GetText(), "frame"))
        return;
    CDynamicCollisionEntity::OccupyCurrentTile();
}

void CWall::Activate()
{
    CBaseEntity::AddToScene();
    if (rails.GetCount() == 0)
        CreateRails();
}

void CWall::CreateRails()
{
    for (const STRailRow& row : RailRows())
    {
        if (!std::strstr(typeName.GetText(), row.fragment))
            continue;
        for (const STRailSpan& span : row.rails)
        {
            CVector3D a, b;
            LocalToWorld(a, span.a);
            LocalToWorld(b, span.b);
            rails.PushBack(new CRail(a, b, this));
        }
        return;
    }
}

void CWall::AddLocalTriangle(const CVector3D& a, const CVector3D& b, const CVector3D& c,
                             const float* colour)
{
    if (!device)
        return;
    CVector3D wa, wb, wc;
    LocalToWorld(wa, a);
    LocalToWorld(wb, b);
    LocalToWorld(wc, c);
    device->AddFilledTriangle(&wa, &wb, &wc, colour);
}

void CWall::DrawExteriorOverlay()
{
    if (!exteriorPiece || !CGameStateManager::GetInstance()->m_emergencyLighting)
        return;
    const float z = OVERLAY_DEPTH;
    AddLocalTriangle({-64, 56, z}, {64, 56, z}, {64, -2, z}, OVERLAY_COLOUR);
    AddLocalTriangle({64, -2, z}, {-64, -2, z}, {-64, 56, z}, OVERLAY_COLOUR);
}
