// mrvn_viewer: loads one model through the engine's model manager and draws it with the
// engine's mesh programs, lit by one directional light, in a window; a frame can be saved as a
// PNG image. Tests run it under the virtual display; a person can look at any built model.
//
//   mrvn_viewer <model.cds> [--run-dir <folder>] [--png <file>] [--frames <n>] [--size <w>x<h>]
//               [--yaw <degrees>] [--pitch <degrees>] [--anim <name> [--time <seconds>]]
//               [--meshes <name>,<name>...]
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

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
};

int Usage()
{
    fprintf(stderr, "usage: mrvn_viewer <model.cds> [--run-dir <folder>] [--png <file>] "
                    "[--frames <n>] [--size <w>x<h>] [--yaw <degrees>] [--pitch <degrees>] "
                    "[--anim <name> [--time <seconds>]] [--meshes <name>,<name>...]\n");
    return 2;
}

bool ParseNumber(const char* text, float* value)
{
    char* end = nullptr;
    *value = std::strtof(text, &end);
    return end && end != text && *end == '\0' && std::isfinite(*value);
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
        else if (arg[0] != '-' && options->model.empty())
            options->model = arg;
        else
            return false;
    }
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
            const bool last = !png.empty() && frame == options.frames - 1;
            if (last)
            {
                const std::vector<unsigned char> pixels = ReadFrame(options.width, options.height);
                const size_t centre = (size_t(options.height / 2) * size_t(options.width) +
                                       size_t(options.width / 2)) *
                                      3;
                printf("mrvn_viewer: %s: centre pixel %d,%d,%d; clear colour %d,%d,%d\n",
                       options.model.c_str(), pixels[centre], pixels[centre + 1],
                       pixels[centre + 2], int(CLEAR[0] * 255 + 0.5f), int(CLEAR[1] * 255 + 0.5f),
                       int(CLEAR[2] * 255 + 0.5f));
                if (!WritePNG(png, options.width, options.height, pixels))
                {
                    fprintf(stderr, "mrvn_viewer: cannot write %s\n", png.c_str());
                    result = 1;
                }
            }
            Sys_SwapWindow(window);
            Sys_PumpEvents();
            if (png.empty())
                Sys_Sleep(15);
        }
    }

    delete skeleton;
    // The device's shutdown deletes the managers in their order while the context is current.
    CV7REngineOGL::DestroyInstance();
    Sys_RemoveMessageWatch(watch);
    Sys_DestroyWindow(window);
    Sys_QuitVideo();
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
