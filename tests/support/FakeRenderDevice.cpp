// The headless render device and its fakes (see FakeRenderDevice.h).
#include "FakeRenderDevice.h"

#include "shared/KvoList.h"
#include "shared/KvoString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace
{
// Plays the renderer's part in memory: calls append text to logs or change plain fields, and the
// objects handed out live in the device's own vectors. Lights, effects and textured materials are
// known by their index in those vectors. Lifetimes differ by kind: a deleted model is only marked,
// a deleted sprite is freed at once, and a camera deleted by the game takes itself off the owned
// list. A frame runs from BeginScene to EndScene, which also clears the input edges, so a test
// fills those again for the next frame.
std::string Format(const char* pszFormat, va_list args)
{
    char szText[1024];
    // The size bounds the write, so text over 1023 characters is cut and still ends in a
    // terminator. The args are used up here; the caller must still call va_end.
    std::vsnprintf(szText, sizeof(szText), pszFormat, args);
    return szText;
}
} // namespace

// ---- Light manager, effects, camera, sprite ---------------------------------------------------

int CFakeLightManager::AddLight(const CVector3D* direction, const float* ambient,
                                const float* diffuse)
{
    STLight light;
    light.direction = *direction;
    // Both colour arrays must hold at least four floats.
    std::copy(ambient, ambient + 4, light.ambient);
    std::copy(diffuse, diffuse + 4, light.diffuse);
    lights.push_back(light);
    return static_cast<int>(lights.size()) - 1;
}

void CFakeLightManager::SetLightDirection(int light, const CVector3D* direction, bool transient)
{
    // A transient direction is dropped, so GetLightDirection keeps giving the lasting one. An
    // unknown index is ignored.
    if (!transient && light >= 0 && light < static_cast<int>(lights.size()))
        lights[light].direction = *direction;
}

float* CFakeLightManager::GetLightDirection(int light)
{
    if (light < 0 || light >= static_cast<int>(lights.size()))
        return nullptr;
    // Points into the vector, so a later AddLight may move the light and leave this pointer stale.
    return &lights[light].direction.x;
}

int CFakeFXManager::CreateEffect(int type, const CVector3D* position, float duration, IModel* model,
                                 const CVector3D* vector, int* outSlots)
{
    // The duration is kept in the record's scale field. A null position becomes the origin, and
    // outSlots is left unwritten.
    created.push_back({type, position ? *position : CVector3D(0.0f, 0.0f, 0.0f), duration, model});
    return static_cast<int>(created.size()) - 1;
}

void CFakeCamera::SetDirection(const CVector3D* value)
{
    direction = *value;
    // Counts even when the value is unchanged; writes through the pointer from GetDirection are
    // not counted.
    ++setDirectionCount;
}

void CFakeCamera::GetLeftEyeView(CVector3D* r, CVector3D* u, CVector3D* d, CVector3D* p)
{
    // Both eyes get the same view, with no offset between them.
    GetViewVectors(r, u, d, p);
}

void CFakeCamera::GetRightEyeView(CVector3D* r, CVector3D* u, CVector3D* d, CVector3D* p)
{
    GetViewVectors(r, u, d, p);
}

void CFakeCamera::GetViewVectors(CVector3D* r, CVector3D* u, CVector3D* d, CVector3D* p)
{
    *r = right;
    *u = up;
    *d = direction;
    *p = position;
}

void CFakeSprite::GetCenter(float* cx, float* cy)
{
    *cx = x + width * 0.5f;
    *cy = y + height * 0.5f;
}

// ---- Device -----------------------------------------------------------------------------------

CFakeRenderDevice::CFakeRenderDevice()
{
    for (STPlayerInput& player : input.players)
        player.rawJoystickButton = -1;
}

CFakeRenderDevice::~CFakeRenderDevice()
{
    // The game deletes only cameras it was given, and only through their destructor; whatever
    // it did not delete is the device's.
    for (CFakeCamera* camera : ownedCameras)
    {
        // Both hooks are cut before the delete. Otherwise the destructor would erase from
        // ownedCameras while this loop walks it, and would count the device's own clean-up in
        // camerasDeleted.
        camera->deletedCounter = nullptr;
        camera->owner = nullptr;
        delete camera;
    }
}

