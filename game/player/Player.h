/*
 * CPlayer: the player character. So far only what the option screens call: laying out its HUD
 * for the current screen size.
 */
#pragma once

#include "entities/BaseEntity.h"

class CPlayer : public CBaseEntity
{
  public:
    // Places the HUD buttons (health bar, item icons, newspaper view) for the screen size.
    void LayoutHud() {}
};
