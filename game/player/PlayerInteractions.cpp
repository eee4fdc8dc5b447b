// What the player can reach and how he lets go of things: the usable object within reach
// while his hands are empty, the target a prop offers him, the desk in front of him and the
// placing on it, the character told when an item leaves his hands, and two scripted item
// moves of the story (see Player.h).
#include "player/Player.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"
#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "gui/GUIButton.h"
#include "sound/SoundGroupManager.h"
#include "entities/ActionController.h"
#include "player/GameCamera.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "props/FurnitureRules.h"
#include "props/Walls.h"
#include "shared/Timer.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"
#include "supply/WeaponDefinition.h"
#include "story/kit/StorySettings.h"

#include <cstring>
#include <limits>
#include <strings.h>

namespace
{
// The point checked for a desk: 16 units ahead at desk height, in model space.
const CVector3D DESK_PROBE(0.0f, 25.0f, 16.0f);
// Where the player may stand to place an item: the desk tile's neighbours and itself.
constexpr float PLACE_OFFSETS[] = {-16.0f, 0.0f, 16.0f};
// An item put down cannot be taken up again at once.
constexpr float PLACED_USE_SUSPENSION = 0.25f;
constexpr float LEG_SHAKE_AMPLITUDE = 3.0f;
constexpr float LEG_SHAKE_SECONDS = 0.25f;
const CVector3D DUMMY_HEAD_LIFT(0.0f, 10.0f, 0.0f);
const CVector3D DUMMY_HEAD_TARGET(228.0f, 0.0f, 20.0f);

// The one-time hints: shown this long, the machine checks at most this often (clock units),
// with a sphere this wide one unit along the walk.
constexpr float HINT_SECONDS = 5.0f;
constexpr float MACHINE_CHECK_INTERVAL = 0.25f;
constexpr float MACHINE_PROBE_RADIUS = 40.0f;
const char* const REGROUP_HINT = "Press  |B|  to |regroup| your team members.";
const char* const SODA_HINT = "Use |soda machines| to refill your |health|.";
const char* const COFFEE_HINT = "Use |coffee machines| to boost your |speed| and |stamina|.";

bool PlayingLike(const CBaseEntity& entity, const char* text)
{
    return entity.actions && entity.actions->IsPlayingLike(text);
}
} // namespace

// The choice is kept as a name, not a pointer. The name is emptied whenever the player holds
// something, his timer runs or an action locks him, so a choice from an earlier update does not
// outlive the conditions it was made under.
void CPlayer::ChooseUsableObject()
{
    // A pick in progress keeps its object: the pick frame takes it by this name.
    if (PlayingLike(*this, "pick"))
        return;
    // No weapon definition and a definition with an empty item name both count as empty hands.
    const bool handsEmpty = !heldWeapon || heldWeapon->itemName.GetLength() == 0;
    if (!(timer > 0.0f) && !IsActionLocked() && handsEmpty)
    {
        CBaseEntity* pObject =
            CGameWorld::GetInstance()->FindNearestUsableBy("", this, position, "");
        if (pObject)
        {
            useTargetName = pObject->name;
            return;
        }
    }
    useTargetName = "";
}

// Narrows the base class's choice: a target that cannot interact right now counts as none. Think()
// then lets B fall through to cover or regrouping, and UpdateUsePrompt() fades the prompt out.
CBaseEntity* CPlayer::GetTarget()
{
    CBaseEntity* pTarget = CCharacterEntity::GetTarget();
    return pTarget && pTarget->CanInteract() ? pTarget : nullptr;
}

// Hints give way to the use prompt and to a hint already on screen. The test reads the prompt's
// current alpha, not its target, so a prompt that is still fading out holds a hint back too.
bool CPlayer::MayShowHint() const
{
    const CGUIButton* pPrompt = device && device->IsKeyboardInUse() ? useButtonKey : useButtonPad;
    if (pPrompt && pPrompt->m_fAlpha > 0.001f)
        return false;
    return !CGameWorld::GetInstance()->IsHintVisible();
}

