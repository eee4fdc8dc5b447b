// mrvn_viewer: loads one model through the engine's model manager and draws it with the
// engine's mesh programs, lit by one directional light, in a window; a frame can be saved as a
// PNG image. Tests run it under the virtual display; a person can look at any built model.
// With --floor it draws every entity of a floor file instead, each entity's model placed at its
// position and turned by its rotation, seen from --eye toward --target.
//
//   mrvn_viewer <model.cds> [--run-dir <folder>] [--png <file>] [--frames <n>] [--size <w>x<h>]
//               [--yaw <degrees>] [--pitch <degrees>] [--anim <name> [--time <seconds>]]
//               [--meshes <name>,<name>...]
//   mrvn_viewer --floor <scenarios/floorN.ssd> --eye <x,y,z> --target <x,y,z> [--run-dir ...]
//               [--png <file>] [--frames <n>] [--size <w>x<h>]
//
// The model path is relative to the run folder (the working folder unless --run-dir names
// one), as the game names models. With --png the last of the frames (1 unless --frames says
// more) is saved and the viewer ends; without it the model turns until the window is closed.
// A skinned model is drawn in its bind pose, or posed in the named animation at the time
// given (0 unless --time says otherwise); in the window the animation then plays on. With
// --meshes only the named sub-meshes are drawn (a character shows its body, not every item
// it could hold).
#include "PngFile.h"

#include "animation/SkeletonInstance.h"
#include "device/V7REngineOGL.h"
#include "lights/LightManager.h"
#include "models/GPUMeshManager.h"
#include "models/Model.h"
#include "models/ModelManager.h"
#include "platform/Platform.h"
#include "shaders/ShaderManager.h"
#include "view/ViewProjection.h"
#include "floor/FloorFileRecords.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr float PI = 3.14159265f;
constexpr float CLEAR[3] = {0.10f, 0.12f, 0.16f};

struct STOptions
{
    std::string model;
    std::string runDir;
    std::string png;
    int frames = 1;
    int width = 640;
    int height = 480;
    float yaw = 35.0f;
    float pitch = 25.0f;
    std::string animation;
    float time = 0.0f;
    std::vector<std::string> meshes; // empty: all
    std::string floor;
    CVector3D eye;
    CVector3D target;
    bool hasEye = false;
    bool hasTarget = false;
};

int Usage()
{
    fprintf(stderr, "usage: mrvn_viewer <model.cds> [--run-dir <folder>] [--png <file>] "
                    "[--frames <n>] [--size <w>x<h>] [--yaw <degrees>] [--pitch <degrees>] "
                    "[--anim <name> [--time <seconds>]] [--meshes <name>,<name>...]\n"
                    "       mrvn_viewer --floor <file.ssd> --eye <x,y,z> --target <x,y,z> "
                    "[--run-dir <folder>] [--png <file>] [--frames <n>] [--size <w>x<h>]\n");
    return 2;
}

bool ParseNumber(const char* text, float* value)
{
    char* end = nullptr;
    *value = std::strtof(text, &end);
    return end && end != text && *end == '\0' && std::isfinite(*value);
}

bool ParsePoint(const char* text, CVector3D* point)
{
    float x, y, z;
    char end;
    if (sscanf(text, "%f,%f,%f%c", &x, &y, &z, &end) != 3 || !std::isfinite(x) ||
        !std::isfinite(y) || !std::isfinite(z))
        return false;
    *point = CVector3D(x, y, z);
    return true;
}

