/*
 * The security agent's body: construction, set-up, gaits, head, scripted path, ledge seat,
 * doors and activation.
 */
#include "ai/Pawn.h"

#include "entities/EntityKind.h"
#include "shared/Functor.h"

// Sets up and tears down the agent's body and hands each movement, look, door and activation
// override unchanged to CPawn, so here the agent moves and looks as the worker does. The base
// constructor has already run when the kind is set, so Agent replaces whatever kind it chose.
CAgent::CAgent()
{
    kind = EEntityKind::Agent;
}

CAgent::~CAgent()
{
    // The agent owns this callback, so one still held when the agent is destroyed is freed here;
    // deleting null does nothing.
    delete pathEndCallback;
}

void CAgent::UpdateMovement()
{
    CPawn::UpdateMovement();
}
void CAgent::UpdateModelRotation()
{
    CPawn::UpdateModelRotation();
}
void CAgent::UpdateModelPosition()
{
    CPawn::UpdateModelPosition();
}
void CAgent::OnBlockedByDoor(CBaseEntity* pDoor)
{
    CPawn::OnBlockedByDoor(pDoor);
}
void CAgent::Init(const char* pszTypeName)
{
    CPawn::Init(pszTypeName);
}
void CAgent::Activate()
{
    CPawn::Activate();
}
void CAgent::Deactivate()
{
    CPawn::Deactivate();
}
void CAgent::UpdateHeadLook()
{
    CPawn::UpdateHeadLook();
}
void CAgent::UpdateLocomotion()
{
    CPawn::UpdateLocomotion();
}
void CAgent::CreateActions()
{
    CPawn::CreateActions();
}
void CAgent::PickRandomEyebrows()
{
    CPawn::PickRandomEyebrows();
}
void CAgent::Blink()
{
    CPawn::Blink();
}
bool CAgent::UsesTileNavigation()
{
    return CPawn::UsesTileNavigation();
}
void CAgent::SetFaceExpression(int nExpression)
{
    CPawn::SetFaceExpression(nExpression);
}
void CAgent::SetEyebrows(int nState)
{
    CPawn::SetEyebrows(nState);
}
