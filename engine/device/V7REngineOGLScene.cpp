// CV7REngineOGL: the camera stack, and the slots that forward models, sprites, skins, grass and
// materials to their managers.
#include "device/V7REngineOGL.h"

#include "cameras/EditorCamera.h"
#include "cameras/FlatCamera.h"
#include "cameras/FreeCamera.h"
#include "models/ModelManager.h"
#include "materials/MaterialManager.h"
#include "objects/GrassManager.h"
#include "scene/SceneRegistry.h"
#include "skins/SkinManager.h"

// Makes cameras and keeps them on a stack whose top gives BeginScene its projection and view, and
// EndScene its projection mode again after the swap. A created camera is pushed at once, so it is
// active until another push or a pop. The model, sprite, skin, grass and material calls go on to
// singleton managers, with small additions here such as null checks, fixed colours or a sprite's
// tag. Highlights set through these calls decide whether a frame runs its highlight pass.
IFreeCamera* CV7REngineOGL::CreateCamera(int type)
{
    // Type 1 is the level editor's camera; every other type a free camera.
    IFreeCamera* camera = type == 1 ? static_cast<IFreeCamera*>(new CEditorCamera)
                                    : static_cast<IFreeCamera*>(new CFreeCamera);
    PushCamera(camera);
    return camera;
}

// The flat camera covers the one below it on the stack as soon as it is made; a caller that wants
// the former view back has to pop it.
IFreeCamera* CV7REngineOGL::CreateFlatCamera()
{
    IFreeCamera* camera = new CFlatCamera;
    PushCamera(camera);
    return camera;
}

void CV7REngineOGL::PushCamera(IFreeCamera* camera)
{
    // Writing at the index equal to the count is the append, and relies on At growing the array:
    // with two cameras on the stack the new one goes to index 2 and becomes the top.
    // CreateTextureFont adds its fonts the same way.
    m_CameraStack.At(m_CameraStack.GetCount()) = camera;
}

void CV7REngineOGL::PopCamera()
{
    // The camera taken off is not deleted: it is the caller's again.
    if (m_CameraStack.GetCount() > 0)
    {
        // The count is unsigned, so without the check above an empty stack would wrap round to a
        // huge size instead of staying at 0.
        m_CameraStack.SetSize(m_CameraStack.GetCount() - 1);
    }
}

// Gives the camera pushed last, or null when the stack is empty; BeginScene and EndScene test for
// null and then leave the projection and view as they are.
IFreeCamera* CV7REngineOGL::GetActiveCamera()
{
    const unsigned int count = m_CameraStack.GetCount();
    return count > 0 ? m_CameraStack.At(count - 1) : nullptr;
}

CModel* CV7REngineOGL::GetModelResource(const char* name)
{
    return CModelManager::GetInstance()->GetModel(name);
}

int CV7REngineOGL::LoadAnimation(const char* model, const char* animation)
{
    return CModelManager::GetInstance()->LoadAnimation(model, animation);
}

int CV7REngineOGL::LoadTexture(const char* name)
{
    return CSkinManager::GetInstance()->GetOrLoadTexture(name);
}

