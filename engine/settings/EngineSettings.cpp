// CEngineSettings: defaults, the display mode from "options.cvk", and the statistics of a frame.
#include "settings/EngineSettings.h"

#include "device/V7REngineOGL.h"
#include "platform/Platform.h"
#include "settings/ResolutionManager.h"
#include "shared/ByteCursor.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

// Both limits are inclusive and both must hold: 800 x 480 passes, 1024 x 400 does not. A size left
// at 0 x 0 by a failed parse counts as small.
bool IsLargeEnough(int width, int height)
{
    return width >= 800 && height >= 480;
}

} // namespace

void CEngineSettings::Init()
{
    // Must run before ReadOptions, which looks up its index in the names gathered here.
    CResolutionManager::GetInstance().EnumerateModes();
    *this = CEngineSettings();
    m_nWidth = 1600;
    m_nHeight = 900;
    m_nShadowLevel = 1;
    m_fReducedTargetScale = 0.5f;
    m_bFogOfWar = true;
    m_bEffects = true;
    // The value is a squared distance, so 1e8 stands for a range of 10000.
    m_fDrawRange = 1e8f;
    m_nLinearFiltering = 1;
    ReadOptions();
}

CKvoString& CEngineSettings::GetSaveFolder(CKvoString& out)
{
    out = Sys_GetSaveFolder().c_str();
    return out;
}

void CEngineSettings::ReadOptions()
{
    CKvoString path;
    GetSaveFolder(path);
    path += "options.cvk";
    FILE* file = Sys_OpenFile(path.GetText(), "rb");
    if (!file)
    {
        ChooseDefaultMode();
        return;
    }
    // The first of the file's values is the display mode; the rest belong to the game.
    const std::vector<unsigned char> bytes = ReadFilePrefix(file, sizeof(uint32_t));
    // Closed before the bytes are examined, so the early returns below have no file to clean up.
    std::fclose(file);
    CByteCursor cursor(bytes.data(), bytes.size());
    uint32_t index = 0;
    if (!cursor.ReadU32(&index))
    {
        // Too short to hold the index: as good as no file.
        ChooseDefaultMode();
        return;
    }

    // The game stores the position in the list without the small modes.
    CKvoList<CKvoString> names = CResolutionManager::GetInstance().m_ModeNames;
    // The index counts only what is left after this call. With 640 x 480, 800 x 600 and 1024 x 768
    // listed, index 1 means 1024 x 768.
    DropSmallModes(names);
    // With an empty list every index fails here, so the walk below always has a head node and
    // stops on a node of the list.
    if (index >= static_cast<uint32_t>(names.GetCount()))
    {
        ChooseDefaultMode();
        return;
    }
    CKvoListNode<CKvoString>* node = names.GetHead();
    for (uint32_t i = 0; i < index; ++i)
        node = node->next;
    int width = 0;
    int height = 0;
    if (CResolutionManager::ParseModeName(node->value.GetText(), &width, &height))
    {
        m_nWidth = width;
        m_nHeight = height;
        // Init has just reset m_bWindowed to false, so a stored 800 x 600 is replaced there. The
        // default may still come out as 800 x 600 when no other mode is nearer.
        if (width == 800 && height == 600 && !m_bWindowed)
            ChooseDefaultMode();
    }
}

void CEngineSettings::ChooseDefaultMode()
{
    // Also an upper limit: a mode must be less than 5000 away from 1600, so widths of 6600 and
    // more are never picked.
    int bestDistance = 5000;
    int bestWidth = 800;
    int bestHeight = 600;
    for (CKvoListNode<CKvoString>* p = CResolutionManager::GetInstance().m_ModeNames.GetHead(); p;
         p = p->next)
    {
        int width = 0;
        int height = 0;
        if (!CResolutionManager::ParseModeName(p->value.GetText(), &width, &height) ||
            !IsLargeEnough(width, height))
            continue;
        const int distance = width > 1600 ? width - 1600 : 1600 - width;
        // Strictly less, so the first mode listed wins a tie: 1280 and 1920 are both 320 away.
        // Height plays no part, and among several modes 1600 wide the first is kept.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            bestWidth = width;
            bestHeight = height;
        }
    }
    m_nWidth = bestWidth;
    m_nHeight = bestHeight;
}

void CEngineSettings::DropSmallModes(CKvoList<CKvoString>& names)
{
    for (CKvoListNode<CKvoString>* p = names.GetHead(); p;)
    {
        int width = 0;
        int height = 0;
        // The result is not needed: a name that does not parse leaves 0 x 0 and is erased as too
        // small.
        CResolutionManager::ParseModeName(p->value.GetText(), &width, &height);
        // The next node comes from Erase when the node goes, because p->next must not be read from
        // an erased node.
        p = IsLargeEnough(width, height) ? p->next : names.Erase(p);
    }
}

void CEngineSettings::ResetStatistics()
{
    m_fStaticTrianglesRendered = 0.0f;
    m_fDynamicTrianglesRendered = 0.0f;
    m_fStaticTrianglesShadowed = 0.0f;
    m_fDynamicTrianglesShadowed = 0.0f;
}

void CEngineSettings::DrawStatistics()
{
    // Nothing switches the overlay on, and the device's debug print shows nothing.
    if (!m_bStatisticsOverlay)
        return;
    CV7REngineOGL* device = CV7REngineOGL::GetInstance();
    device->DebugPrint(0, 0.05f, 0.78f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f,
                       "STATIC TRIANGLES RENDERING: %.2f", m_fStaticTrianglesRendered);
    device->DebugPrint(0, 0.05f, 0.76f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f,
                       "DYNAMIC TRIANGLES RENDERING: %.2f", m_fDynamicTrianglesRendered);
    device->DebugPrint(0, 0.05f, 0.74f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f,
                       "STATIC TRIANGLES SHADOWING: %.2f", m_fStaticTrianglesShadowed);
    device->DebugPrint(0, 0.05f, 0.72f, 1.0f, 1.0f, 1.0f, 1.0f, 0.8f,
                       "DYNAMIC TRIANGLES SHADOWING: %.2f", m_fDynamicTrianglesShadowed);
}
