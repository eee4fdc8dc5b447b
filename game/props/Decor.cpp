/*
 * Starting values of the small props and the stand-in bodies of their operations.
 */
#include "props/Decor.h"

CPicture::CPicture()
{
    radius = 5.0f;
    heightOffset = 0.0f;
    castsShadow = false;
    noCollision = true;
}
