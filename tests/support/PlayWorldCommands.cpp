// The play script's level, spawn and checkpoint commands (see PlayWorldCommands.h).
#include "PlayWorldCommands.h"

#include "entities/BaseEntity.h"
#include "entities/DynamicCollisionEntity.h"
#include "floor/Scenario.h"
#include "story/GameStateManager.h"
#include "story/ProgressFile.h"
#include "story/ProgressFileRecord.h"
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

// "progress.sav" written by the game's own save with the command's place and fields, then the
// restart a game over makes. The manager is left as it was until the restart reads the file.
std::string Checkpoint(const STPlayCommand& c)
{
    const std::string what = "line " + std::to_string(c.line) + ": checkpoint " + c.name;
    CGameWorld* world = CGameWorld::GetInstance();
    CScenario* floor = world->FindFloor(c.name.c_str());
    if (!floor)
        return what + ": no such floor is loaded";
    if (!world->currentScenario)
        return what + ": play has not begun";
    CGameStateManager* story = CGameStateManager::GetInstance();
    const CGameStateManager kept = *story;
    for (size_t i = 0; i < PROGRESS_FIELD_COUNT; ++i)
    {
        const STProgressField& field = PROGRESS_FIELDS[i];
        if (field.counter)
            story->*field.counter = 0;
        else
            *field.flag(*story) = false;
    }
    for (const STPlayField& given : c.fields)
    {
        if (given.field->counter)
            story->*given.field->counter = given.value;
        else
            *given.field->flag(*story) = given.value != 0;
    }
    story->m_state = c.storyState;
    const CVector3D at(c.x, c.y, c.z);
    const bool saved = SaveProgress(&at, PROGRESS_FILE_NAME, floor);
    *story = kept;
    if (!saved)
        return what + ": the checkpoint was not written";
    world->RestartFromCheckpoint();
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
    case EPlayCommand::Checkpoint:
        return Checkpoint(command);
    default:
        return "not a command on the game";
    }
}
