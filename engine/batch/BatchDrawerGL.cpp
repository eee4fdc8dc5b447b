// The batch renderer's OpenGL drawer: client vertex arrays, one draw call per batch or sprite.
// Blending, colour material and the program go through the shared state record, so the next
// material or skin finds out what the drawer changed.
#include "batch/GeometryBatch.h"

#include "device/V7REngineOGL.h"
#include "materials/MaterialManager.h"
#include "settings/EngineSettings.h"
#include "shaders/ShaderManager.h"
#include "skins/SkinManager.h"
#include "state/GLState.h"

#include <GL/glew.h>

namespace
{
// Turns filled batches and queued sprites into OpenGL calls on client memory. A draw first sets
// its look, through the skin manager or by hand for depth-only batches and colour lines, then
// points the arrays at the caller's data, draws, and switches the arrays off again. Lighting,
// depth test and the current colour are set directly, while blending, texturing and colour
// material go through CGLState. Colour lines rely on BeginColourBatches and EndColourBatches
// around them for lighting and depth test.
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
// Two triangles that share the edge between corners 1 and 2, with corners 0 and 3 opposite each
// other. The edge runs 2 to 1 in the first and 1 to 2 in the second, so both wind the same way.
const GLuint kSpriteIndices[6] = {2, 1, 0, 3, 1, 2};

void ClearArrays()
{
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // The texture coordinate array is a separate switch for each client texture unit: batches use
    // unit 1 and sprites unit 0, so both are turned off. Unit 0 is left selected.
    glClientActiveTexture(GL_TEXTURE1);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // With a buffer bound, the gl...Pointer calls and glDrawElements would read their pointers as
    // offsets into it; unbinding keeps them plain memory addresses for the next draw.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Null when there is no engine instance; callers then report mode 0 or do nothing.
CViewProjection* DeviceView()
{
    return CV7REngineOGL::HasInstance() ? &CV7REngineOGL::GetInstance()->GetViewProjection()
                                        : nullptr;
}

class CGLBatchDrawer : public IBatchDrawer
{
  public:
    void DrawGeometry(const CGeometryBatch& batch, bool applySkin, bool resetColour) override
    {
        CEngineSettings* settings = CEngineSettings::GetInstance();
        CShaderManager* shaders = CShaderManager::GetInstance();
        CGLState& state = CGLState::GetInstance();
        const int count = batch.GetIndexCount();
        // Depth-only batches need no skin, normals or texture coordinates, so this path sets a
        // plain state by hand and returns before the skin is applied. Its triangles count as
        // shadowed, not rendered.
        if (batch.GetProgram() == BATCH_DEPTH_ONLY_PROGRAM)
        {
            shaders->UseProgram(0);
            state.SetColourMaterial(false);
            state.SetTexturing(false);
            glDisable(GL_LIGHTING);
            state.SetBlend(false);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, batch.GetPositions());
            if (batch.GetPrimitive() == BATCH_TRIANGLE_STRIP)
            {
                glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_INT, batch.GetIndices());
                // Each index after the first two adds a triangle to a strip: 6 indices make 4
                // triangles here, but 2 in the list below.
                settings->m_fDynamicTrianglesShadowed += static_cast<float>(count - 2);
            }
            else
            {
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, batch.GetIndices());
                settings->m_fDynamicTrianglesShadowed += static_cast<float>(count / 3);
            }
            ClearArrays();
            return;
        }

        // The skin manager skips a skin already applied with this program, so asking again
        // costs nothing, and a batch whose flag is stale (another batch drew in between) still
        // draws with its own look.
        (void)applySkin;
        CSkinManager::GetInstance()->ApplySkin(batch.GetSkin(), batch.GetProgram());

