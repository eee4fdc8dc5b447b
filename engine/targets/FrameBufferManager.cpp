// CFrameBufferManager: every render target (framebuffer objects with their colour and depth
// textures), by name.
#include "targets/FrameBufferManager.h"

#include "batch/BatchRenderer.h"
#include "cameras/FlatCamera.h"
#include "device/V7REngineOGL.h"
#include "materials/Material.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shadows/ShadowManager.h"
#include "shared/EngineLog.h"
#include "skins/SkinManager.h"
#include "state/GLState.h"

#include <cstdio>
#include <cstring>

namespace
{

// Where the light stands when no fixed shadow frustum is used: this far back from the centre
// it looks at, along its direction.
constexpr float LIGHT_DISTANCE = 3000.0f;

// Depth textures of shadow maps read as "lit" outside the light's area; the shaders compare
// against this border instead of against a repeat of the map.
void ClampDepthTexture(bool depthOnly)
{
    if (depthOnly)
    {
        // The border is the farthest depth, 1.0. With the GL_LEQUAL comparison that CreateTarget
        // sets, any reference up to 1.0 passes against it, so a lookup beyond the map's edge
        // counts as lit.
        const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    }
    else
    {
        // The depth of a colour target is read as plain values, so a lookup past the edge repeats
        // the edge texel and does not wrap to the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
}

} // namespace

CFrameBufferManager::CFrameBufferManager() = default;

// The OpenGL objects are not deleted: they live as long as the context, as the skin manager's
// names for them do.
CFrameBufferManager::~CFrameBufferManager() = default;

const STFrameBuffer* CFrameBufferManager::GetTarget(int index)
{
    if (index < 0 || index >= GetTargetCount())
        return nullptr;
    // The pointer refers to the manager's own entry, so a size changed later by ResizeTarget shows
    // through it.
    return &m_Targets.At(static_cast<unsigned int>(index));
}

int CFrameBufferManager::FindTarget(const char* name)
{
    if (name == nullptr)
        return NO_TARGET;
    for (unsigned int i = 0; i < m_Targets.GetCount(); ++i)
        if (std::strcmp(m_Targets.At(i).name, name) == 0)
            return static_cast<int>(i);
    return NO_TARGET;
}

// Builds the textures first, then the framebuffer around them, then registers the textures with
// the skin manager, and stores the finished record last. A failed completeness check does not stop
// this sequence, so the caller still gets a valid index.
int CFrameBufferManager::CreateTarget(const char* name, int width, int height, bool depthOnly)
{
    const int existing = FindTarget(name);
    if (existing != NO_TARGET)
        return existing;
    // Without a started OpenGL context there are no framebuffer objects to make.
    if (!glGenFramebuffersEXT)
        return NO_TARGET;

    // The zero fill matters: colourTexture stays 0 for a depth-only target, and ResizeTarget tells
    // the two kinds apart by that value.
    STFrameBuffer target = {};
    std::snprintf(target.name, sizeof(target.name), "%s", name ? name : "");
    target.width = width;
    target.height = height;

    glGenTextures(1, &target.depthTexture);
    // The bind goes through CGLState so that its record stays true and the current look is
    // cleared. The glTex calls below act on the texture bound here.
    CGLState::GetInstance().BindTexture(target.depthTexture);
    // No mipmaps are made, so the minification filter has to be one that needs none; OpenGL's
    // default filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ClampDepthTexture(depthOnly);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (depthOnly)
    {
        // Sampling now returns the result of the comparison, not the depth. Against a stored 0.5,
        // a reference of 0.4 gives 1 (lit) and 0.6 gives 0 (in shadow). GL_INTENSITY puts that
        // result in all four channels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
        // The null pointer reserves storage without uploading anything. The unsized format leaves
        // the precision to the driver, which is why the size actually obtained is queried and
        // logged below.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_BYTE, nullptr);
    }
    else
    {
        // With the comparison off, shaders read the stored depth itself, repeated in red, green
        // and blue.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_FLOAT, nullptr);
    }

    // The first query reads the depth texture, so it must come before another texture is bound.
    // The second describes the framebuffer bound at this moment, not the new target's, which is
    // generated further down.
    GLint depthSize = 0, depthBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthSize);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    g_EngineLog.Write("FRAME BUFFER SETUP (%s)", target.name);
    g_EngineLog.Write("Depth texture size: %i bits\n", depthSize);
    g_EngineLog.Write("OpenGL depth size: %i bits\n", depthBits);

