// The world's particle effects, blood trails and pad rumble (see GameWorld.h). During the lift
// ride only the lift car is drawn, so effects elsewhere are refused.
#include "V7R/IFXManager.h"
#include "V7R/IRenderDevice.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "story/kit/StorySettings.h"

namespace
{
constexpr int RUMBLE_PAD = 0;
constexpr float RUMBLE_STRETCH = 1.5f;
constexpr int RUMBLE_LEFT_MOTOR = 50000;
constexpr int RUMBLE_RIGHT_MOTOR = 10000;

// No current floor, or the lift ride and a point off the lift's tiles.
bool IsEffectRefused(CScenario* pFloor, const CVector3D& position)
{
    if (!pFloor)
        return true;
    if (!StorySetting(EStorySetting::LiftRideUnderWay))
        return false;
    const CTile* pTile = pFloor->GetTileAt(position);
    return !pTile || !pTile->liftTile;
}
} // namespace

void CGameWorld::VibratePad(float seconds)
{
    renderDevice->SetVibration(RUMBLE_PAD, seconds * RUMBLE_STRETCH, RUMBLE_LEFT_MOTOR,
                               RUMBLE_RIGHT_MOTOR);
}

int CGameWorld::SpawnEffect(const CVector3D& position, int effect, float scale, IModel* pAttachTo,
                            const CVector3D* pExtra, int* pOutIndices)
{
    if (IsEffectRefused(currentScenario, position))
        return -1;
    IFXManager* pEffects = renderDevice ? renderDevice->GetFXManager() : nullptr;
    if (!pEffects)
        return -1;
    return pEffects->CreateEffect(effect, &position, scale, pAttachTo, pExtra, pOutIndices);
}

void CGameWorld::SpawnBloodTrails(const CVector3D& position, int count)
{
    if (IsEffectRefused(currentScenario, position))
        return;
    if (IFXManager* pEffects = renderDevice ? renderDevice->GetFXManager() : nullptr)
        pEffects->SpawnBloodTrail(&position, count);
}
