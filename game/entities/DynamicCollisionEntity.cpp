/*
 * CDynamicCollisionEntity: its meshes, the polygon moves that follow every change of pose,
 * the attached entities, kill, break and restore.
 */
#include "entities/DynamicCollisionEntity.h"

#include "sound/SoundGroupManager.h"
#include "entities/CharacterEntity.h"
#include "entities/Debris.h"
#include "entities/DebrisSpawner.h"
#include "entities/Rail.h"
#include "shared/maths/Matrix4x4.h"
#include "shared/maths/Polygon.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"
#include "floor/ObjMeshLoader.h"
#include "floor/Scenario.h"
#include "floor/Tile.h"

#include "V7R/IModel.h"
#include "V7R/IRenderDevice.h"

#include <cfloat>
#include <cmath>

namespace
{
// Model settings of every collision object.
constexpr float kReceiveShadowFactor = 0.5f;
constexpr float kOutlineWidth = 0.4f;
constexpr float kAssetsCountdownSeconds = 1.0f;

// The argument order picks the yaw convention. For a direction (1, 0, 0), Yaw(z, x) gives 0 while
// Yaw(x, z) gives pi/2, so swapping the arguments at a call turns the result to the other
// convention.
float Yaw(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

// RotaX(x) x RotaY(y) x RotaZ(z), in that order of multiplication.
CMatrix4x4 RotationOf(float x, float y, float z)
{
    CMatrix4x4 rx, ry, rz;
    rx.RotaX(x);
    ry.RotaY(y);
    rz.RotaZ(z);
    return (rx * ry) * rz;
}
} // namespace

// The collision box starts inside out, so the first mesh point replaces both corners. If no point
// is loaded it stays inverted, and a walk over it visits no cell. The footprint box starts at the
// origin instead, so it contains (0, 0, 0) whatever the mesh looks like.
CDynamicCollisionEntity::CDynamicCollisionEntity()
    : previousPosition(position), previousRotation(rotation), previousDirection(facing),
      collisionBoxMinimum(FLT_MAX, FLT_MAX, FLT_MAX),
      collisionBoxMaximum(-FLT_MAX, -FLT_MAX, -FLT_MAX), footprintBoxMinimum(0.0f, 0.0f, 0.0f),
      footprintBoxMaximum(0.0f, 0.0f, 0.0f)
{
    kind = EEntityKind::DynamicCollision;
    renderedPositionSnaps = 1;
    rotationMode = 3;
    radius = COLLISION_RADIUS;
    health = COLLISION_HEALTH;
    maxHealth = COLLISION_HEALTH;
}

CDynamicCollisionEntity::~CDynamicCollisionEntity()
{
    // The floor's list refers to the same polygons, so they are taken out of it before they are
    // deleted below.
    if (floor)
        floor->RemovePolygons(collisionPolygons);
    for (auto* node = collisionPolygons.GetHead(); node; node = node->next)
        delete node->value;
    collisionPolygons.Clear();
    for (auto* node = footprintPolygons.GetHead(); node; node = node->next)
        delete node->value;
    footprintPolygons.Clear();
    ClearRails();
    attachedNames.Clear();
}

// The output vector is left as the caller passed it.
void CDynamicCollisionEntity::AdjustToFloor(const CVector3D&, CVector3D&) {}

void CDynamicCollisionEntity::Init(const char* pszTypeName)
{
    // The base goes first because the lines after it read model, and the mesh paths are built from
    // typeName.
    CBaseEntity::Init(pszTypeName);
    if (model)
    {
        model->SetReceiveShadowFactor(kReceiveShadowFactor);
        model->SetOutlineWidth(kOutlineWidth);
    }
    LoadCollisionMesh();
    LoadFootprintMesh();
}

// For the type "desk" and the suffix "_col.obj" the path is models/desk/desk_col.obj. The box is
// measured on the points as loaded, so it stays mesh-local while the polygons move later. Moves
// apply only differences to the polygons, so the meshes must be loaded before the object is
// placed, or they would lack the earlier part of its transform.
void CDynamicCollisionEntity::LoadMesh(const char* suffix, CKvoDList<CPolygon*>& list,
                                       CVector3D& minimum, CVector3D& maximum, bool owned)
{
    CKvoString path = "models/";
    path += typeName;
    path += "/";
    path += typeName;
    path += suffix;
    CObjMeshLoader loader;
    loader.Load(path.GetText(), &list);
    for (auto* node = list.GetHead(); node; node = node->next)
    {
        CPolygon* polygon = node->value;
        // The owner leads from a polygon that was hit back to this object. Footprint polygons get
        // none, as they are not registered with the floor.
        if (owned)
            polygon->SetOwner(this);
        for (int i = 0; i < polygon->GetNumPoints(); ++i)
        {
            const CVector3D& p = polygon->GetPoints()[i];
            minimum.Set(p.x < minimum.x ? p.x : minimum.x, p.y < minimum.y ? p.y : minimum.y,
                        p.z < minimum.z ? p.z : minimum.z);
            maximum.Set(p.x > maximum.x ? p.x : maximum.x, p.y > maximum.y ? p.y : maximum.y,
                        p.z > maximum.z ? p.z : maximum.z);
        }
    }
}

void CDynamicCollisionEntity::LoadCollisionMesh()
{
    LoadMesh("_col.obj", collisionPolygons, collisionBoxMinimum, collisionBoxMaximum, true);
    if (floor)
        floor->AddPolygons(collisionPolygons);
}

void CDynamicCollisionEntity::LoadFootprintMesh()
{
    LoadMesh("_srr.obj", footprintPolygons, footprintBoxMinimum, footprintBoxMaximum, false);
}

void CDynamicCollisionEntity::TranslatePolygons(CKvoDList<CPolygon*>& list)
{
    for (auto* node = list.GetHead(); node; node = node->next)
    {
        CPolygon* polygon = node->value;
        // Three points are read below without a further check, so a smaller polygon is left as it
        // is.
        if (polygon->GetNumPoints() < 3)
            continue;
        const CVector3D* p = polygon->GetPoints();
        // With a previous x of 10 and a new x of 14, a point at 12 goes to 16. The results are
        // gathered in a separate array so that all three points are read before Set replaces them.
        const CVector3D moved[3] = {p[0] - previousPosition + position,
                                    p[1] - previousPosition + position,
                                    p[2] - previousPosition + position};
        polygon->Set(moved, 3);
    }
}

void CDynamicCollisionEntity::RotatePolygons(CKvoDList<CPolygon*>& list)
{
    // Undoing keeps the applying order with negated angles: the exact inverse when only one
    // angle is turned (yaw alone, the usual case).
    const CMatrix4x4 undo =
        RotationOf(-previousRotation.x, -previousRotation.y, -previousRotation.z);
    const CMatrix4x4 apply = RotationOf(rotation.x, rotation.y, rotation.z);
    for (auto* node = list.GetHead(); node; node = node->next)
    {
        CPolygon* polygon = node->value;
        if (polygon->GetNumPoints() < 3)
            continue;
        const CVector3D* p = polygon->GetPoints();
        CVector3D turned[3];
        for (int i = 0; i < 3; ++i)
        {
            // The pivot is the current position, so the polygons must already have been translated
            // there. For a yaw going from 0.5 to 1.2, the point is first turned by -0.5 to its
            // unrotated place and then by 1.2, a net turn of 0.7.
            CVector3D q = p[i] - position;
            q = undo * q;
            q = apply * q;
            turned[i] = q + position;
        }
        polygon->Set(turned, 3);
    }
}

void CDynamicCollisionEntity::SetPosition(const CVector3D& value)
{
    // TranslatePolygons works from the difference between the two fields, so the old position has
    // to be saved before the new one is stored. Unlike SetPositionNow, this method leaves
    // renderedPosition and the model alone.
    previousPosition = position;
    position = value;
    if (position != previousPosition)
    {
        TranslatePolygons(collisionPolygons);
        TranslatePolygons(footprintPolygons);
        MoveAttachedEntities(position - previousPosition);
    }
}

// Moves the object and its picture in one step: the rendered position and the model take the new
// value at once, even when the position itself is unchanged.
void CDynamicCollisionEntity::SetPositionNow(const CVector3D& value)
{
    previousPosition = position;
    position = value;
    renderedPosition = value;
    if (model)
        model->SetPosition(&position);
    if (position != previousPosition)
    {
        TranslatePolygons(collisionPolygons);
        TranslatePolygons(footprintPolygons);
        MoveAttachedEntities(position - previousPosition);
    }
}

void CDynamicCollisionEntity::SetRotation(const CVector3D& value)
{
    previousRotation = rotation;
    rotation = value;
    if (rotation != previousRotation)
    {
        RotatePolygons(collisionPolygons);
        RotatePolygons(footprintPolygons);
        // A zero offset leaves attached entities where they stand: they are not swung around the
        // pivot. The call still sets their position again and drops names that are no longer
        // found.
        MoveAttachedEntities(CVector3D(0.0f, 0.0f, 0.0f));
    }
}

void CDynamicCollisionEntity::SetRotationNow(const CVector3D& value)
{
    previousRotation = rotation;
    rotation = value;
    renderedRotation = value;
    if (model)
        model->SetRotation(&rotation);
    if (rotation != previousRotation)
    {
        RotatePolygons(collisionPolygons);
        RotatePolygons(footprintPolygons);
        MoveAttachedEntities(CVector3D(0.0f, 0.0f, 0.0f));
    }
}

void CDynamicCollisionEntity::SetDirection(const CVector3D& value)
{
    previousDirection = facing;
    facing = value;
    // The comparison below uses the normalised vector, so directions that differ only in length do
    // not normally turn the polygons again.
    facing.Normalize();
    if (facing != previousDirection)
    {
        // The rotation is saved only when the facing changed, right before the yaw is replaced, so
        // that RotatePolygons undoes the rotation the polygons really have. The x and z angles are
        // kept.
        previousRotation = rotation;
        rotation.y = Yaw(facing.z, facing.x);
        RotatePolygons(collisionPolygons);
        RotatePolygons(footprintPolygons);
        MoveAttachedEntities(CVector3D(0.0f, 0.0f, 0.0f));
    }
}

void CDynamicCollisionEntity::FaceDirection(const CVector3D& value)
{
    // The yaw can be written twice below, first for the model and then for the polygons. The
    // rotation on entry is the one to undo, not the value in between.
    const CVector3D startRotation = rotation;
    previousDirection = facing;
    facing = value;
    renderedFacing = value;
    // The model shows the base's yaw; the polygons take this class's once the facing changed.
    rotation.y = Yaw(value.x, value.z);
    // The model must receive its yaw here, before rotation.y may be replaced by the polygons'
    // convention. For (1, 0, 0) the model gets pi/2, and the polygons get 0 if the facing changed.
    renderedRotation = rotation;
    if (model)
        model->SetRotation(&rotation);
    const bool directionChanged = facing != previousDirection;
    if (directionChanged)
        rotation.y = Yaw(facing.z, facing.x);
    if (rotation != startRotation)
    {
        previousRotation = startRotation;
        RotatePolygons(collisionPolygons);
        RotatePolygons(footprintPolygons);
    }
    if (directionChanged)
        MoveAttachedEntities(CVector3D(0.0f, 0.0f, 0.0f));
}

CBaseEntity* CDynamicCollisionEntity::FindAttached(const CKvoString& entityName) const
{
    // A hidden entity is not found either, so callers that prune their list drop its name just
    // like that of a deleted one.
    return CGameWorld::GetInstance()->FindEntity(entityName.GetText(), false);
}

void CDynamicCollisionEntity::MoveAttachedEntities(const CVector3D& offset)
{
    for (auto* node = attachedNames.GetHead(); node;)
    {
        CBaseEntity* entity = FindAttached(node->value);
        // The successor is read first because Erase may remove the current node. If the attached
        // entity is itself a collision object, its SetPositionNow passes the offset on to its own
        // attached entities.
        auto* next = node->next;
        if (entity)
            entity->SetPositionNow(entity->position + offset);
        else
            attachedNames.Erase(node);
        node = next;
    }
}

void CDynamicCollisionEntity::AttachEntity(const CKvoString& entityName)
{
    CBaseEntity* entity = FindAttached(entityName);
    if (!entity)
        return;
    // Each name may be listed only once. A second entry would apply every move twice: an offset of
    // 4 would carry the entity 8.
    bool present = false;
    for (auto* node = attachedNames.GetHead(); node && !present; node = node->next)
        present = node->value == entityName;
    if (!present)
        attachedNames.PushBack(entityName);
    // AttachTo records the offset and calls back here, where the name is found and it ends.
    entity->AttachTo(name.GetText());
}

void CDynamicCollisionEntity::DetachEntity(const CKvoString& entityName)
{
    for (auto* node = attachedNames.GetHead(); node; node = node->next)
    {
        if (node->value == entityName)
        {
            attachedNames.Erase(node);
            // Names are unique in the list, so one removal is enough, and the loop must not go on
            // from the erased node.
            break;
        }
    }
    if (CBaseEntity* entity = FindAttached(entityName))
        entity->AttachTo("");
}

void CDynamicCollisionEntity::ApplyWeaponDefinition()
{
    for (auto* node = attachedNames.GetHead(); node;)
    {
        CBaseEntity* entity = FindAttached(node->value);
        auto* next = node->next;
        // An entity that is now on another floor is treated like a missing one: its name is
        // dropped and it no longer rides along.
        if (entity && entity->floor == floor)
            entity->OccupyCurrentTile();
        else
            attachedNames.Erase(node);
        node = next;
    }
}

void CDynamicCollisionEntity::ReleaseLinks()
{
    for (auto* node = attachedNames.GetHead(); node;)
    {
        CBaseEntity* entity = FindAttached(node->value);
        auto* next = node->next;
        if (entity)
            entity->LeaveTiles();
        else
            attachedNames.Erase(node);
        node = next;
    }
}

// Ends the object in one of two ways. With the editor on, or when it did not come from the floor
// file, it is deleted. Otherwise it is hidden and taken out of the scene and off the floor, but
// its meshes and rails are kept so that RestoreSpawnState can bring it back.
void CDynamicCollisionEntity::Kill()
{
    if (killed)
        return;
    killed = true;
    StopEffects();
    if (castsStaticShadow)
    {
        // The model stops casting before the update is requested, so that the refreshed static
        // shadows leave it out.
        if (model)
            model->SetStaticShadowCaster(false);
        if (device)
            device->RequestStaticShadowUpdate();
    }
    CGameWorld* world = CGameWorld::GetInstance();
    if (world->editorEnabled || !fromFloorFile)
    {
        LeaveTiles();
        world->DeleteEntity(this);
        // Nothing may touch the object's members once it has been handed over for deletion.
        return;
    }
    // Hidden until a checkpoint restart brings it back.
    hidden = true;
    RemoveFromScene();
    if (floor)
    {
        // Only the registration ends here. The list keeps its polygons, at their current place,
        // for the restore.
        floor->RemovePolygons(collisionPolygons);
        for (auto* node = cells.GetHead(); node; node = node->next)
        {
            node->value->RemoveOccupant(this);
            floor->RelinkTile(node->value);
        }
        cells.Clear();
    }
    // A copy: a falling entity detaches itself, which takes its name out of the list.
    const CKvoList<CKvoString> standing = attachedNames;
    for (auto* node = standing.GetHead(); node; node = node->next)
    {
        CBaseEntity* entity = FindAttached(node->value);
        if (entity && entity->floor == floor)
        {
            entity->LeaveTiles();
            entity->SetPhysicsEnabled(true); // what stood on it falls
        }
    }
    // The player's wall cover along one of its rails ends.
    // Read through the character base: the player is one.
    CBaseEntity* playerEntity = world->GetPlayerEntity();
    // The cast gives null when there is no player, and the step is skipped. The rails are not
    // freed here, so the player's cover pointer has to be cleared explicitly.
    if (CCharacterEntity* player = dynamic_cast<CCharacterEntity*>(playerEntity))
    {
        for (auto* node = rails.GetHead(); node; node = node->next)
        {
            if (player->cover == node->value)
            {
                player->SetCover(nullptr);
                break;
            }
        }
    }
}

void CDynamicCollisionEntity::BreakIntoPieces()
{
    SpawnDebris(DebrisSpawner::GetInstance(), typeName, position);
    CGameStateManager* story = CGameStateManager::GetInstance();
    // Breaking the office's things before the outbreak starts the destroyed-assets game over.
    if (story->m_state >= STORY_STATE_OFFICE_DAY && story->m_state <= STORY_STATE_AT_DICKS_OFFICE)
        story->m_assetsCountdown = kAssetsCountdownSeconds;
}

void CDynamicCollisionEntity::TakeHit(float, CBaseEntity*, const CVector3D&)
{
    CSoundGroupManager::GetInstance()->PlayGroupSound(SOUND_GROUP_GENERIC_HIT, this, false, true,
                                                      nullptr);
}

void CDynamicCollisionEntity::RestoreSpawnState()
{
    // The hidden flag is tested before the base's restore runs. Kill took the polygons out only
    // for a hidden object; adding those of a visible one would register them a second time.
    if (hidden && floor)
        floor->AddPolygons(collisionPolygons);
    CBaseEntity::RestoreSpawnState();
}

void CDynamicCollisionEntity::SetCollisionEnabled(bool on)
{
    // The polygons stay in the floor's list and only their own switch changes, so this can be
    // toggled without registering them again.
    for (auto* node = collisionPolygons.GetHead(); node; node = node->next)
        node->value->SetCollisionEnabled(on);
}

void CDynamicCollisionEntity::DrawDebugTiles(bool) {}

bool CDynamicCollisionEntity::IsMeleeTarget()
{
    return meleeTarget;
}

bool CDynamicCollisionEntity::CanVaultOver(CCharacterEntity*, const CVector3D&)
{
    return false;
}

// Path and event time are not written, so a caller may use them only after a true result from an
// override.
bool CDynamicCollisionEntity::GetVaultPath(CCharacterEntity*, const CVector3D&, STKnockBack&,
                                           float&)
{
    return false;
}

void CDynamicCollisionEntity::Smash() {}
