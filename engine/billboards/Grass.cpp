// CGrass: the standing, half-leaning patch and its record.
#include "billboards/Grass.h"

#include "batch/BatchRenderer.h"
#include "device/V7REngineOGL.h"
#include "skins/SkinManager.h"

#include <cstring>

namespace
{
// The record's bytes in file order, little-endian whatever the machine.
void PutWord(unsigned char* out, uint32_t word)
{
    out[0] = static_cast<unsigned char>(word);
    out[1] = static_cast<unsigned char>(word >> 8);
    out[2] = static_cast<unsigned char>(word >> 16);
    out[3] = static_cast<unsigned char>(word >> 24);
}

uint32_t GetWord(const unsigned char* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

void PutFloat(unsigned char* out, float value)
{
    uint32_t word;
    std::memcpy(&word, &value, 4);
    PutWord(out, word);
}

float GetFloat(const unsigned char* in)
{
    const uint32_t word = GetWord(in);
    float value;
    std::memcpy(&value, &word, 4);
    return value;
}
} // namespace

bool WriteGrassRecord(FILE* file, const STGrassRecord& record)
{
    if (file == nullptr)
    {
        return false;
    }
    unsigned char bytes[sizeof(STGrassRecord)] = {};
    for (int i = 0; i < 4; ++i)
    {
        PutFloat(bytes + 4 * i, record.position[i]);
    }
    PutFloat(bytes + 16, record.width);
    PutFloat(bytes + 20, record.height);
    // The name up to its end, the rest of the field zero.
    const size_t length = strnlen(record.texture, GRASS_TEXTURE_NAME - 1);
    std::memcpy(bytes + 24, record.texture, length);
    PutFloat(bytes + 88, record.uMin);
    PutFloat(bytes + 92, record.vMin);
    PutFloat(bytes + 96, record.uMax);
    PutFloat(bytes + 100, record.vMax);
    PutWord(bytes + 104, static_cast<uint32_t>(record.mode));
    return std::fwrite(bytes, sizeof bytes, 1, file) == 1;
}

bool ReadGrassRecord(FILE* file, STGrassRecord* record)
{
    if (file == nullptr)
    {
        return false;
    }
    unsigned char bytes[sizeof(STGrassRecord)];
    if (std::fread(bytes, sizeof bytes, 1, file) != 1)
    {
        return false;
    }
    for (int i = 0; i < 4; ++i)
    {
        record->position[i] = GetFloat(bytes + 4 * i);
    }
    record->width = GetFloat(bytes + 16);
    record->height = GetFloat(bytes + 20);
    std::memcpy(record->texture, bytes + 24, GRASS_TEXTURE_NAME);
    record->texture[GRASS_TEXTURE_NAME - 1] = '\0';
    record->uMin = GetFloat(bytes + 88);
    record->vMin = GetFloat(bytes + 92);
    record->uMax = GetFloat(bytes + 96);
    record->vMax = GetFloat(bytes + 100);
    record->mode = static_cast<int32_t>(GetWord(bytes + 104));
    return true;
}

CGrass::CGrass(const CVector3D* position, float width, float height, const char* texture,
               float uMin, float vMin, float uMax, float vMax, int mode)
{
    CSkinManager* skins = CSkinManager::GetInstance();
    int skin = SKIN_NONE;
    skins->CreateTexturedSkin(texture, &skin);
    m_nGeometryId = skin;

    std::memset(m_szTexture, 0, sizeof m_szTexture);
    if (texture != nullptr)
    {
        std::strncpy(m_szTexture, texture, GRASS_TEXTURE_NAME - 1);
    }
    m_nMode = mode;

    Place(position, width, height, uMin, vMin, uMax, vMax);

    if (V7R_SKIN* record = skins->GetSkin(skin))
    {
        record->blendMode = mode;
    }
}

void CGrass::BuildGeometry()
{
    SetQuad(-0.5f, 0.0f, 0.5f, 1.0f);
    SetUVRect(0.0f, 0.0f, 1.0f, 1.0f);
}

void CGrass::SetSize(float width, float height)
{
    SetQuad(-width / 2.0f, 0.0f, width / 2.0f, height);
    SetUVRect(m_fUV[0], m_fUV[1], m_fUV[2], m_fUV[3]);
}

STGrassRecord CGrass::ToRecord() const
{
    STGrassRecord record = {};
    record.position[0] = m_Position.x;
    record.position[1] = m_Position.y;
    record.position[2] = m_Position.z;
    record.position[3] = 1.0f;
    record.width = 2.0f * m_pPositions[3]; // vertex 1 is at half the width
    record.height = m_pPositions[7];       // vertex 2 is at the full height
    std::memcpy(record.texture, m_szTexture, GRASS_TEXTURE_NAME);
    record.uMin = m_fUV[0];
    record.vMin = m_fUV[1];
    record.uMax = m_fUV[2];
    record.vMax = m_fUV[3];
    record.mode = m_nMode;
    return record;
}

size_t CGrass::Save(FILE* file)
{
    return WriteGrassRecord(file, ToRecord()) ? 1 : 0;
}

void CGrass::FaceCamera(const CMatrix4x4& view)
{
    CMatrix4x4 rotation = CameraRotation(view);
    // The column of the camera's depth axis, with its height halved: the patch leans only half
    // as far toward a camera looking down on it.
    CVector3D column(rotation.m[2], rotation.m[6] * 0.5f, rotation.m[10]);
    column.Normalize();
    rotation.m[2] = column.x;
    rotation.m[6] = column.y;
    rotation.m[10] = column.z;
    PlaceVertices(rotation * m_Transform);
}

void CGrass::Render()
{
    FaceCamera(*CV7REngineOGL::GetInstance()->GetViewMatrix());
    CBatchRenderer::GetInstance()->QueueGeometry(4, m_pTransformedPositions, m_pNormals, 6,
                                                 m_pIndices, m_pTexCoords, m_nGeometryId, 5, 3, 3);
}
