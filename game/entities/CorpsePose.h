/*
 * A body laid down for good, as the world's corpses and the story's dead lie: its face and eyes
 * hidden (the four variants of "face", "eyeL" and "eyeR") and a death pose held at a fixed time
 * into its animation.
 */
#pragma once

class CBaseEntity;
class IModel;

// The time into a death pose at which a body is held.
constexpr float DEATH_POSE_TIME = 0.12f;

void HideFaceMeshes(IModel* pModel);
// Switches to the action when the body has it and it is not current, and poses the model in it
// at DEATH_POSE_TIME.
void HoldDeathPose(CBaseEntity* pBody, const char* pszPose);
