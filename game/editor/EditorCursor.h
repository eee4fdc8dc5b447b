/*
 * CEditorCursor: the level editor's pointer on the current floor. It stands where the designer
 * steers it (the camera frames it), has no model, is never registered or saved, and says which
 * entity and which trigger lie under it. Owned by the editor.
 */
#pragma once

#include "entities/BaseEntity.h"

class CTrigger;

class CEditorCursor : public CBaseEntity
{
  public:
    CEditorCursor();

    // The highest visible entity occupying the tile under the cursor, other than `pIgnored`;
    // null off the grid or without a floor.
    CBaseEntity* FindEntityUnder(const CBaseEntity* pIgnored) const;
    // The first trigger of the floor whose x-z rectangle holds the cursor; null for none.
    CTrigger* FindTriggerUnder() const;
    // Keeps the cursor on the floor's grid.
    void MoveBy(const CVector3D& offset);

    bool highlighted = false; // set while the select mode runs
};
