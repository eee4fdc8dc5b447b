/*
 * The floor sign: of its eight number meshes, named after the floor files, only the current
 * floor's shows.
 */
#include "props/Building.h"

#include "V7R/IModel.h"
#include "world/GameWorld.h"
#include "floor/Scenario.h"

#include <cstdio>

void CFloorSign::Init(const char* pszTypeName)
{
    CBaseEntity::Init(pszTypeName);
}

void CFloorSign::Update(float dt)
{
    frameTime = dt;
    SetPositionNow(position);
    SetRotationNow(rotation);
}

void CFloorSign::Activate()
{
    AddToScene();
    if (!model)
        return;
    CScenario* current = CGameWorld::GetInstance()->currentScenario;
    const CKvoString currentName = current ? current->name : CKvoString("");
    char mesh[16];
    for (int i = 0; i < FLOOR_MESH_COUNT; ++i)
    {
        std::snprintf(mesh, sizeof(mesh), "floor%i.ssd", i);
        model->SetMeshVisible(mesh, currentName == mesh);
    }
}