void CPlayer::UpdateRegroupHint()
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    // Both ends of the story range are included. The search for stray team mates stands last, so
    // it runs only when all the cheaper conditions already allow the hint.
    if (pStory->m_regroupHintShown || pStory->m_state < STORY_STATE_LOCATE_ZOMBIE_DICK ||
        pStory->m_state > STORY_STATE_HACK_SERVER || !MayShowHint() || !HasStrayTeamMates())
        return;
    CGameWorld::GetInstance()->ShowHint(REGROUP_HINT, HINT_SECONDS);
    pStory->m_regroupHintShown = true;
}

// The shared test behind the soda and coffee hints. Each passes its own clock by reference, so a
// check made for one does not delay the other.
bool CPlayer::MachineAhead(float& lastCheck, bool (*isMachine)(const char*))
{
    if (!floor || CGameStateManager::GetInstance()->m_state < STORY_STATE_OUTBREAK)
        return false;
    // While a timeline is current the hints need the story setting; without a timeline the setting
    // is not asked.
    const CTimeLine* pTimeline = CTimeLineManager::GetInstance()->GetCurrent();
    if (pTimeline && !StorySetting(EStorySetting::MachineHintsShow))
        return false;
    if (!MayShowHint())
        return false;
    const float clock = CTimer::GetInstance().m_fClock;
    // The sweep is limited by the clock: after one at 10.0 a call at 10.2 returns false, and one
    // at 10.25 may sweep again. The clock is stored only when a sweep really follows, so calls
    // turned away by the tests above do not use up the interval.
    if (clock - lastCheck < MACHINE_CHECK_INTERVAL)
        return false;
    lastCheck = clock;
    const CPolygon* pHit =
        floor->SweepSphere(position, position + heading, MACHINE_PROBE_RADIUS, nullptr, nullptr,
                           true, CScenario::SURFACE_ALL, nullptr);
    // The cast is unchecked, so it relies on the owner of a polygon hit by this sweep being a
    // CBaseEntity.
    const auto* pOwner = pHit ? static_cast<const CBaseEntity*>(pHit->GetOwner()) : nullptr;
    // A null type name becomes an empty string, because the callbacks hand it straight to strstr
    // or strcasecmp, which must not get null.
    return pOwner && isMachine(pOwner->typeName.GetText() ? pOwner->typeName.GetText() : "");
}

void CPlayer::UpdateSodaHint()
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    // Once the hint was shown, the short circuit skips MachineAhead() and with it the sweep. The
    // type only has to contain the text here, while the coffee hint compares the whole name
    // without regard to case.
    if (pStory->m_sodaHintShown ||
        !MachineAhead(sodaHintClock,
                      [](const char* type) { return std::strstr(type, "sodamachine") != nullptr; }))
        return;
    CGameWorld::GetInstance()->ShowHint(SODA_HINT, HINT_SECONDS);
    pStory->m_sodaHintShown = true;
}

void CPlayer::UpdateCoffeeHint()
{
    CGameStateManager* pStory = CGameStateManager::GetInstance();
    if (pStory->m_coffeeHintShown ||
        !MachineAhead(coffeeHintClock,
                      [](const char* type) { return strcasecmp(type, "coffeemachine") == 0; }))
        return;
    CGameWorld::GetInstance()->ShowHint(COFFEE_HINT, HINT_SECONDS);
    pStory->m_coffeeHintShown = true;
}

void CPlayer::UpdateDeskCell()
{
    if (!floor)
        return;
    // The cell is frozen while one of these actions plays: PutHeldItemOnDesk() must find the desk
    // that was chosen when the placing began, even if the probe point has moved since.
    if (PlayingLike(*this, "leave") || PlayingLike(*this, "pick") ||
        (actions && actions->current && actions->current->name == "place"))
        return;
    // Only the cell is cleared, not mayPlace, so mayPlace means something only while deskCell is
    // set. Think() tests them in that order.
    deskCell = nullptr;
    if (!heldWeapon || !heldWeapon->deskPlaceable)
        return;
    CVector3D ahead;
    LocalToWorld(ahead, DESK_PROBE);
    CTile* pTile = floor->GetTileAt(ahead);
    if (!pTile || !pTile->blocked || pTile->closed)
        return;
    for (auto* pNode = pTile->occupants.GetHead(); pNode; pNode = pNode->next)
        if (IsDesk(pNode->value))
        {
            deskCell = pTile;
            // The desk must be the tile's only occupant. With a second one the cell is still set
            // but mayPlace is false: pressing A while standing then plays the item's leave action,
            // and while moving does nothing.
            mayPlace = pTile->occupants.GetCount() == 1;
        }
}

