// The play script's level and spawn commands (see PlayWorldCommands.h).
#include "PlayWorldCommands.h"

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "floor/Scenario.h"
#include "story/GameStateManager.h"
#include "world/GameWorld.h"

namespace
{
std::string StartLevel(const STPlayCommand& c)
{
    CGameWorld* world = CGameWorld::GetInstance();
    if (!world->FindFloor(c.name.c_str()))
        return "level " + c.name + ": no such floor is loaded";
    // As a checkpoint's start does: the story state first, then the level.
    const CVector3D at(c.x, c.y, c.z);
    CGameStateManager::GetInstance()->SetState(c.storyState);
    world->StartLevel(&at, c.storyState, c.name.c_str());
    return "";
}

std::string Spawn(const STPlayCommand& c)
{
    CGameWorld* world = CGameWorld::GetInstance();
    if (!world->currentScenario)
        return "spawn " + c.name + ": there is no current floor";
    const CVector3D at(c.x, c.y, c.z), unturned(0.0f, 0.0f, 0.0f);
    CBaseEntity* entity = world->CreateEntity(c.name.c_str(), &at, &unturned, nullptr);
    if (!entity)
        return "spawn " + c.name + ": the factory makes no entity of that type";
    // Still pending registration: the registry takes the script's name (renaming on a clash).
    // A usable one was listed under its first name in its set-up: it is listed anew.
    if (!c.entityName.empty())
    {
        const bool usable = entity->usable;
        if (usable)
            entity->SetUsable(false);
        entity->name = c.entityName.c_str();
        if (usable)
            entity->SetUsable(true);
    }
    entity->Activate();
    // As the level editor places one: a collision object's polygons join the floor's tree.
    if (dynamic_cast<CDynamicCollisionEntity*>(entity))
        world->currentScenario->BuildCollisionTree();
    // An item the factory leaves unusable (a gun, unlike a chair) takes its weapon record as a
    // floor's load gives it: its class, reach and use actions, listed as usable and settled on
    // the floor; without it a spawned gun could never be taken. What is usable already keeps
    // its set-up, and the random draws the seeded runs replay.
    if (!entity->usable)
        entity->ApplyWeaponDefinition();
    return "";
}
} // namespace

std::string RunPlayWorldCommand(const STPlayCommand& command)
{
    switch (command.type)
    {
    case EPlayCommand::Level:
        return StartLevel(command);
    case EPlayCommand::Spawn:
        return Spawn(command);
    default:
        return "not a command on the game";
    }
}
