/*
 * CSyncedAction: the record with which a character plays an action in step with partners (a
 * catch and its struggle, a finisher). While active it drives its owner instead of the owner's
 * own movement: it keeps the named action playing, slides the owner toward a spot, turns it
 * toward a direction and advances its actions. Every entity is kept by name and looked up again
 * on each use, so a partner that vanished simply ends the scene.
 */
#pragma once

#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

class CBaseEntity;
class CCharacterEntity;

class CSyncedAction
{
  public:
    // Seconds of action per frame number given to Set and SetFrame.
    static constexpr float FRAMES_PER_SECOND = 30.0f;

    explicit CSyncedAction(const char* pszOwnerName);

    // A new scene: the partner alone becomes the linked list, the other values are stored.
    void Set(const char* pszPartnerName, const char* pszActionName,
             const CVector3D& vTargetPosition, const CVector3D& vTargetDirection, float fMoveSpeed,
             float fTurnSpeed, bool bMoves, bool bTurns, int nStartFrame);
    // Switching off also switches off every linked character's record and sends the living ones
    // back to their default action; a record already in the asked state does nothing.
    void SetActive(bool bActive, bool bForce);
    // One step in place of the owner's own movement; ends the scene when the owner is gone, its
    // action changed or no floor is current.
    void Update(float dt);
    // The owner and every linked character jump to that frame of their current actions.
    void SetFrame(int nFrame);

    CBaseEntity* GetPartner() const;
    // The linked characters that exist and are not hidden, in list order.
    CKvoList<CCharacterEntity*> GetLinkedEntities() const;
    // Appended unless the name is already linked (ignoring case).
    void AddLinkedName(const char* pszName);

    CKvoString ownerName;
    CKvoString partnerName;
    CKvoString actionName;
    CVector3D targetPosition;
    CVector3D targetDirection;
    float moveSpeed = 10.0f; // blend rate per second toward targetPosition
    float turnSpeed = 6.0f;  // blend rate per second toward targetDirection
    bool moves = false;
    bool turns = false;
    int startFrame = 0;
    bool active = false;
    CKvoList<CKvoString> linkedNames; // every character of the scene, the partner included

  private:
    CBaseEntity* GetOwner() const;
};
