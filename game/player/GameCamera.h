/*
 * CGameCamera: the one camera controller of play. Every frame it decides where the device
 * camera stands and looks: a follow camera framing the player (or another subject) by the
 * subject's action, surroundings and the story stage; the scripted shots of the sequences
 * that own camera work; two framings for the player's wall cover; and the view through a
 * surveillance camera. It carries the screen shake others request and turns stick input into
 * camera-relative directions.
 *
 * A singleton without virtual operations created on first use; the application gives it the
 * device and a device camera. Other code writes its public fields directly (shake requests,
 * focus and look-target names, the smoothing switches and rates).
 */
#pragma once

#include "shared/KvoString.h"
#include "shared/Singleton.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;
class CRail;
class IFreeCamera;
class IRenderDevice;

// What one follow frame asks of the output step: the eye target E, the look point L and the
// blend rates per second of the position and the direction.
struct STCameraFraming
{
    CVector3D eye;
    CVector3D look;
    float positionRate = 2.0f;
    float directionRate = 2.0f;
};

class CGameCamera : public ISingleton<CGameCamera>
{
  public:
    // Frames are never longer than this for the camera, in seconds.
    static constexpr float MAX_FRAME_TIME = 0.033333335f;
    // Radius of the orbit of the wall-cover framings, and their eye height.
    static constexpr float COVER_ORBIT_RADIUS = 120.0f;
    static constexpr float COVER_EYE_HEIGHT = 150.0f;
    // Seconds of the framing that follows leaving wall cover.
    static constexpr float COVER_TRANSITION_SECONDS = 0.5f;

    // Once per gameplay frame.
    void Update(float dt);
    // The vector turned about the vertical axis by the camera's heading, so that a stick
    // pushed forward walks into the picture (GameCameraSteering.cpp).
    CVector3D RotateByYaw(const CVector3D& v) const;
    // The player left wall cover at this rail: half a second of the transition framing.
    void StartCoverTransition(const CRail* pRail);
    // A floor change waits for the next world update.
    bool IsFloorChangePending() const;

    // The follow framing of a subject (its steps 1 to 14), without moving anything.
    STCameraFraming FrameSubject(CBaseEntity* pSubject, float h);
    // Moves the device camera toward a framing, with smoothing unless a cut is due.
    void ApplyFraming(const STCameraFraming& framing, float h);

    // --- Fields, in their fixed order ---------------------------------------------------
    IRenderDevice* renderDevice = nullptr;
    float shakeAmplitude = 0.0f; // half the width of the random offset
    float shakeTime = 0.0f;      // seconds of shake left; 0 = no shake
    CKvoString targetName;       // look-target: an entity whose position pulls the look point
    CKvoString focusName;        // the entity framed instead of the player; "" = the player
    CVector3D direction = CVector3D(0.0f, 0.0f, 0.0f); // last view direction sent
    CVector3D position = CVector3D(0.0f, 0.0f, 0.0f);  // last position sent; the listener
    uint8_t smoothing = 1;     // 0: the follow camera jumps to its target every frame
    float snapTime = 0.0f;     // while not exactly 0 the follow camera jumps; counts down
    float positionRate = 0.5f; // blend rates per second, chosen by every follow frame
    float directionRate = 0.5f;
    float occludedStamp = 0.0f; // clock value of the last follow frame blocked by a wall
    float clearStamp = 0.0f;    // clock value of the last plain follow frame with a clear view
    uint8_t hasPreviousFrame = 0;
    CVector3D shakeOffset = CVector3D(0.0f, 0.0f, 0.0f);
    float repairSwayPhase = 0.0f;
    float sequenceSwayPhase = 0.0f;
    float coverTransitionTime = 0.0f;
    CVector3D coverVectorB = CVector3D(0.0f, 0.0f, 1.0f); // the rail's normal at its start
    IFreeCamera* deviceCamera = nullptr; // made by the device; the device deletes it

  private:
    void UpdateShake(float dt);
    // The subject of the frame: the focus entity, the editor's entity, or the player.
    CBaseEntity* FindSubject() const;
    // The shots of the sequences that own camera work (their rows in story/shots/, played by
    // GameCameraShots.cpp); true when the frame is theirs.
    bool UpdateScriptedShot(CBaseEntity* pSubject, float h);
    void ShotHelicopterArnold(CBaseEntity* pSubject, float h);
    void ShotHelicopterHitArnold(CBaseEntity* pSubject, float h);
    void ShotJumpToHelicopter(CBaseEntity* pSubject, CBaseEntity* pPlayer, float h);
    void ShotZombiesKillBrad(CBaseEntity* pSubject, float h);
    // Sends a shot's pose; the device may get a shaken position the stored one lacks.
    void SendShotPose(const CVector3D& devicePosition, const CVector3D& storedPosition,
                      const CVector3D& viewDirection, bool directionFirst);
    CVector3D DevicePosition() const;
    CVector3D DeviceDirection() const;
    void UpdateCoverTransition(CBaseEntity* pPlayer, float h);
    void UpdateInCover(CBaseEntity* pPlayer, float h);
    void UpdateSurveillanceView(float h);
    // Sends a pose to the device camera and keeps it.
    void Place(const CVector3D& eye, const CVector3D& viewDirection);
};
