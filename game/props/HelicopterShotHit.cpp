/*
 * The helicopter's answer to the player's explosive shot. It does nothing yet: the fall and
 * crash come with the helicopter's flight.
 */
#include "props/Vehicles.h"

void CHelicopter::OnShotHit() {}