int CFakeRenderDevice::Count(const std::string& call) const
{
    // Matches whole entries: counting "LoadTexture" does not find "LoadTexture a.tga".
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

CModel* CFakeRenderDevice::GetModelResource(const char* name)
{
    // The name is joined to a std::string, so it must not be null; the same holds for the other
    // logged names.
    calls.push_back(std::string("GetModelResource ") + name);
    return nullptr;
}

int CFakeRenderDevice::LoadAnimation(const char* model, const char* animation)
{
    calls.push_back(std::string("LoadAnimation ") + model + " " + animation);
    return 0;
}

int CFakeRenderDevice::LoadTexture(const char* name)
{
    calls.push_back(std::string("LoadTexture ") + name);
    // No lookup by name: loading the same texture twice gives two indices, such as 0 and 1.
    return nextTextureIndex++;
}

void CFakeRenderDevice::ResetFrameInput(bool clearArrows)
{
    for (STPlayerInput& player : input.players)
    {
        // Of each player only pressed and released are cleared; other input fields stay as the
        // test set them, and clearArrows changes nothing.
        std::fill(std::begin(player.pressed), std::end(player.pressed), 0);
        std::fill(std::begin(player.released), std::end(player.released), 0);
    }
    for (auto& key : input.keys)
        key[0] = key[1] = 0;
}

void CFakeRenderDevice::GetScreenSizeF(float* width, float* height)
{
    *width = static_cast<float>(screenWidth);
    *height = static_cast<float>(screenHeight);
}

void CFakeRenderDevice::GetScreenSize(int* width, int* height)
{
    *width = screenWidth;
    *height = screenHeight;
}

void CFakeRenderDevice::GetDisplayModes(CKvoList<CKvoString>& out)
{
    // Emptied first so that a list used again does not gather the modes twice.
    out.Clear();
    for (const std::string& mode : displayModes)
        out.PushBack(CKvoString(mode.c_str()));
}

void CFakeRenderDevice::SetResolution(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
}

void CFakeRenderDevice::SetDisplayMode(const char* name)
{
    calls.push_back(std::string("SetDisplayMode ") + name);
    int width = 0, height = 0;
    // Both numbers must parse: "1280 x 720" sets 1280 by 720, while "1280" alone gives 1 and
    // leaves the size as it was. The call is logged either way.
    if (std::sscanf(name, "%d x %d", &width, &height) == 2)
        SetResolution(width, height);
}

int CFakeRenderDevice::InitGeoReferenced(int value, const char* latitude, const char* longitude,
                                         void* window)
{
    // Logged as a plain "Init"; the coordinates are not kept.
    return Init(value, window);
}

int CFakeRenderDevice::Init(int value, void* window)
{
    calls.push_back("Init");
    // Only a result of 0 counts as success, so a failing Init also clears an earlier success.
    initialised = initResult == 0;
    return initResult;
}

void CFakeRenderDevice::ShowLoadingScreen(const char* texture)
{
    calls.push_back(std::string("ShowLoadingScreen ") + texture);
}

void CFakeRenderDevice::Shutdown()
{
    calls.push_back("Shutdown");
    initialised = false;
}

int CFakeRenderDevice::GetTexturedMaterial(const char* name, const char* texture, int shaderId)
{
    calls.push_back(std::string("GetTexturedMaterial ") + name);
    // Adds an entry each time, even for a repeated name, so the returned index is always new.
    materials.push_back(std::string(name) + " " + texture + " " + std::to_string(shaderId));
    return static_cast<int>(materials.size()) - 1;
}

int CFakeRenderDevice::GetMaterial(const char* name, int shaderId)
{
    calls.push_back(std::string("GetMaterial ") + name);
    return 0;
}

IModel* CFakeRenderDevice::CreateModel(const char* file, const CVector3D* position,
                                       const CVector3D* rotation)
{
    // Logged before the makeModels check, so a test sees the request even when the answer is null.
    calls.push_back(std::string("CreateModel ") + file);
    if (!makeModels)
        return nullptr;
    // Each model has its own allocation, so pointers given out stay valid as the vector grows. The
    // place is written straight to the field below, which leaves positionCount at 0.
    models.push_back(std::make_unique<CFakeModel>(file));
    CFakeModel* pModel = models.back().get();
    if (position)
        pModel->position = *position;
    if (rotation)
        pModel->rotation = *rotation;
    return pModel;
}

// The device owns its fake models until the test ends; deleting only marks them.
void CFakeRenderDevice::DeleteModel(IModel* model)
{
    for (auto& pModel : models)
        if (pModel.get() == model)
        {
            pModel->deleted = true;
            // Leaves the scene too, even if the game never called RemoveModel.
            pModel->inScene = false;
        }
}

void CFakeRenderDevice::AddModel(IModel* model)
{
    for (auto& pModel : models)
        if (pModel.get() == model)
            pModel->inScene = true;
}

void CFakeRenderDevice::RemoveModel(IModel* model)
{
    for (auto& pModel : models)
        if (pModel.get() == model)
            pModel->inScene = false;
}

void CFakeRenderDevice::DeleteSprite(IMesh* sprite)
{
    RemoveSprite(sprite);
    auto it = std::find_if(sprites.begin(), sprites.end(),
                           [sprite](const std::unique_ptr<CFakeSprite>& p)
                           { return static_cast<IMesh*>(p.get()) == sprite; });
    // Frees the sprite, so the game's pointer is dead from here on, and later sprites move down
    // one index. An unknown pointer changes nothing.
    if (it != sprites.end())
        sprites.erase(it);
}

ISprite* CFakeRenderDevice::CreateSprite(float x, float y, float width, float height,
                                         const char* texture, const float* colour,
                                         const float* uvRect, int tag)
{
    auto sprite = std::make_unique<CFakeSprite>();
    sprite->x = x;
    sprite->y = y;
    sprite->width = width;
    sprite->height = height;
    sprite->texture = texture ? texture : "";
    sprite->SetTag(tag);
    sprite->alpha = 1.0f;
    sprites.push_back(std::move(sprite));
    // The local pointer was emptied by the move, so the sprite is reached through the vector.
    return sprites.back().get();
}

int CFakeRenderDevice::CreateGrass(const CVector3D* position, float width, float height,
                                   const char* texture, float uMin, float vMin, float uMax,
                                   float vMax, int blendMode)
{
    return 0;
}

int CFakeRenderDevice::BeginScene(bool, bool, bool)
{
    calls.push_back("BeginScene");
    ++framesBegun;
    return 0;
}

void CFakeRenderDevice::EndScene()
{
    calls.push_back("EndScene");
    ++framesEnded;
    // Runs last, so presses and releases set before the frame can be read until it ends.
    ResetFrameInput(false);
}

IFreeCamera* CFakeRenderDevice::CreateCamera(int type)
{
    CFakeCamera* camera = new CFakeCamera();
    camera->type = type;
    camera->deletedCounter = &camerasDeleted;
    camera->owner = &ownedCameras;
    cameras.push_back(camera);
    ownedCameras.push_back(camera);
    // A new camera becomes the active one at once. Deleting it removes it from ownedCameras only;
    // its entry here stays until popped.
    cameraStack.push_back(camera);
    return camera;
}

IFreeCamera* CFakeRenderDevice::CreateFlatCamera()
{
    IFreeCamera* camera = CreateCamera(-1);
    return camera;
}

void CFakeRenderDevice::PushCamera(IFreeCamera* camera)
{
    // The cast is unchecked, so the camera must be a CFakeCamera.
    cameraStack.push_back(static_cast<CFakeCamera*>(camera));
}

void CFakeRenderDevice::PopCamera()
{
    if (!cameraStack.empty())
        cameraStack.pop_back();
}

IFreeCamera* CFakeRenderDevice::GetActiveCamera()
{
    return cameraStack.empty() ? nullptr : cameraStack.back();
}

void CFakeRenderDevice::ScreenToWorld(const int* pixel, CVector3D* origin, CVector3D* direction,
                                      int mode)
{
    *origin = CVector3D(0.0f, 0.0f, 0.0f);
    *direction = CVector3D(0.0f, 0.0f, 1.0f);
}

void CFakeRenderDevice::WorldToScreen(const CVector3D* point, int* pixelXY)
{
    // The cast drops the fraction towards zero: x 12.9 gives 12 and -0.5 gives 0. The point's y is
    // not used.
    pixelXY[0] = projectsXZ ? static_cast<int>(point->x) : 0;
    pixelXY[1] = projectsXZ ? static_cast<int>(point->z) : 0;
}

int CFakeRenderDevice::CreateFont(const char* face, int weight, bool italic, bool underline,
                                  bool strikeout, int points, int* outIndex)
{
    calls.push_back(std::string("CreateFont ") + face);
    // The index goes out through the pointer, while the return value is a status. Both kinds of
    // font share one counter, so a font and then a texture font get 0 and 1.
    if (outIndex)
        *outIndex = nextFontIndex;
    ++nextFontIndex;
    return 0;
}

int CFakeRenderDevice::CreateTextureFont(const char* texture, int* outIndex)
{
    calls.push_back(std::string("CreateTextureFont ") + texture);
    if (outIndex)
        *outIndex = nextFontIndex;
    ++nextFontIndex;
    return 0;
}

int CFakeRenderDevice::PrintText(int font, float x, float y, float r, float g, float b,
                                 const char* format, ...)
{
    va_list args;
    va_start(args, format);
    texts.push_back(Format(format, args));
    va_end(args);
    // The number of texts so far, so the first call returns 1, not an index.
    return static_cast<int>(texts.size());
}

int CFakeRenderDevice::PrintTextScaled(int font, float x, float y, float r, float g, float b,
                                       float a, float scale, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    texts.push_back(Format(format, args));
    va_end(args);
    // Only scaled prints land here, so an index in printed need not match the one in texts.
    printed.push_back(STPrinted{x, y, r, g, b, a, scale, texts.back()});
    return static_cast<int>(texts.size());
}

void CFakeRenderDevice::RemoveSprite(IMesh* sprite)
{
    // Only marks the sprite, which stays owned and readable until DeleteSprite.
    for (auto& p : sprites)
        if (static_cast<IMesh*>(p.get()) == sprite)
            p->removed = true;
}

void CFakeRenderDevice::SetVibration(int player, float seconds, int leftMotor, int rightMotor)
{
    calls.push_back("SetVibration");
}

int CFakeRenderDevice::SavePadConfig(bool invertY)
{
    // Two distinct entries, so Count can tell the settings apart.
    calls.push_back(invertY ? "SavePadConfig inverted" : "SavePadConfig");
    return 0;
}

int CFakeRenderDevice::SetPadButtons(const int* buttons, int count)
{
    // Any count but five returns 2 with nothing logged and the previous mapping kept.
    if (count != 5)
        return 2;
    calls.push_back("SetPadButtons");
    padButtons.assign(buttons, buttons + count);
    return 0;
}
