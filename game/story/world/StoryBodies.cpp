// The story's dead: zombies lying in their blood, the aftermath of Brad's fight, Brad turned,
// and Mike's body outside the building (see GameStateManager.h).
#include "story/GameStateManager.h"

#include "V7R/IModel.h"
#include "entities/BaseEntity.h"
#include "entities/CorpsePose.h"
#include "floor/Scenario.h"
#include "props/PooledEffects.h"
#include "shared/maths/Matrix4x4.h"
#include "story/StoryNames.h"
#include "story/cast/Mike.h"
#include "story/world/StoryWorldKit.h"
#include "world/GameWorld.h"

#include <iterator>

using namespace StoryWorldKit;

namespace
{
// Eight splats within 15 units of the head, kept for the rest of the visit.
constexpr int CORPSE_SPLATS = 8;
constexpr float CORPSE_SPLAT_SPREAD = 15.0f;
constexpr float CORPSE_SPLAT_LIFETIME = 10000.0f;

// Refers to the story point instead of copying a position; At() is called when the corpse is
// placed.
struct STBradCorpse
{
    const STStoryPoint& place;
    CVector3D facing;
};
const STBradCorpse BRAD_CORPSES[] = {
    {StoryPoint::BRAD_CORPSES[0], CVector3D(-1.0f, 0.0f, -1.0f)},
    {StoryPoint::BRAD_CORPSES[1], CVector3D(-1.0f, 0.0f, -1.0f)},
    {StoryPoint::BRAD_CORPSES[2], CVector3D(-1.0f, 0.0f, 0.0f)},
    {StoryPoint::BRAD_CORPSES[3], CVector3D(-1.0f, 0.0f, -1.0f)},
    {StoryPoint::BRAD_CORPSES[4], CVector3D(-1.0f, 0.0f, -1.0f)},
    {StoryPoint::BRAD_CORPSES[5], CVector3D(-1.0f, 0.0f, -1.0f)},
};
// PlaceBradZombieCorpses uses one index for both arrays. It indexes DEATHPOSES with it too, so
// that array also needs an entry for each corpse.
static_assert(std::size(BRAD_CORPSES) == std::size(StoryName::BRADZOMBIE_CORPSES));

// The pieces of the smashed furniture: five of each type, strewn over x 80..180, z -48..48,
// turned up to 3.14 about y.
const char* const PIECE_TYPES[] = {StoryType::DOOR_PIECE, StoryType::DOOR_PIECE2,
                                   StoryType::CHAIR2_CUSHION};
constexpr int PIECES_PER_TYPE = 5;
constexpr float PIECES_MIN_X = 80.0f, PIECES_WIDTH = 100.0f;
constexpr float PIECES_MIN_Z = -48.0f, PIECES_DEPTH = 96.0f;
constexpr float PIECES_TURN = 3.14f;
// Three types times five pieces must equal the number of names, which keeps i / PIECES_PER_TYPE
// inside PIECE_TYPES.
static_assert(std::size(PIECE_TYPES) * PIECES_PER_TYPE == std::size(StoryName::BRADATREZZOPIECES));

const CVector3D BRAD_ZOMBIE_FACING(1.0f, 0.0f, 0.0f);

// Mike's body lies a storey lower for each floor it is seen from above the first.
constexpr float STOREY = CScenario::STOREY_HEIGHT;
const CVector3D DEAD_MIKE_FACING(1.0f, 0.0f, 0.0f);
const CVector3D DEAD_MIKE_ZOMBIE_FACING(-1.0f, 0.0f, 0.0f);
constexpr float NO_EMERGENCY_TINT = 0.0f;

// Where the head bone of the body is in the world.
CVector3D HeadPosition(CBaseEntity* pBody)
{
    CMatrix4x4 head;
    // Without a model the matrix stays the identity, so the result is the body's own origin.
    head.Identity();
    if (pBody->model)
        pBody->model->GetBoneMatrix(&head, StoryModelPart::HEAD_BONE);
    CVector3D world;
    pBody->LocalToWorld(world, head.GetTranslation());
    return world;
}
} // namespace

// Takes a floor position, lays the named body there in the given pose and spills blood round its
// head. Returns null when no body could be had. Each call asks for eight more splats, even when
// the body was already lying there.
CBaseEntity* CGameStateManager::PlaceDeadZombie(const CVector3D& position, const char* pszName,
                                                const CVector3D& direction, const char* pszPose)
{
    CBaseEntity* pBody = Ensure(pszName, StoryType::ZOMBIE_FINAL, position);
    if (!pBody)
        return nullptr;
    HideFaceMeshes(pBody->model);
    pBody->SetPositionNow(position + CVector3D(0.0f, pBody->heightOffset, 0.0f));
    pBody->FaceDirection(direction);
    pBody->SetHealth(0.0f);
    pBody->Activate();
    HoldDeathPose(pBody, pszPose);

    // Read after the body is placed, turned and posed; any earlier and the splats would gather
    // where the head had been.
    const CVector3D head = HeadPosition(pBody);
    CGameWorld* pWorld = CGameWorld::GetInstance();
    for (int i = 0; i < CORPSE_SPLATS; ++i)
    {
        // A draw of 0.5 gives 0 and one of 0.9 gives 12. The two axes are drawn apart, so the
        // splats fill a square, not a circle.
        const float z = Draw01() * 2.0f * CORPSE_SPLAT_SPREAD - CORPSE_SPLAT_SPREAD;
        const float x = Draw01() * 2.0f * CORPSE_SPLAT_SPREAD - CORPSE_SPLAT_SPREAD;
        if (CFloorSplat* pSplat = pWorld->SpawnFloorSplat(head + CVector3D(x, 0.0f, z)))
            pSplat->splatLifetime = CORPSE_SPLAT_LIFETIME;
    }
    return pBody;
}

