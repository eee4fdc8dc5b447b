/*
 * CAITeamFollowPlayerBehaviour: one of the player's followers. He keeps a spot on a ring
 * around the player (its radius by his place in the team), in sight of him and off his tiles;
 * takes his fixed spot when the player rides the lift and stays close on stairs. Unarmed, he
 * fetches the nearest weapon item and may ask for one aloud; armed, he goes for the nearest
 * zombie he can see. He perceives nothing while following.
 */
#pragma once

#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "shared/KvoList.h"
#include "shared/KvoString.h"
#include "shared/maths/Vector3D.h"

#include <cstdint>

class CBaseEntity;
class CPlayer;
class CTile;

class CAITeamFollowPlayerBehaviour : public CAIBehaviour
{
  public:
    enum : int32_t
    {
        FOLLOWING = 0,
        FETCHING = 1,
    };
    static constexpr float ARMING_INTERVAL = 0.5f;    // seconds
    static constexpr float FIRST_ARMING_STEP = 0.25f; // seconds
    static constexpr float FIRST_SPOT_TEST = 0.5f;    // seconds
    static constexpr float FETCH_LIMIT = 5.0f;        // seconds
    // The weapon search around the player grows from the first to the last radius over this
    // much play clock after the stamp.
    static constexpr float WEAPON_RADIUS_FIRST = 20.0f;
    static constexpr float WEAPON_RADIUS_LAST = 120.0f;
    static constexpr float WEAPON_RADIUS_GROWTH = 10.0f;
    // Zombies farther than this from the follower are left alone.
    static constexpr float TARGET_REACH = 80.0f;

    explicit CAITeamFollowPlayerBehaviour(CAIBase* pController = nullptr)
        : CAIBehaviour(pController, EBehaviourType::TeamFollowPlayer)
    {
    }
    ~CAITeamFollowPlayerBehaviour() override;

    void Update(float dt) override;
    // The start stamp is the controller's behaviourStartTime: 0 here, the clock on a restart.
    void Enter() override;
    void OnArrived() override;
    const char* GetName() const override { return "TEAM FOLLOW PLAYER"; }
    bool IsAvailableToTalk() const override { return false; }
    bool CanPerceive() const override { return false; }

    // The ring around the player by the follower's place in the team (both 16-48 on stairs);
    // false without player or when the owner is not in the team.
    bool GetFollowRing(float& minimum, float& maximum) const;
    // The follower's spot in the lift cabin, in world space.
    bool GetLiftSpot(CBaseEntity* pLift, CVector3D& spot) const;
    bool IsPlayerOnStairs() const;
    // On the ring, on a free tile and in sight of the player.
    bool IsGoodSpot(const CVector3D& point) const;
    // Every 0.5 to 1 s: the end of the current path is no good spot any more.
    bool NeedsNewSpot(float dt);
    // Plans to the first good spot of the ring search around the player.
    bool GoToNewSpot(float minimum, float maximum);
    // Marks the player's tile and its neighbours for this follower's next plan.
    void BlockPlayerTiles();
    bool IsArmed() const;
    // The fetch and the attack, every half second; false only without player.
    bool UpdateArming();
    // The best zombie to attack within both radii (full distances), at most once per half
    // second of play clock; null for none.
    CBaseEntity* FindTarget(float ownerRadius, float playerRadius);
    void AskForWeapon();
    float GetWeaponSearchRadius() const;

    int32_t state = FOLLOWING;
    float spotTimer = FIRST_SPOT_TEST;
    float weaponTimer = FIRST_ARMING_STEP;
    float targetSearchStamp = 0.0f; // play clock of the last target search
    CKvoList<CTile*> blockedTiles;  // tiles marked during one plan; empty outside it
    float fetchTime = 0.0f;         // seconds spent on the current fetch
    CKvoString weaponItemName;

  private:
    // The owner's place in the player's team; -1 when he is not in it.
    int FollowerIndex() const;
    // Lets the marked tiles go again.
    void ReleasePlayerTiles();
    void FacePlayer(const CPlayer* pPlayer);
};
