// The probe line of play scripts: what a test reads of the running game (see PlayScript.h).
// Fields are key=value, separated by one space; values hold no spaces.
#include "PlayScript.h"

#include "entities/ActionController.h"
#include "player/GameCamera.h"
#include "player/Player.h"
#include "world/GameWorld.h"
#include "world/LevelEditor.h"
#include "world/Scenario.h"
#include "world/WeaponDefinition.h"

#include <cstdio>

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
} // namespace

std::string DescribeGameForProbe(int frame)
{
    std::string line = "MRVN-PLAY probe frame=" + std::to_string(frame);
    CGameWorld* world = CGameWorld::HasInstance() ? CGameWorld::GetInstance() : nullptr;
    line += " mode=" + Text(world ? world->GetModeName() : CKvoString(""));
    line += " floor=" +
            Text(world && world->currentScenario ? world->currentScenario->name : CKvoString(""));
    if (world && world->editorEnabled && CLevelEditor::HasInstance())
        line += " editor=" + std::to_string(CLevelEditor::GetInstance()->mode);
    CPlayer* player = world ? world->player : nullptr;
    if (!player)
        return line + " player=-";
    line += " player=" + Point(player->position);
    line += " action=" + Text(player->actions && player->actions->current
                                  ? player->actions->current->name
                                  : CKvoString(""));
    line += " held=" + Text(player->heldWeapon ? player->heldWeapon->itemName : CKvoString(""));
    char health[32];
    std::snprintf(health, sizeof health, "%.1f", player->health);
    line += std::string(" health=") + health;
    line += " usable=" + Text(player->useTargetName);
    // Whom the head turns to: the listener while he talks, else the talk partner near him.
    line += " look=" + Text(player->IsTalking() ? player->speech.listener : player->talkTargetName);
    // The play route's chair on floor 2, while it stands where the floor put it.
    CBaseEntity* pRouteChair = world->FindEntity("ROUTECHAIR1", false);
    line += " routechair=" + (pRouteChair ? Point(pRouteChair->position) : std::string("-"));
    line += " loose=" + LooseItems(world);
    if (CGameCamera::HasInstance())
        line += " camera=" + Point(CGameCamera::GetInstance()->position);
    return line;
}