// Corpses are laid again on each call, but furniture pieces that already exist keep their place.
void CGameStateManager::PlaceBradZombieCorpses()
{
    for (size_t i = 0; i < std::size(BRAD_CORPSES); ++i)
        PlaceDeadZombie(BRAD_CORPSES[i].place.At(), StoryName::BRADZOMBIE_CORPSES[i],
                        BRAD_CORPSES[i].facing, StoryAction::DEATHPOSES[i]);
    KillIfExists(StoryName::DOORFLOOR0);
    for (size_t i = 0; i < std::size(StoryName::BRADATREZZOPIECES); ++i)
    {
        const char* pszName = StoryName::BRADATREZZOPIECES[i];
        // Skipping a piece found by name keeps the debris from being scattered afresh.
        if (Find(pszName))
            continue;
        // Index 7 gives 7 / 5 = 1, the second type. The origin is only a stand-by position until
        // the draws below.
        CBaseEntity* pPiece =
            Create(PIECE_TYPES[i / PIECES_PER_TYPE], CVector3D(0.0f, 0.0f, 0.0f), pszName);
        if (!pPiece)
            continue;
        pPiece->Activate();
        pPiece->ApplyWeaponDefinition();
        const float r1 = Draw01();
        const float r2 = Draw01();
        const float r3 = Draw01();
        // Draws of 0.25 for r2 and 0.5 for r1 put the piece at x 105, z 0. The height is the
        // piece's own, so it can be set only once the piece exists.
        pPiece->SetPositionNow(CVector3D(PIECES_WIDTH * r2 + PIECES_MIN_X, pPiece->heightOffset,
                                         PIECES_DEPTH * r1 + PIECES_MIN_Z));
        pPiece->SetRotationNow(CVector3D(0.0f, PIECES_TURN * r3, 0.0f));
    }
}

// Removes both forms of Brad before it looks for the zombie, so a failed Create leaves neither in
// the world. A zombie that already exists is moved back to the spot but keeps its facing.
void CGameStateManager::TurnBradIntoZombie()
{
    KillIfExists(StoryName::BRAD);
    KillIfExists(StoryName::BRAD_BENCH);
    const CVector3D spot = StoryPoint::BRAD_ZOMBIE_SPOT.At();
    CBaseEntity* pZombie = Find(StoryName::BRADZOMBIE);
    if (!pZombie)
    {
        pZombie = Create(StoryType::BRAD_ZOMBIE, spot, StoryName::BRADZOMBIE);
        if (!pZombie)
            return;
        pZombie->FaceDirection(BRAD_ZOMBIE_FACING);
    }
    pZombie->SetPositionNow(spot);
    pZombie->Activate();
}

// Can be called again for another floor: bodies found by name are reused and moved to the height
// that suits the floor.
void CGameStateManager::PlaceDeadMike(CScenario* pFloor)
{
    if (!pFloor)
        return;
    // The bodies are there once Mike has been met, or from STORY_STATE_BRAD_ZOMBIE_DEAD even if he
    // was not, and up to and including the roof battle. Outside that span both are removed.
    if (m_state > STORY_STATE_ROOF_BATTLE || (!m_mikeMet && m_state < STORY_STATE_BRAD_ZOMBIE_DEAD))
    {
        KillIfExists(StoryName::DEADMIKE);
        KillIfExists(StoryName::DEADMIKEZOMBIE);
        return;
    }
    CBaseEntity* pMike = Find(StoryName::DEADMIKE);
    if (!pMike)
    {
        pMike = Create(StoryType::MIKE, CVector3D(0.0f, 0.0f, 0.0f), StoryName::DEADMIKE, pFloor);
        if (pMike && pMike->model)
            pMike->model->SetEmergencyFactor(NO_EMERGENCY_TINT);
    }
    // Floor 1 gives 0 and floor 3 lowers the bodies by two storeys. Floor 0 would raise them by
    // one, but there they are taken out of the scene below.
    const float below = STOREY * static_cast<float>(pFloor->floorIndex - 1);
    if (pMike)
    {
        pMike->SetPositionNow(StoryPoint::DEAD_MIKE.At() - CVector3D(0.0f, below, 0.0f));
        pMike->FaceDirection(DEAD_MIKE_FACING);
        // SetDead belongs to CMike, so an entity of another class under this name is placed and
        // turned but not told to be dead.
        if (auto* pDead = dynamic_cast<CMike*>(pMike))
            pDead->SetDead();
    }
    CBaseEntity* pZombie = PlaceDeadZombie(
        StoryPoint::DEAD_MIKE_ZOMBIE.At() - CVector3D(0.0f, below, 0.0f), StoryName::DEADMIKEZOMBIE,
        DEAD_MIKE_ZOMBIE_FACING, StoryAction::DEATHPOSES[0]);
    // Set on each call, whereas Mike's tint is set only when he is created.
    if (pZombie && pZombie->model)
        pZombie->model->SetEmergencyFactor(NO_EMERGENCY_TINT);
    // Outside the building: seen from every floor above the basement.
    for (CBaseEntity* pBody : {pMike, pZombie})
    {
        // Either body may be missing without keeping the other out of the scene.
        if (!pBody)
            continue;
        if (pFloor->floorIndex > 0)
            pBody->AddToScene();
        else
            pBody->RemoveFromScene();
    }
}
