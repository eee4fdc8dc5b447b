// The GPU mesh manager's OpenGL backend: static buffer objects, and the draw of one geometry
// from client arrays bound to them with the extra attributes of the program in use.
#include "models/GPUMeshManager.h"
#include "models/IGPUMeshBackend.h"
#include "shaders/ShaderManager.h"

#include <GL/glew.h>

namespace
{

class CGPUMeshBackendGL : public IGPUMeshBackend
{
  public:
    unsigned int CreateBuffer(const void* data, size_t bytes) override
    {
        // Without OpenGL 2.0 entry points (no context yet) nothing can be stored.
        if (!glGenBuffers)
            return 0;
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return buffer;
    }

    void DeleteBuffer(unsigned int buffer) override
    {
        // Buffers outlive no context: without one (a manager destroyed after the window) there
        // is nothing left to delete.
        if (buffer != 0 && glDeleteBuffers && glGetString(GL_VERSION))
        {
            GLuint name = buffer;
            glDeleteBuffers(1, &name);
        }
    }

    void DrawTriangles(const StaticGeometryData& geometry, const STMeshDrawInputs& inputs) override
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, geometry.positionBuffer);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        if (inputs.normals)
        {
            glEnableClientState(GL_NORMAL_ARRAY);
            glBindBuffer(GL_ARRAY_BUFFER, geometry.normalBuffer);
            glNormalPointer(GL_FLOAT, 0, nullptr);
        }
        if (inputs.uvs)
        {
            glClientActiveTexture(GL_TEXTURE1);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glBindBuffer(GL_ARRAY_BUFFER, geometry.uvBuffer);
            glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        }
        if (inputs.attributes)
            EnableAttributes(geometry, inputs.program, true);

        if (geometry.indexBuffer != NO_INDEX_BUFFER)
        {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.indexBuffer);
            glDrawElements(GL_TRIANGLES, geometry.indexCount, GL_UNSIGNED_INT, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        }
        else
        {
            // A geometry stored without indices is its vertices in triangle order.
            glDrawArrays(GL_TRIANGLES, 0, geometry.indexCount);
        }

        if (inputs.attributes)
            EnableAttributes(geometry, inputs.program, false);
        if (inputs.uvs)
        {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            // Later client-array code expects unit 0.
            glClientActiveTexture(GL_TEXTURE0);
        }
        if (inputs.normals)
            glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }

  private:
    // Attributes the program does not read (location -1) are left alone.
    static void EnableAttributes(const StaticGeometryData& geometry, int program, bool enable)
    {
        CShaderManager* shaders = CShaderManager::GetInstance();
        for (unsigned int i = 0; i < geometry.attributes.GetCount(); ++i)
        {
            const VertexAttrib& attribute =
                const_cast<CKvoVector<VertexAttrib>&>(geometry.attributes).At(i);
            const int location = shaders->GetAttribLocation(program, attribute.name);
            if (location < 0)
                continue;
            if (!enable)
            {
                glDisableVertexAttribArray(static_cast<GLuint>(location));
                continue;
            }
            glEnableVertexAttribArray(static_cast<GLuint>(location));
            glBindBuffer(GL_ARRAY_BUFFER, attribute.buffer);
            glVertexAttribPointer(static_cast<GLuint>(location), attribute.components,
                                  static_cast<GLenum>(attribute.glType), GL_FALSE, 0, nullptr);
        }
    }
};

} // namespace

IGPUMeshBackend* GetOpenGLMeshBackend()
{
    static CGPUMeshBackendGL s_Backend;
    return &s_Backend;
}