    if (!depthOnly)
    {
        glGenTextures(1, &target.colourTexture);
        CGLState::GetInstance().BindTexture(target.colourTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // Unbinds the new texture, so that later texture calls on this unit do not alter it by
    // accident.
    CGLState::GetInstance().BindTexture(0);

    glGenFramebuffersEXT(1, &target.framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                              target.depthTexture, 0);
    if (depthOnly)
    {
        // Without a colour attachment, both buffers must be GL_NONE or the framebuffer counts as
        // incomplete. The setting belongs to the bound framebuffer object, so the window's own
        // buffers are unaffected.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    else
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                  target.colourTexture, 0);

    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT)
        g_EngineLog.Write("Framebuffer %s creado correctamente\n", target.name);
    else
        g_EngineLog.Write("ERROR Creando framebuffer (%s)\n", target.name);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    CSkinManager* skins = CSkinManager::GetInstance();
    target.skinTexture =
        skins->AddTextureEntry(target.name, depthOnly ? target.depthTexture : target.colourTexture);
    if (!depthOnly)
    {
        // Large enough for any target name: at most 127 characters, 5 for the suffix and the
        // terminator make 133 bytes.
        char depthName[160];
        std::snprintf(depthName, sizeof(depthName), "%sDepth", target.name);
        skins->AddTextureEntry(depthName, target.depthTexture);
    }

    const CEngineSettings* settings = CEngineSettings::GetInstance();
    // A target 512 wide on a 1024 wide screen stores 0.5, and becomes 800 wide when the screen
    // grows to 1600. A screen size of zero would divide by zero, so the ratio falls back to 1, the
    // full screen.
    target.widthRatio = settings->m_nWidth > 0
                            ? static_cast<float>(width) / static_cast<float>(settings->m_nWidth)
                            : 1.0f;
    target.heightRatio = settings->m_nHeight > 0
                             ? static_cast<float>(height) / static_cast<float>(settings->m_nHeight)
                             : 1.0f;

    // The new record goes into the slot at the current count: with three targets present, the
    // fourth gets index 3.
    const unsigned int index = m_Targets.GetCount();
    m_Targets.At(index) = target;
    return static_cast<int>(index);
}

// Gives the existing texture objects new storage and keeps their names, so the framebuffer's
// attachments and the skin manager's entries need no update.
void CFrameBufferManager::ResizeTarget(int index, int screenWidth, int screenHeight)
{
    if (index < 0 || index >= GetTargetCount())
        return;
    STFrameBuffer& target = m_Targets.At(static_cast<unsigned int>(index));
    // The fraction is dropped: a ratio of 0.5 on a screen 1365 wide gives 682.
    int width = static_cast<int>(target.widthRatio * static_cast<float>(screenWidth));
    int height = static_cast<int>(target.heightRatio * static_cast<float>(screenHeight));

    // A depth-only target has no colour texture: re-specifying "its" texture would define
    // texture object 0 instead.
    if (target.colourTexture != 0)
    {
        CGLState::GetInstance().BindTexture(target.colourTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    else
    {
        // A 1024 by 768 screen with a scale of 0.5 gives 512 + 384, a square of 896. The stored
        // ratios play no part for this kind.
        const float f = CEngineSettings::GetInstance()->m_fReducedTargetScale;
        const int side = static_cast<int>(static_cast<float>(screenWidth) * f +
                                          f * static_cast<float>(screenHeight));
        width = side;
        height = side;
    }
    // The depth texture takes the same size as the colour texture, since EXT framebuffers are
    // incomplete when their attachments differ in size. Filters, border and comparison mode belong
    // to the texture object and survive the new storage.
    CGLState::GetInstance().BindTexture(target.depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    CGLState::GetInstance().BindTexture(0);
    // BeginPass takes its viewport from these two. The ratios stay as they were at creation, so
    // rounding does not build up over repeated resizes.
    target.width = width;
    target.height = height;
}

void CFrameBufferManager::ResizeAll(int screenWidth, int screenHeight)
{
    for (int i = 0; i < GetTargetCount(); ++i)
        ResizeTarget(i, screenWidth, screenHeight);
}

// There is one saved viewport and one camera flag, so passes must not nest: a second BeginPass
// before EndPass would overwrite what the first one saved.
void CFrameBufferManager::BeginPass(int index, CFlatCamera* camera, bool shadowPass,
                                    bool forceLightSetup)
{
    if (index < 0 || index >= GetTargetCount())
        return;
    const STFrameBuffer& target = m_Targets.At(static_cast<unsigned int>(index));
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    CViewProjection& view = device->GetViewProjection();

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target.framebuffer);
    m_SavedViewport[0] = view.m_nViewportX;
    m_SavedViewport[1] = view.m_nViewportY;
    m_SavedViewport[2] = view.m_nViewportWidth;
    m_SavedViewport[3] = view.m_nViewportHeight;
    const int passViewport[4] = {0, 0, target.width, target.height};
    // Reset before the early return, so that EndPass pops nothing after a pass without a camera.
    // Such a pass gets only the bind and the saved viewport; clearing and viewport setup are left
    // to the caller, as in CSceneMapManager.
    m_bPassPushedCamera = false;
    if (camera == nullptr)
        return;

    if (shadowPass)
    {
        float size = 0.0f;
        CVector3D direction, centre;
        const bool fixed =
            CShadowManager::GetInstance()->GetShadowFrustum(&size, &direction, &centre);
        if (fixed && !forceLightSetup)
        {
            // The area is wider than high by 1.6: a size of 1000 covers 1600 by 1000 units.
            view.m_fOrthoWidth = size * 1.6f;
            view.m_fOrthoHeight = size;
            // Stepping back against the direction puts the centre straight ahead of the camera:
            // for a centre at the origin and a direction of (0, -1, 0) the eye is at (0, 3000, 0).
            const CVector3D eye = centre - direction * LIGHT_DISTANCE;
            camera->SetDirection(&direction);
            camera->SetPosition(&eye);
        }
        else
        {
            // Fixed extents in the same 1.6 proportion, for a light aimed at the world origin in
            // both branches below.
            view.m_fOrthoWidth = 1200.0f;
            view.m_fOrthoHeight = 750.0f;
            CVector3D lightDirection, eye;
            if (device->GetStaticShadowsAlwaysUpdate())
            {
                lightDirection = CVector3D(0.0f, -1.0f, 0.0f);
                eye = CVector3D(0.0f, LIGHT_DISTANCE, 0.0f);
            }
            else
            {
                lightDirection = CVector3D(0.125f, -0.5f, 0.25f);
                // Unit length is needed for the eye to stand exactly LIGHT_DISTANCE from the
                // origin. The direction becomes about (0.218, -0.873, 0.436), which puts the eye
                // near (-655, 2619, -1309).
                lightDirection.Normalize();
                eye = lightDirection * -LIGHT_DISTANCE;
            }
            camera->SetDirection(&lightDirection);
            camera->SetPosition(&eye);
        }
    }
    else
    {
        view.m_fOrthoWidth = camera->m_fOrthoWidth;
        view.m_fOrthoHeight = camera->m_fOrthoHeight;
    }

    device->SetViewportRect(passViewport);
    device->PushCamera(camera);
    m_bPassPushedCamera = true;

    // Pushes the stored depth slightly away from the viewer, by 1.5 times the polygon's slope plus
    // one smallest depth step. Without it, a surface compared with its own depth in a shadow map
    // would speckle itself with shadow. EndPass switches it off.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Colour is left uncleared, so a colour target keeps its earlier picture under whatever this
    // pass draws.
    glClear(GL_DEPTH_BUFFER_BIT);
    if (shadowPass)
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);

    // Comes after the orthographic extents and the viewport have been set, so that the projection
    // is built for this pass.
    view.SetProjectionMode(camera->m_nProjectionMode);
    device->SetViewFromCamera(camera);
}

// Closes the pass from the members BeginPass filled, so the two calls have to come in pairs.
void CFrameBufferManager::EndPass(int)
{
    // Must come before the framebuffer changes: batches still queued belong to this target and
    // would otherwise be drawn into the window.
    CBatchRenderer::GetInstance()->FlushAll();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);

    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    // Only a pass seen from a camera put one on the stack; the game's own stays.
    if (m_bPassPushedCamera)
        device->PopCamera();
    // Cleared so that a second EndPass cannot take another camera off the stack.
    m_bPassPushedCamera = false;
    device->SetViewportRect(m_SavedViewport);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Undoes the mask of a shadow pass. glClear obeys the mask too, so a later colour clear would
    // have no effect without this.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Whatever culling the pass's materials left behind, the drawing that follows starts from
    // back-face culling.
    CMaterialManager::GetInstance()->ApplyCulling(MATERIAL_CULL_BACK);

    // Read after the pop, so this is the camera that was active before the pass. With no active
    // camera, the projection stays as the pass left it.
    if (IFreeCamera* active = device->GetActiveCamera())
        device->GetViewProjection().SetProjectionMode(active->m_nProjectionMode);
}