// Moves the player to the best free tile around the desk, turns him to it and starts the "place"
// action. The item stays in his hands here; PutHeldItemOnDesk() makes the swap.
void CPlayer::PlaceHeldItem()
{
    if (!deskCell || !floor)
        return;
    const CVector3D desk = deskCell->centre;
    CTile* pBest = nullptr;
    CVector3D bestPoint;
    float bestScore = std::numeric_limits<float>::max();
    for (float dx : PLACE_OFFSETS)
        for (float dz : PLACE_OFFSETS)
        {
            const CVector3D point = desk + CVector3D(dx, 0.0f, dz);
            CTile* pTile = floor->GetTileAt(point);
            // The zero offset is the desk's own tile, which drops out here as long as the desk
            // blocks it.
            if (!pTile || pTile->blocked)
                continue;
            bool taken = false;
            for (auto* pEntry = floor->entitiesByName.GetHead(); pEntry && !taken;
                 pEntry = pEntry->next)
            {
                CBaseEntity* pOther = pEntry->value;
                if (!pOther || pOther == this || pOther->hidden || pOther->health <= 0.0f ||
                    !dynamic_cast<CCharacterEntity*>(pOther) ||
                    pOther->IgnoresCollisionWith(nullptr))
                    continue;
                // This is the sum of the squared radii, not the square of their sum. Two
                // characters of radius 10 give 200, so the tile counts as taken when the other
                // stands within about 14 units of its centre, not 20.
                const float r =
                    GetRadius() * GetRadius() + pOther->GetRadius() * pOther->GetRadius();
                taken = CVector3D::SqrDist(pOther->position, pTile->centre) < r;
            }
            if (taken)
                continue;
            // Adding the distance to the desk favours straight neighbours over corners. With the
            // desk at the origin and the player at z -20 on the same height, the point (0, -16)
            // scores 16 + 256 = 272 and the corner (16, -16) scores 272 + 512 = 784.
            const float score =
                CVector3D::SqrDist(position, point) + CVector3D::SqrDist(desk, point);
            if (score < bestScore)
            {
                bestScore = score;
                pBest = pTile;
                bestPoint = point;
            }
        }
    // With no free tile the player stays where he is, and the action below is started all the
    // same.
    if (pBest)
    {
        SetPosition(pBest->centre);
        CVector3D toDesk = (desk - pBest->centre).CutY();
        toDesk.Normalize();
        moveInput = toDesk;
    }
    if (actions)
        if (CAction* pPlace = actions->GetAction("place"); pPlace && actions->current != pPlace)
            actions->SetAction(pPlace);
}

// Replaces the held item with a new entity on the desk and carries its wear and foam over. Every
// early return comes before the hands are emptied, so a failed placing leaves the item with the
// player.
void CPlayer::PutHeldItemOnDesk()
{
    if (!deskCell || !heldWeapon || !heldWeapon->deskPlaceable || !floor ||
        !floor->GetTileAt(position))
        return;
    const CVector3D at = PutBackPointOnCell(deskCell);
    const CKvoString itemName = heldWeapon->itemName;
    const CVector3D upright(0.0f, 0.0f, 0.0f);
    CBaseEntity* pItem =
        CGameWorld::GetInstance()->CreateEntity(itemName.GetText(), &at, &upright, floor);
    if (!pItem)
        return;
    // The entity's own height offset is known only once it exists, so the final position is set
    // after creation.
    pItem->SetPositionNow(at + CVector3D(0.0f, pItem->heightOffset, 0.0f));
    // An extinguisher set down keeps the foam it had in the hands.
    if (KvoCompareNoCase(itemName.GetText(), "fireext") == 0)
        if (auto* pExtinguisher = dynamic_cast<CFireExtinguisher*>(pItem))
            pExtinguisher->charge = heldCharge;
    // A picture or an extinguisher is made as if on its wall; on a desk it lies, or it would
    // rise to the wall's height.
    if (auto* pExtinguisher = dynamic_cast<CFireExtinguisher*>(pItem))
        pExtinguisher->hanging = false;
    if (auto* pPicture = dynamic_cast<CPicture*>(pItem))
        pPicture->hanging = false;
    // The direction runs between tile centres, so the item's facing does not depend on where
    // exactly the player stands within his tile.
    CVector3D toPlayer = (floor->GetTileAt(position)->centre - deskCell->centre).CutY();
    toPlayer.Normalize();
    pItem->FaceDirection(toPlayer);
    if (std::strstr(pItem->typeName.GetText(), "computer") &&
        !std::strstr(pItem->typeName.GetText(), "piece"))
        if (auto* pComputer = dynamic_cast<CComputer*>(pItem))
        {
            // For a computer this replaces the facing toward the player set just above.
            CComputer::FaceFreeSide(deskCell, pComputer);
            pItem->FaceDirection(pItem->facing);
        }
    pItem->ApplyWeaponDefinition();
    // After the definition, which would give it a new item's health: it keeps its wear.
    pItem->SetHealth(heldCondition);
    pItem->OccupyCurrentTile();
    OnItemReleased(pItem);
    pItem->SuspendUse(PLACED_USE_SUSPENSION);
    // The hands are emptied last, after the held charge and condition have been read and the
    // item's owner has been told.
    SetHeldItem(CKvoString(""));
}

