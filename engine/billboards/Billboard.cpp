// CBillboard: the camera-facing quad of the particles.
#include "billboards/Billboard.h"

#include "device/V7REngineOGL.h"
#include "fx/FXManager.h"

namespace
{
// Builds a four-corner quad in its own x-y plane, turns it to face the camera and hands it to the
// particle cache. Size and texture changes rewrite the local corners and coordinates; drawing
// computes world positions from them into a separate array, so the local quad is not altered by
// the view. The colour travels in the normal array, and the alpha is passed separately. Corners
// run bottom left, bottom right, top left, top right, so these indices make two triangles with the
// same winding that share the diagonal from 1 to 2.
const uint32_t kBillboardIndices[6] = {0, 1, 2, 1, 3, 2};
}

CBillboard::CBillboard()
{
    // The vertex and index counts match the arrays below: 4 vertices take 12 position floats and 8
    // texture floats, and two triangles take 6 indices.
    m_nTag = 6; // the effects program
    m_nVertexCount = 4;
    m_nIndexCount = 6;
    m_pPositions = new float[12]();
    m_pTexCoords = new float[8]();
    m_pNormals = new float[12];
    m_pIndices = new uint32_t[6];
    for (int i = 0; i < 6; ++i)
    {
        m_pIndices[i] = kBillboardIndices[i];
    }
    for (int i = 0; i < 12; ++i)
    {
        // Ones in the normal array mean white, since SetColor uses it for red, green and blue.
        m_pNormals[i] = 1.0f;
    }
    AllocateTransformedArrays();
}

CBillboard::~CBillboard() = default;

// The corner order must agree with the index table and with SetUVRect; changing it in one place
// alone would twist the quad or its texture.
void CBillboard::SetQuad(float left, float bottom, float right, float top)
{
    const float corners[12] = {left, bottom, 0.0f, right, bottom, 0.0f,
                               left, top,    0.0f, right, top,    0.0f};
    for (int i = 0; i < 12; ++i)
    {
        m_pPositions[i] = corners[i];
    }
}

// Gives a unit quad centred on the origin with the whole texture. Place calls it and then replaces
// both through SetSize.
void CBillboard::BuildGeometry()
{
    SetQuad(-0.5f, -0.5f, 0.5f, 0.5f);
    SetUVRect(0.0f, 0.0f, 1.0f, 1.0f);
}

void CBillboard::Setup(const CVector3D* position, float width, float height, int material,
                       float uMin, float vMin, float uMax, float vMax)
{
    m_nBillboardMaterial = material;
    Place(position, width, height, uMin, vMin, uMax, vMax);
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// Moves and resizes the quad without touching its material or colour, unlike Setup. The texture
// rectangle must be stored before SetSize, which writes the coordinates from it. The position is
// read at once and must not be null.
void CBillboard::Place(const CVector3D* position, float width, float height, float uMin, float vMin,
                       float uMax, float vMax)
{
    m_Position = *position;
    m_fUV[0] = uMin;
    m_fUV[1] = vMin;
    m_fUV[2] = uMax;
    m_fUV[3] = vMax;
    BuildGeometry();
    SetSize(width, height);
}

void CBillboard::SetSize(float width, float height)
{
    // Half the size on each side keeps the quad centred on its position: width 2 and height 1 give
    // x from -1 to 1 and y from -0.5 to 0.5.
    SetQuad(-width / 2.0f, -height / 2.0f, width / 2.0f, height / 2.0f);
    // The stored rectangle is used here, so one set directly through SetUVRect lasts only until
    // the next SetSize or Place.
    SetUVRect(m_fUV[0], m_fUV[1], m_fUV[2], m_fUV[3]);
}

void CBillboard::SetUVRect(float uMin, float vMin, float uMax, float vMax)
{
    const float uv[8] = {uMin, vMin, uMax, vMin, uMin, vMax, uMax, vMax};
    for (int i = 0; i < 8; ++i)
    {
        m_pTexCoords[i] = uv[i];
    }
}

// Writes the same red, green and blue for all four vertices. The alpha is kept only in m_fColour,
// as the normals have three components.
void CBillboard::SetColor(float red, float green, float blue, float alpha)
{
    m_fColour[0] = red;
    m_fColour[1] = green;
    m_fColour[2] = blue;
    m_fColour[3] = alpha;
    for (int i = 0; i < 4; ++i)
    {
        m_pNormals[3 * i] = red;
        m_pNormals[3 * i + 1] = green;
        m_pNormals[3 * i + 2] = blue;
    }
}

void CBillboard::Translate(const CVector3D* offset)
{
    m_Position += *offset;
}

// A view matrix turns world directions into camera directions, so its inverse turns the quad's
// plane parallel to the screen. The work is done on a copy and the caller's view stays unchanged.
CMatrix4x4 CBillboard::CameraRotation(const CMatrix4x4& view)
{
    CMatrix4x4 rotation = view;
    rotation.Translate(0.0f, 0.0f, 0.0f);
    rotation.InverseOf(rotation);
    return rotation;
}

void CBillboard::PlaceVertices(const CMatrix4x4& rotation)
{
    CMatrix4x4 place;
    place.Identity();
    place.Translate(m_Position.x, m_Position.y, m_Position.z);
    for (int i = 0; i < 4; ++i)
    {
        const float* p = m_pPositions + 3 * i;
        // Turning comes before moving: the quad then spins about its own centre, while the other
        // order would swing it round the world origin.
        const CVector3D turned = rotation * SIMPLE_VERTEX{p[0], p[1], p[2]};
        const CVector3D placed = place * turned.ToSimpleVertex();
        m_pTransformedPositions[3 * i] = placed.x;
        m_pTransformedPositions[3 * i + 1] = placed.y;
        m_pTransformedPositions[3 * i + 2] = placed.z;
    }
}

void CBillboard::FaceCamera(const CMatrix4x4& view)
{
    CMatrix4x4 rotation = CameraRotation(view);
    if (m_bLieFlat)
    {
        // Keep only the heading, and tip the quad over onto the ground.
        CVector3D angles = rotation.GetEulerAngles();
        // About a quarter turn in radians.
        angles.x = 1.57f;
        angles.z = 0.0f;
        rotation.Rota(angles);
    }
    // m_Transform acts on the corners first, in the quad's own space, and the facing rotation
    // follows.
    PlaceVertices(rotation * m_Transform);
}

void CBillboard::Draw(float alpha, bool ownCache)
{
    // Must come first, as it fills the transformed positions that the next call passes on.
    FaceCamera(*CV7REngineOGL::GetInstance()->GetViewMatrix());
    // The last array before the alpha sits where normals belong but carries the colour from
    // SetColor.
    CFXManager::GetInstance()->AddToParticleCache(m_nBillboardMaterial, 4, m_pTransformedPositions,
                                                  6, m_pIndices, m_pTexCoords, m_pNormals, alpha,
                                                  ownCache);
}