namespace
{
// The colours of the materials the game asks for by name.
const float kGameAmbient[4] = {0.7f, 0.7f, 0.7f, 1.0f};
const float kGameDiffuse[4] = {0.3f, 0.3f, 0.3f, 1.0f};
// Fills both colour arguments after ambient and diffuse in the two calls below.
const float kGameNone[4] = {0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

// Both give an existing material of the name as it is, whatever its colours, texture or program.
int CV7REngineOGL::GetTexturedMaterial(const char* name, const char* texture, int shaderId)
{
    CMaterialManager* materials = CMaterialManager::GetInstance();
    // The lookup goes by name alone, and GetMaterial uses the same names. A name first made there
    // without a texture comes back from here still without one, and the texture argument goes
    // unused.
    const int existing = materials->FindMaterial(name);
    if (existing != MATERIAL_NONE)
    {
        return existing;
    }
    return materials->AddTexturedMaterial(name, kGameAmbient, kGameDiffuse, kGameNone, kGameNone,
                                          0.0f, texture, shaderId);
}

int CV7REngineOGL::GetMaterial(const char* name, int shaderId)
{
    CMaterialManager* materials = CMaterialManager::GetInstance();
    const int existing = materials->FindMaterial(name);
    if (existing != MATERIAL_NONE)
    {
        return existing;
    }
    return materials->AddMaterial(name, kGameAmbient, kGameDiffuse, kGameNone, kGameNone, 0.0f,
                                  shaderId);
}

// One highlighted model is enough to switch on the highlight pass in BeginScene and the highlight
// quad in EndScene.
void CV7REngineOGL::HighlightModel(IModel* model)
{
    CSceneRegistry::GetInstance()->AddHighlight(model);
}

void CV7REngineOGL::UnhighlightModel(IModel* model)
{
    CSceneRegistry::GetInstance()->RemoveHighlight(model);
}

void CV7REngineOGL::ClearHighlights()
{
    CSceneRegistry::GetInstance()->ClearHighlights();
}

IModel* CV7REngineOGL::CreateModel(const char* file, const CVector3D* position,
                                   const CVector3D* rotation)
{
    return CSceneRegistry::GetInstance()->CreateModel(file, position, rotation);
}

void CV7REngineOGL::DeleteModel(IModel* model)
{
    CSceneRegistry::GetInstance()->DeleteModel(model);
}

void CV7REngineOGL::DeleteSprite(IMesh* sprite)
{
    CSceneRegistry::GetInstance()->DeleteSprite(sprite);
}

// A null sprite is dropped here and does not reach the registry; DeleteSprite passes its argument
// on unchecked.
void CV7REngineOGL::RemoveSprite(IMesh* sprite)
{
    if (sprite != nullptr)
    {
        CSceneRegistry::GetInstance()->RemoveSprite(sprite);
    }
}

void CV7REngineOGL::RemoveModel(IModel* model)
{
    if (model != nullptr)
    {
        CSceneRegistry::GetInstance()->RemoveModel(model);
    }
}

void CV7REngineOGL::AddModel(IModel* model)
{
    if (model != nullptr)
    {
        CSceneRegistry::GetInstance()->AddModel(model);
    }
}

int CV7REngineOGL::CreateSkin(const char* texture)
{
    // The skin's index is not reported.
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    // The skin manager writes the new index here, and it is dropped when the method returns.
    int skin = SKIN_NONE;
    CSkinManager::GetInstance()->CreateSkinWithColours(black, black, black, specular, 10.0f,
                                                       texture, &skin);
    // The result is 0 whatever the skin manager did, so it tells the caller neither an index nor a
    // failure.
    return 0;
}

ISprite* CV7REngineOGL::CreateSprite(float x, float y, float width, float height,
                                     const char* texture, const float* colour, const float* uvRect,
                                     int tag)
{
    ISprite* sprite =
        CSceneRegistry::GetInstance()->CreateSprite(x, y, width, height, texture, colour, uvRect);
    // The registry may give no sprite; the caller then receives the null and has to test for it.
    if (sprite != nullptr)
    {
        // The tag is not among the registry's creation arguments, so it is set afterwards. It
        // names the program the sprite is drawn with, as PROGRAM_NO_LIGHT does for the loading
        // screen.
        sprite->SetTag(tag);
        sprite->SetAlpha(1.0f);
    }
    return sprite;
}

int CV7REngineOGL::CreateGrass(const CVector3D* position, float width, float height,
                               const char* texture, float uMin, float vMin, float uMax, float vMax,
                               int blendMode)
{
    return CGrassManager::GetInstance()->CreateGrass(position, width, height, texture, uMin, vMin,
                                                     uMax, vMax, blendMode);
}

void CV7REngineOGL::ShowLoadingScreen(const char* texture)
{
    m_LoadingScreen.Show(this, texture);
}
