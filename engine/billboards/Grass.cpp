// CGrass: the standing, half-leaning patch and its record.
#include "billboards/Grass.h"

#include "batch/BatchRenderer.h"
#include "device/V7REngineOGL.h"
#include "shared/ByteCursor.h"
#include "skins/SkinManager.h"

#include <cstring>
#include <string>
#include <vector>

// Writes and reads fixed-size grass records and draws a patch as a quad leaning toward the camera.
// Writer and reader walk the fields in the same order, so a change to one needs the same change in
// the other. A patch keeps its size only in its untransformed vertices: SetSize lays them out, and
// ToRecord reads width and height back from them for Save. Render has FaceCamera fill the
// transformed array before it queues that array.
bool WriteGrassRecord(FILE* file, const STGrassRecord& record)
{
    if (file == nullptr)
    {
        return false;
    }
    CByteWriter writer;
    for (float coordinate : record.position)
    {
        writer.WriteFloat(coordinate);
    }
    writer.WriteFloat(record.width);
    writer.WriteFloat(record.height);
    // The name up to its end, the rest of the field zero.
    writer.WriteFixedString(
        std::string(record.texture, strnlen(record.texture, GRASS_TEXTURE_NAME - 1)),
        GRASS_TEXTURE_NAME);
    writer.WriteFloat(record.uMin);
    writer.WriteFloat(record.vMin);
    writer.WriteFloat(record.uMax);
    writer.WriteFloat(record.vMax);
    writer.WriteI32(record.mode);
    const std::vector<unsigned char>& bytes = writer.Bytes();
    return std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
}

bool ReadGrassRecord(FILE* file, STGrassRecord* record, std::string* error)
{
    if (file == nullptr)
    {
        return false;
    }
    // Taken before the read moves the file on, so that an error names the byte where the record
    // begins.
    const long start = std::ftell(file);
    const std::vector<unsigned char> bytes = ReadFilePrefix(file, sizeof(STGrassRecord));
    if (bytes.empty())
    {
        return false; // the end of the file
    }
    CByteCursor cursor(bytes.data(), bytes.size());
    // The fields land in this local first; the caller's record is assigned only after the cursor
    // check, so a short record never leaves it half filled.
    STGrassRecord read = {};
    for (float& coordinate : read.position)
    {
        cursor.ReadFloat(&coordinate);
    }
    cursor.ReadFloat(&read.width);
    cursor.ReadFloat(&read.height);
    cursor.ReadBytes(read.texture, GRASS_TEXTURE_NAME);
    // A name that fills all 64 bytes of the field would have no end, so the last byte is forced to
    // zero.
    read.texture[GRASS_TEXTURE_NAME - 1] = '\0';
    cursor.ReadFloat(&read.uMin);
    cursor.ReadFloat(&read.vMin);
    cursor.ReadFloat(&read.uMax);
    cursor.ReadFloat(&read.vMax);
    cursor.ReadI32(&read.mode);
    if (cursor.Failed())
    {
        if (error)
        {
            *error = "the grass record at byte " + std::to_string(start) + ", " + cursor.Error();
        }
        return false;
    }
    *record = read;
    return true;
}

CGrass::CGrass(const CVector3D* position, float width, float height, const char* texture,
               float uMin, float vMin, float uMax, float vMax, int mode)
{
    CSkinManager* skins = CSkinManager::GetInstance();
    int skin = SKIN_NONE;
    skins->CreateTexturedSkin(texture, &skin);
    m_nGeometryId = skin;

    // The copy below takes at most 63 characters; this clearing supplies the end and the zero
    // tail, which ToRecord copies whole.
    std::memset(m_szTexture, 0, sizeof m_szTexture);
    if (texture != nullptr)
    {
        std::strncpy(m_szTexture, texture, GRASS_TEXTURE_NAME - 1);
    }
    m_nMode = mode;

    Place(position, width, height, uMin, vMin, uMax, vMax);

    // Render hands over only the skin id, so the blend mode has to go into the skin's own record.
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
    // Width 4 and height 3 give x from -2 to 2 and y from 0 to 3; ToRecord depends on this layout.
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
    // The halving shortened the column, so it is brought back to unit length: (0, 0.8, 0.6)
    // becomes (0, 0.4, 0.6), then about (0, 0.55, 0.83).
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