        const V7R_SKIN* skin = batch.GetSkinRecord();
        // Texture coordinates are only handed over when the skin has a texture to use them;
        // otherwise the array stays off, as ClearArrays left it.
        if (batch.GetSkin() != SKIN_NONE && skin != nullptr && skin->textureCount > 0)
        {
            glClientActiveTexture(GL_TEXTURE1);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, batch.GetTexCoords());
            glClientActiveTexture(GL_TEXTURE0);
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, batch.GetPositions());
        const float* colour = batch.GetColour();
        const GLsizei vertices = batch.GetVertexCount();
        switch (batch.GetPrimitive())
        {
        case BATCH_POINTS:
            glColor4fv(colour);
            // Enabling colour material makes the material take the current colour, so glColor4fv
            // has to come first.
            state.SetColourMaterial(true);
            glDisable(GL_DEPTH_TEST);
            glDrawArrays(GL_POINTS, 0, vertices);
            break;
        case BATCH_LINES:
            glDisable(GL_LIGHTING);
            // While colour material is on, OpenGL ignores glMaterial for the properties that
            // follow the colour, so it must be off for the ambient call below to count.
            state.SetColourMaterial(false);
            glColor4fv(colour);
            // Switching colour material on below tells the record the colours are not its own.
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
            state.SetColourMaterial(true);
            glDrawArrays(GL_LINES, 0, vertices);
            break;
        case BATCH_LINE_STRIP:
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_LIGHTING);
            glColor4fv(colour);
            state.SetColourMaterial(true);
            glDrawArrays(GL_LINE_STRIP, 0, vertices);
            // Strips put white back themselves, whatever resetColour says.
            glColor4fv(kWhite);
            break;
        case BATCH_TRIANGLES:
            // A colour batch shows its flat colour unlit; a skinned one turns lighting on, since
            // an earlier draw may have left it off.
            if (batch.IsColourBatch())
            {
                glColor4fv(colour);
                glDisable(GL_LIGHTING);
            }
            else
            {
                glEnable(GL_LIGHTING);
            }
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, batch.GetNormals());
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, batch.GetIndices());
            settings->m_fDynamicTrianglesRendered += static_cast<float>(count / 3);
            break;
        case BATCH_TRIANGLE_STRIP:
            state.SetBlend(false);
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, 0, batch.GetNormals());
            glDrawElements(GL_TRIANGLE_STRIP, count, GL_UNSIGNED_INT, batch.GetIndices());
            settings->m_fDynamicTrianglesRendered += static_cast<float>(count - 2);
            break;
        default:
            break;
        }
        ClearArrays();
        // False when the batch is drawn only to make room, so the current colour is left as the
        // draw set it.
        if (resetColour)
        {
            glColor4fv(kWhite);
        }
    }

    void DrawColourLines(const CColourBatch& batch) override
    {
        CGLState& state = CGLState::GetInstance();
        CShaderManager::GetInstance()->UseProgram(0);
        state.SetTexturing(false);
        state.SetColourMaterial(false);
        const float* colour = batch.GetColour();
        // Blending is on only for a see-through colour: alpha 0.5 blends, alpha 1 does not.
        state.SetBlend(colour[3] < 1.0f);
        glColor4fv(colour);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, batch.GetPositions());
        glDrawArrays(GL_LINES, 0, batch.GetVertexCount());
        glDisableClientState(GL_VERTEX_ARRAY);
        glColor4fv(kWhite);
    }

    void DrawSprite(const STQueuedSprite& sprite) override
    {
        CSkinManager::GetInstance()->ApplySkin(sprite.skin, sprite.program);
        // Only program 5 is given the sprite's alpha; with another program the stored value has no
        // effect here.
        if (sprite.program == 5)
        {
            CShaderManager::GetInstance()->SetUniform1f(5, "alphaValue", sprite.alpha);
        }
        glClientActiveTexture(GL_TEXTURE0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, sprite.texCoords);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, sprite.corners);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, kSpriteIndices);
        ClearArrays();
    }

    int GetProjectionMode() override
    {
        const CViewProjection* view = DeviceView();
        return view != nullptr ? view->GetProjectionMode() : 0;
    }

    void SetProjectionMode(int mode) override
    {
        if (CViewProjection* view = DeviceView())
        {
            view->SetProjectionMode(mode);
        }
    }

    int GetCameraProjectionMode() override
    {
        if (!CV7REngineOGL::HasInstance())
        {
            return 0;
        }
        CV7REngineOGL* device = CV7REngineOGL::GetInstance();
        const IFreeCamera* camera = device->GetActiveCamera();
        // The active camera's own mode wins. Without a camera the view's present mode is returned,
        // so a caller that sets the result changes nothing.
        return camera != nullptr ? camera->m_nProjectionMode
                                 : device->GetViewProjection().GetProjectionMode();
    }

    void BeginColourBatches() override
    {
        glDisable(GL_DEPTH_TEST);
        // Remembered so that EndColourBatches turns lighting back on only if it was on here. The
        // two calls must therefore come in pairs, without nesting.
        m_bLighting = glIsEnabled(GL_LIGHTING);
        glDisable(GL_LIGHTING);
    }

    void EndColourBatches() override
    {
        if (m_bLighting)
        {
            glEnable(GL_LIGHTING);
        }
        glEnable(GL_DEPTH_TEST);
    }

    void SetPolygonMode(int mode) override
    {
        // Mode 10 gives wire frame; every other value, 12 included, gives filled polygons.
        glPolygonMode(GL_FRONT_AND_BACK, mode == 10 ? GL_LINE : GL_FILL);
    }

    void ForgetCurrentSkin() override { CGLState::GetInstance().ClearLook(); }

  private:
    GLboolean m_bLighting = GL_FALSE;
};
} // namespace

IBatchDrawer* GetOpenGLBatchDrawer()
{
    // One shared drawer, made on the first call and kept until the program ends. Callers must not
    // delete it.
    static CGLBatchDrawer s_Drawer;
    return &s_Drawer;
}
