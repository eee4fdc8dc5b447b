/*
 * CPlayer: the player character. So far only what the option screens and the world use: laying
 * out its HUD for the current screen size, and whether it views a surveillance camera.
 */
#pragma once

#include "entities/BaseEntity.h"

class CPlayer : public CBaseEntity
{
  public:
    // Places the HUD buttons (health bar, item icons, newspaper view) for the screen size.
    void LayoutHud() {}

    bool watchingCameras = false; // viewing a surveillance camera
};
