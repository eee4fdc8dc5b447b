/*
 * CGameWorld::CreateEntity: a live entity from a type name. The type table picks the creator;
 * the entity then gets its floor, its set-up from the type name, its place (whisky puddles
 * a little higher each time), its turn and one update.
 */
#include "entities/BaseEntity.h"
#include "props/Decor.h"
#include "props/Furniture.h"
#include "story/GameStateManager.h"
#include "story/TimeLine.h"
#include "story/TimeLineManager.h"
#include "supply/EntityFactory.h"
#include "supply/EntityTypeTable.h"
#include "world/GameWorld.h"

#include "V7R/IModel.h"

#include <cstring>

namespace
{

STEntityTypeConditions CurrentConditions()
{
    STEntityTypeConditions conditions;
    const CTimeLine* pTimeLine = CTimeLineManager::GetInstance()->GetCurrent();
    conditions.currentTimeLine = pTimeLine ? static_cast<int>(pTimeLine->GetId()) : -1;
    conditions.storyState = CGameStateManager::GetInstance()->m_state;
    return conditions;
}

} // namespace

CBaseEntity* CGameWorld::CreateEntity(const char* pszTypeName, const CVector3D* pPosition,
                                      const CVector3D* pRotation, CScenario* pFloor, bool* pQueued)
{
    if (pQueued)
        *pQueued = false;
    const char* pszName = pszTypeName ? pszTypeName : "";
    CScenario* pTargetFloor = pFloor ? pFloor : currentScenario;

    CEntityFactory* pFactory = CEntityFactory::GetInstance();
    const STEntityTypeConditions conditions = CurrentConditions();
    const STEntityTypeRow& row = GetEntityTypeRow(FindEntityTypeRow(pszName, conditions));
    if (!row.create)
        return nullptr; // a point marker: the machines that use such spots make their own
    CBaseEntity* pEntity = row.create(*pFactory, renderDevice, pszName, conditions);
    if (!pEntity)
        return nullptr;

    pEntity->floor = pTargetFloor;
    pEntity->Init(pszName);

    CVector3D position = pPosition ? *pPosition : CVector3D();
    if (std::strcmp(pszName, "whiskysplat") == 0)
        position.y += pFactory->TakeWhiskySplatHeight();
    pEntity->SetPositionNow(position);

    if (std::strcmp(pszName, "poster") == 0 && pEntity->model)
        pEntity->model->SetOutlineWidth(0.0f);

    pEntity->SetRotation(pRotation ? *pRotation : CVector3D());
    pEntity->Update(0.0f);
    // Anywhere in the list: its set-up may have queued entities of its own after it.
    if (pQueued)
        *pQueued = pendingEntities.Contains(pEntity);
    return pEntity;
}

bool CGameWorld::IsFixedInPlace(CBaseEntity* pEntity)
{
    if (!pEntity)
        return false;
    if (pEntity->typeName == "computer1" || pEntity->typeName == "computer2")
    {
        auto* pComputer = dynamic_cast<CComputer*>(pEntity);
        return pComputer && pComputer->IsOnDesk();
    }
    if (std::strstr(pEntity->typeName.GetText(), "picture"))
    {
        auto* pPicture = dynamic_cast<CPicture*>(pEntity);
        return pPicture && pPicture->hanging;
    }
    return false;
}