// The owner is looked up by name at the moment of release, so one who is gone, or has no AI or
// running behaviour, is simply not told.
void CPlayer::OnItemReleased(CBaseEntity* pItem)
{
    if (!floor || itemOwnerName.GetLength() == 0)
        return;
    CBaseEntity* pOwner = CGameWorld::GetInstance()->FindEntity(itemOwnerName.GetText(), false);
    if (pOwner && pOwner->ai && pOwner->ai->currentBehaviour)
        pOwner->ai->currentBehaviour->OnPlayerDroppedItem(pItem);
}

// Without the wall entity nothing happens and the item stays in the player's hands.
void CPlayer::PlaceLegOnWindow()
{
    CBaseEntity* pWall = CGameWorld::GetInstance()->FindEntity("LEGWALL", false);
    if (!pWall)
        return;
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_METAL_HIT, this, false, true,
                                                          nullptr);
    if (model && model->IsInFrustum() && CGameCamera::HasInstance())
    {
        CGameCamera* pCamera = CGameCamera::GetInstance();
        // A shake with more time left is not cut short: one with 0.4 remaining goes on unchanged,
        // while one with 0.1 is replaced by this one.
        if (pCamera->shakeTime <= LEG_SHAKE_SECONDS)
        {
            pCamera->shakeAmplitude = LEG_SHAKE_AMPLITUDE;
            pCamera->shakeTime = LEG_SHAKE_SECONDS;
        }
    }
    if (auto* pWindow = dynamic_cast<CExteriorBlockableWindow*>(pWall))
        pWindow->PlaceBlockingLeg(GetHeldItemName());
    // This must follow the call above, which still reads the held item's name.
    SetHeldItem(CKvoString(""));
}

void CPlayer::ThrowDummyHead()
{
    if (CSoundGroupManager::HasInstance())
        CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_SWING, this, false, true,
                                                          nullptr);
    // The bone's translation is in model space and goes through LocalToWorld() below. Without a
    // model the throw starts from the player's origin, raised by the lift.
    CVector3D hand(0.0f, 0.0f, 0.0f);
    if (model)
    {
        CMatrix4x4 bone;
        bone.Identity();
        model->GetBoneMatrix(&bone, "right_hand");
        hand = bone.GetTranslation();
    }
    CVector3D start;
    LocalToWorld(start, hand);
    start = start + DUMMY_HEAD_LIFT;
    const CVector3D upright(0.0f, 0.0f, 0.0f);
    CBaseEntity* pEntity =
        CGameWorld::GetInstance()->CreateEntity("dickheaddummy", &start, &upright, nullptr);
    if (!pEntity)
        return;
    // The fixed name lets the thrown head be looked up by name. The target is set before the
    // launch so that the flight has its end point from the start.
    pEntity->name = "DUMMYDICKHEAD";
    if (auto* pHead = dynamic_cast<CBezierEntity*>(pEntity))
    {
        pHead->flightTarget = DUMMY_HEAD_TARGET;
        pHead->Launch();
    }
}