bool ParseOptions(int argc, char** argv, STOptions* options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        float number = 0;
        if (arg == "--run-dir" && hasValue)
            options->runDir = argv[++i];
        else if (arg == "--png" && hasValue)
            options->png = argv[++i];
        else if (arg == "--frames" && hasValue && ParseNumber(argv[++i], &number) && number >= 1 &&
                 number <= 100000)
            options->frames = static_cast<int>(number);
        else if (arg == "--size" && hasValue)
        {
            if (sscanf(argv[++i], "%dx%d", &options->width, &options->height) != 2 ||
                options->width < 16 || options->height < 16 || options->width > 8192 ||
                options->height > 8192)
                return false;
        }
        else if (arg == "--yaw" && hasValue && ParseNumber(argv[++i], &number))
            options->yaw = number;
        else if (arg == "--pitch" && hasValue && ParseNumber(argv[++i], &number))
            options->pitch = number;
        else if (arg == "--anim" && hasValue)
            options->animation = argv[++i];
        else if (arg == "--time" && hasValue && ParseNumber(argv[++i], &number))
            options->time = number;
        else if (arg == "--meshes" && hasValue)
        {
            std::string list = argv[++i];
            for (size_t at = 0; at <= list.size();)
            {
                const size_t comma = std::min(list.find(',', at), list.size());
                if (comma > at)
                    options->meshes.push_back(list.substr(at, comma - at));
                at = comma + 1;
            }
        }
        else if (arg == "--floor" && hasValue)
            options->floor = argv[++i];
        else if (arg == "--eye" && hasValue && ParsePoint(argv[++i], &options->eye))
            options->hasEye = true;
        else if (arg == "--target" && hasValue && ParsePoint(argv[++i], &options->target))
            options->hasTarget = true;
        else if (arg[0] != '-' && options->model.empty())
            options->model = arg;
        else
            return false;
    }
    if (!options->floor.empty())
        return options->model.empty() && options->hasEye && options->hasTarget;
    return !options->model.empty();
}

bool g_bClosed = false;

void WatchWindow(void*, const STSysMessage& message)
{
    if (message.message == SYS_WM_CLOSE)
        g_bClosed = true;
}

// Looks at the model's box from outside, turned by yaw about y and raised by pitch.
void PlaceCamera(CViewProjection* view, const CObb& box, float yaw, float pitch)
{
    const float radius =
        std::fmax(1.0f, std::sqrt(box.extent[0] * box.extent[0] + box.extent[1] * box.extent[1] +
                                  box.extent[2] * box.extent[2]));
    const float y = yaw * PI / 180.0f, p = pitch * PI / 180.0f;
    // Cameras look along their direction; this one looks at the box's centre.
    CVector3D direction(-std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p));
    const CVector3D eye = box.centre - direction * (2.6f * radius);
    CVector3D right = CVector3D::SCross(CVector3D(0, 1, 0), direction);
    right.Normalize();
    CVector3D up = CVector3D::SCross(direction, right);
    up.Normalize();
    view->SetClipPlanes(radius * 0.05f, radius * 10.0f);
    view->SetProjectionMode(0);
    view->SetView(right, up, direction, eye);
}

