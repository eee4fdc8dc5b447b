// CLightManager: light records and their fixed-function OpenGL state.
#include "lights/LightManager.h"

#include <GL/glew.h>

// Keeps a record for each directional light beside the OpenGL state it was sent to. AddLight gives
// a light its index, which picks both the record and the GL_LIGHT0 + index slot used by the later
// calls. Those calls need a current OpenGL context, and the modelview matrix in force transforms
// each direction as it is sent.
CLightManager::CLightManager() : m_Lights(MAX_LIGHTS, 1, false) {}

int CLightManager::AddLight(const CVector3D* direction, const float* ambient, const float* diffuse)
{
    const int n = GetLightCount();
    // The count is also the next free index: with two lights present, the new one is 2 and uses
    // GL_LIGHT2.
    if (n >= MAX_LIGHTS)
        return -1;

    STLight light = {};
    light.enabled = 1;
    for (int i = 0; i < 4; ++i)
    {
        light.diffuse[i] = diffuse[i];
        light.ambient[i] = ambient[i];
        light.specularUnused[i] = i == 3 ? 1.0f : 0.0f;
    }
    light.direction = *direction;
    light.initialDirection = *direction;

    const GLenum id = GL_LIGHT0 + n;
    const float position[4] = {direction->x, direction->y, direction->z, 0.0f};
    const float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightfv(id, GL_AMBIENT, ambient);
    glLightfv(id, GL_DIFFUSE, diffuse);
    glLightfv(id, GL_POSITION, position); // w = 0: a directional light
    glLightfv(id, GL_SPECULAR, specular);
    glEnable(id);
    glShadeModel(GL_SMOOTH);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glEnable(GL_LIGHTING);

    m_Lights.At(static_cast<unsigned int>(n)) = light;
    return n;
}

void CLightManager::SetLightDirection(int light, const CVector3D* direction, bool transient)
{
    STLight* record = GetLight(light);
    if (!record)
        return;
    // A transient direction reaches OpenGL only, so GetLightDirection still returns the stored
    // one.
    if (!transient)
        record->direction = *direction;
    const float position[4] = {direction->x, direction->y, direction->z, 0.0f};
    glLightfv(GL_LIGHT0 + light, GL_POSITION, position);
}

float* CLightManager::GetLightDirection(int light)
{
    STLight* record = GetLight(light);
    // Points at x inside the record; writing through it changes the record but sends nothing to
    // OpenGL.
    return record ? &record->direction.x : nullptr;
}

STLight* CLightManager::GetLight(int light)
{
    if (light < 0 || light >= GetLightCount())
        return nullptr;
    return &m_Lights.At(static_cast<unsigned int>(light));
}
