// The probe line of play scripts: what a test reads of the running game (see PlayScript.h).
// Fields are key=value, separated by one space; values hold no spaces.
#include "PlayScript.h"
#include "PlayTally.h"
#include "ProbeEntityState.h"

#include "ai/core/AIBase.h"
#include "ai/core/AIBehaviour.h"
#include "entities/ActionController.h"
#include "entities/CharacterEntity.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "world/GameWorld.h"
#include "editor/LevelEditor.h"
#include "story/GameStateManager.h"
#include "story/TimeLineManager.h"
#include "floor/Scenario.h"
#include "supply/WeaponDefinition.h"

#include <cstdio>
#include <map>

namespace
{
std::string Point(const CVector3D& v)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f", v.x, v.y, v.z);
    return text;
}

std::string Text(const CKvoString& s)
{
    return s.GetLength() > 0 ? s.GetText() : "-";
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string ActionName(const CBaseEntity* entity)
{
    return Text(entity->actions && entity->actions->current ? entity->actions->current->name
                                                            : CKvoString(""));
}

// The story state and the current scripted sequence's id ("-" for none).
std::string StoryFields()
{
    const int state =
        CGameStateManager::HasInstance() ? CGameStateManager::GetInstance()->m_state : -1;
    const CTimeLine* sequence =
        CTimeLineManager::HasInstance() ? CTimeLineManager::GetInstance()->GetCurrent() : nullptr;
    const bool emergency =
        CGameStateManager::HasInstance() && CGameStateManager::GetInstance()->m_emergencyLighting;
    return " state=" + std::to_string(state) + " sequence=" +
           (sequence ? std::to_string(static_cast<int>(sequence->GetId())) : std::string("-")) +
           " emergency=" + (emergency ? "1" : "0");
}

// A watched entity's fields; every one "-" once it is gone (deleted, or killed and hidden).
std::string WatchedFields(CGameWorld* world, const std::string& name)
{
    CBaseEntity* entity = world ? world->FindEntity(name.c_str(), false) : nullptr;
    if (entity && entity->killed)
        entity = nullptr;
    const std::string key = " " + name;
    if (!entity)
        return key + "=-" + key + ".health=-" + key + ".action=-" + key + ".behaviour=-" + key +
               ".yaw=-" + key + ".state=-";
    const CAIBehaviour* behaviour = entity->ai ? entity->ai->currentBehaviour : nullptr;
    char health[32];
    std::snprintf(health, sizeof health, "%.1f", entity->health);
    return key + "=" + Point(entity->position) + key + ".health=" + health + key +
           ".action=" + ActionName(entity) + key + ".behaviour=" +
           (behaviour ? std::to_string(static_cast<int>(behaviour->type)) : std::string("-")) +
           key + ".yaw=" + Number(entity->rotation.y) + key + ".state=" + ProbeEntityState(*entity);
}
// The items made during play on the current floor (thrown, dropped, broken off), as
// "<type>@<x,y,z>@<flying|resting>" joined by ';'; "-" for none.
std::string LooseItems(CGameWorld* world)
{
    std::string items;
    if (!world->currentScenario)
        return "-";
    for (auto* pEntry = world->currentScenario->entitiesByName.GetHead(); pEntry;
         pEntry = pEntry->next)
    {
        const CBaseEntity* pItem = pEntry->value;
        if (!pItem || pItem->fromFloorFile || pItem->hidden || pItem->killed ||
            pItem->typeName.GetLength() == 0 ||
            !world->FindWeaponDefinition(pItem->typeName.GetText()))
            continue;
        if (!items.empty())
            items += ";";
        items += Text(pItem->typeName) + "@" + Point(pItem->position) + "@" +
                 (pItem->flying ? "flying" : "resting");
    }
    return items.empty() ? "-" : items;
}
// The floor's characters other than the player: how many moved more than a unit since the
// previous probe, and how many work at a desk. Positions are kept between probes by name.
std::string OfficeFields(CGameWorld* world)
{
    static std::map<std::string, CVector3D> s_LastPositions;
    std::map<std::string, CVector3D> positions;
    int moving = 0, working = 0;
    if (world->currentScenario)
        for (auto* pEntry = world->currentScenario->entitiesByName.GetHead(); pEntry;
             pEntry = pEntry->next)
        {
            const CBaseEntity* pEntity = pEntry->value;
            if (!pEntity || pEntity->killed || pEntity == world->player ||
                !dynamic_cast<const CCharacterEntity*>(pEntity))
                continue;
            const std::string name = pEntity->name.GetText() ? pEntity->name.GetText() : "";
            positions[name] = pEntity->position;
            auto last = s_LastPositions.find(name);
            if (last != s_LastPositions.end() &&
                CVector3D::SqrDist(last->second, pEntity->position) > 1.0f)
                ++moving;
            if (pEntity->ai && pEntity->ai->IsBehaviour(EBehaviourType::Work))
                ++working;
        }
    s_LastPositions.swap(positions);
    return " moving=" + std::to_string(moving) + " working=" + std::to_string(working);
}
} // namespace

std::string DescribeGameForProbe(int frame, const std::vector<std::string>& watched)
{
    std::string line = "MRVN-PLAY probe frame=" + std::to_string(frame);
    CGameWorld* world = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    line += " mode=" + Text(world ? world->GetModeName() : CKvoString(""));
    line += " floor=" +
            Text(world && world->currentScenario ? world->currentScenario->name : CKvoString(""));
    line += StoryFields();
    if (world && world->editorEnabled && CLevelEditor::HasInstance())
        line += " editor=" + std::to_string(CLevelEditor::GetInstance()->mode);
    std::string watchedFields;
    for (const std::string& name : watched)
        watchedFields += WatchedFields(world, name);
    CPlayer* player = world ? world->player : nullptr;
    if (!player)
        return line + " player=-" + watchedFields;
    line += " player=" + Point(player->position);
    line += " action=" + ActionName(player);
    line += " held=" + Text(player->heldWeapon ? player->heldWeapon->itemName : CKvoString(""));
    char health[32];
    std::snprintf(health, sizeof health, "%.1f", player->health);
    line += std::string(" health=") + health;
    // What the use button acts on, else the item in reach of the hands.
    CBaseEntity* pUseTarget = player->GetTarget();
    line += " usable=" + Text(pUseTarget ? pUseTarget->name : player->useTargetName);
    // Whom the head turns to: the listener while he talks, else the talk partner near him.
    line += " look=" + Text(player->IsTalking() ? player->speech.listener : player->talkTargetName);
    // The play route's chair on floor 2, while it stands where the floor put it.
    CBaseEntity* pRouteChair = world->FindEntity("ROUTECHAIR1", false);
    line += " routechair=" + (pRouteChair ? Point(pRouteChair->position) : std::string("-"));
    line += OfficeFields(world);
    line += " loose=" + LooseItems(world);
    line += PlayTallyFields();
    if (CGameCamera::HasInstance())
        line += " camera=" + Point(CGameCamera::GetInstance()->position);
    return line + watchedFields;
}