void DrawFrame(CModel* model, CSkeletonInstance* skeleton, CViewProjection* view,
               const STOptions& options, float turn)
{
    glViewport(0, 0, options.width, options.height);
    glClearColor(CLEAR[0], CLEAR[1], CLEAR[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    PlaceCamera(view, model->GetBoundingBox(), options.yaw + turn, options.pitch);

    CMatrix4x4 world;
    world.Identity();
    for (int i = 0; i < model->GetMeshCount(); ++i)
        if (options.meshes.empty() ||
            std::find(options.meshes.begin(), options.meshes.end(), model->GetMesh(i)->GetName()) !=
                options.meshes.end())
            model->GetMesh(i)->Render(&world, skeleton, GEOMETRY_DEFAULT_MATERIAL, 0.0f, 0.0f,
                                      0.0f);
    CGPUMeshManager::GetInstance()->FlushQueue();
}

// One entity of a floor file: its model and where the model stands.
struct STPlacedModel
{
    CModel* model;
    CMatrix4x4 world;
};

// The models of a floor file's entities, placed as the game places them (rotation about y,
// then the position). Types whose model is missing are counted and left out.
bool LoadFloorModels(const std::string& path, std::vector<STPlacedModel>* placed,
                     std::map<std::string, int>* missing)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        fprintf(stderr, "mrvn_viewer: cannot read the floor file %s\n", path.c_str());
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    STFloorFile file;
    std::string reason;
    if (!ReadFloorFile(bytes.data(), bytes.size(), &file, &reason))
    {
        fprintf(stderr, "mrvn_viewer: %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    for (const STFloorEntityRecord& e : file.entities)
    {
        const std::string name = "models/" + e.typeName + "/" + e.typeName + ".cds";
        CModel* model = CModelManager::GetInstance()->GetModel(name.c_str());
        if (!model || model->GetMeshCount() == 0)
        {
            ++(*missing)[e.typeName];
            continue;
        }
        CMatrix4x4 rotation, translation;
        rotation.Identity();
        CMatrix4x4 x, y, z;
        y.RotaY(e.rotation.y);
        x.RotaX(e.rotation.x);
        z.RotaZ(e.rotation.z);
        rotation = y * x * z;
        translation.SetTranslation(e.position, true);
        placed->push_back({model, rotation * translation});
    }
    return true;
}

void PlaceFloorCamera(CViewProjection* view, const CVector3D& eye, const CVector3D& target)
{
    CVector3D direction = target - eye;
    direction.Normalize();
    // Looking straight down, north (+z) is up on the picture.
    CVector3D up(0, 1, 0);
    if (std::fabs(direction.y) > 0.99f)
        up = CVector3D(0, 0, 1);
    CVector3D right = CVector3D::SCross(up, direction);
    right.Normalize();
    CVector3D trueUp = CVector3D::SCross(direction, right);
    trueUp.Normalize();
    view->SetClipPlanes(2.0f, 4000.0f);
    view->SetProjectionMode(0);
    view->SetView(right, trueUp, direction, eye);
}

void DrawFloorFrame(const std::vector<STPlacedModel>& placed, CViewProjection* view,
                    const STOptions& options)
{
    glViewport(0, 0, options.width, options.height);
    glClearColor(CLEAR[0], CLEAR[1], CLEAR[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    PlaceFloorCamera(view, options.eye, options.target);
    for (const STPlacedModel& p : placed)
    {
        for (int i = 0; i < p.model->GetMeshCount(); ++i)
            p.model->GetMesh(i)->Render(&p.world, nullptr, GEOMETRY_DEFAULT_MATERIAL, 0.0f, 0.0f,
                                        0.0f);
    }
    CGPUMeshManager::GetInstance()->FlushQueue();
}

std::vector<unsigned char> ReadFrame(int width, int height)
{
    std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        memcpy(&topDown[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return topDown;
}

// Saves the frame just drawn and reports its centre pixel beside the clear colour.
bool SaveFrame(const STOptions& options, const std::string& png, const std::string& what)
{
    const std::vector<unsigned char> pixels = ReadFrame(options.width, options.height);
    const size_t centre =
        (size_t(options.height / 2) * size_t(options.width) + size_t(options.width / 2)) * 3;
    printf("mrvn_viewer: %s: centre pixel %d,%d,%d; clear colour %d,%d,%d\n", what.c_str(),
           pixels[centre], pixels[centre + 1], pixels[centre + 2], int(CLEAR[0] * 255 + 0.5f),
           int(CLEAR[1] * 255 + 0.5f), int(CLEAR[2] * 255 + 0.5f));
    if (!WritePNG(png, options.width, options.height, pixels))
    {
        fprintf(stderr, "mrvn_viewer: cannot write %s\n", png.c_str());
        return false;
    }
    return true;
}

int RunFloor(const STOptions& options, const std::string& png, SysWindow* window)
{
    std::vector<STPlacedModel> placed;
    std::map<std::string, int> missing;
    if (!LoadFloorModels(options.floor, &placed, &missing))
        return 1;
    printf("mrvn_viewer: %s: %zu models drawn\n", options.floor.c_str(), placed.size());
    for (const auto& [type, count] : missing)
        printf("mrvn_viewer: %s: no model for %s (%d entities)\n", options.floor.c_str(),
               type.c_str(), count);
    int result = placed.empty() ? 1 : 0;
    CViewProjection view;
    view.SetViewport(options.width, options.height);
    for (int frame = 0; result == 0 && (png.empty() ? !g_bClosed : frame < options.frames); ++frame)
    {
        DrawFloorFrame(placed, &view, options);
        if (!png.empty() && frame == options.frames - 1 && !SaveFrame(options, png, options.floor))
            result = 1;
        Sys_SwapWindow(window);
        Sys_PumpEvents();
        if (png.empty())
            Sys_Sleep(15);
    }
    return result;
}

int RunModel(const STOptions& options, const std::string& png, SysWindow* window);

int Run(const STOptions& options)
{
    // Relative output paths keep their meaning after the move into the run folder.
    std::string png = options.png;
    if (!png.empty())
        png = std::filesystem::absolute(png).string();
    if (!options.runDir.empty())
    {
        std::error_code error;
        std::filesystem::current_path(options.runDir, error);
        if (error)
        {
            fprintf(stderr, "mrvn_viewer: cannot enter the run folder %s\n",
                    options.runDir.c_str());
            return 1;
        }
    }

    if (!Sys_InitVideo())
        return 1;
    SysWindow* window = Sys_CreateWindow("MRVN model viewer", options.width, options.height);
    if (!window || !Sys_CreateGLContext(window))
    {
        fprintf(stderr, "mrvn_viewer: no window with an OpenGL context\n");
        Sys_DestroyWindow(window);
        Sys_QuitVideo();
        return 1;
    }
    const int watch = Sys_AddMessageWatch(&WatchWindow, nullptr);
    if (png.empty())
        Sys_ShowWindow(window);
    Sys_SetSwapInterval(1);

    // The device object opens the archives the engine reads from; its window is the viewer's.
    CV7REngineOGL::GetInstance();
    CShaderManager::GetInstance()->LoadPrograms();
    const CVector3D light(-0.4f, -1.0f, 0.6f);
    const float ambient[4] = {0.35f, 0.35f, 0.35f, 1.0f};
    const float diffuse[4] = {0.9f, 0.9f, 0.85f, 1.0f};
    CLightManager::GetInstance()->AddLight(&light, ambient, diffuse);

    int result = 0;
    if (!options.floor.empty())
        result = RunFloor(options, png, window);
    else
        result = RunModel(options, png, window);

    // The device's shutdown deletes the managers in their order while the context is current.
    CV7REngineOGL::DestroyInstance();
    Sys_RemoveMessageWatch(watch);
    Sys_DestroyWindow(window);
    Sys_QuitVideo();
    return result;
}

int RunModel(const STOptions& options, const std::string& png, SysWindow* window)
{
    int result = 0;
    CModel* model = CModelManager::GetInstance()->GetModel(options.model.c_str());
    if (model->GetMeshCount() == 0)
    {
        fprintf(stderr, "mrvn_viewer: %s has no meshes (missing or damaged)\n",
                options.model.c_str());
        result = 1;
    }
    // Skinned meshes read their palette from the skeleton: the bind pose unless an animation
    // poses it.
    CSkeletonInstance* skeleton = model->CreateSkeletonInstance();
    if (result == 0 && !options.animation.empty() &&
        (!skeleton || !model->LoadAnimation(options.animation.c_str())))
    {
        fprintf(stderr, "mrvn_viewer: %s has no animation %s\n", options.model.c_str(),
                options.animation.c_str());
        result = 1;
    }
    if (result == 0)
    {
        CViewProjection view;
        view.SetViewport(options.width, options.height);
        for (int frame = 0; png.empty() ? !g_bClosed : frame < options.frames; ++frame)
        {
            if (!options.animation.empty())
            {
                const float played = png.empty() ? static_cast<float>(frame) / 60.0f : 0.0f;
                model->SetAnimation(options.animation.c_str(), options.time + played, skeleton);
            }
            DrawFrame(model, skeleton, &view, options,
                      png.empty() ? 0.5f * static_cast<float>(frame) : 0);
            if (!png.empty() && frame == options.frames - 1 &&
                !SaveFrame(options, png, options.model))
                result = 1;
            Sys_SwapWindow(window);
            Sys_PumpEvents();
            if (png.empty())
                Sys_Sleep(15);
        }
    }

    delete skeleton;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    STOptions options;
    if (!ParseOptions(argc, argv, &options))
        return Usage();
    return Run(options);
}
