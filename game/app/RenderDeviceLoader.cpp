// Loading the engine library and creating its device (see RenderDeviceLoader.h).
#include "app/RenderDeviceLoader.h"

#include "platform/Platform.h"

#include <cstdio>

namespace
{
typedef int (*PFN_CREATE_RENDER_DEVICE)(void* pModule, IRenderDevice** ppDevice);
typedef int (*PFN_RELEASE_RENDER_DEVICE)(IRenderDevice** ppDevice);

void ShowError(const char* pszCaption, const char* pszText)
{
    Sys_MessageBox(pszCaption, pszText, SYS_MESSAGEBOX_OK, SYS_ANSWER_OK);
}
} // namespace

CRenderDeviceLoader::CRenderDeviceLoader()
    : m_strLibraryPath(std::string(Sys_GetProgramFolder()) + LIBRARY_NAME)
{
}

CRenderDeviceLoader::CRenderDeviceLoader(const std::string& strLibraryPath)
    : m_strLibraryPath(strLibraryPath)
{
}

HRESULT CRenderDeviceLoader::Load(const std::string& strInterfaceName)
{
    // Exactly "OPENGL": letter case and length matter.
    if (strInterfaceName != "OPENGL")
    {
        ShowError("V7REngine - ERROR", "Incorrect API");
        return E_FAIL;
    }

    m_pModule = Sys_LoadLibrary(m_strLibraryPath.c_str());
    if (!m_pModule)
    {
        std::fprintf(stderr, "MRVN: cannot load %s: %s\n", m_strLibraryPath.c_str(),
                     Sys_GetLibraryError());
        ShowError("V7REngine - ERROR", "Error loading libV7REngine.so");
        return E_FAIL;
    }

    auto pfnCreate = reinterpret_cast<PFN_CREATE_RENDER_DEVICE>(
        Sys_GetLibrarySymbol(m_pModule, "CreateRenderDevice"));
    if (!pfnCreate)
        return E_FAIL;

    // 0 and 2 (the device already exists) are success; only a negative result fails.
    if (pfnCreate(m_pModule, &m_pDevice) < 0)
    {
        ShowError("V7REngine - ERROR", "Failed to call CreateRenderdevice");
        m_pDevice = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

void CRenderDeviceLoader::Release()
{
    auto pfnRelease = reinterpret_cast<PFN_RELEASE_RENDER_DEVICE>(
        Sys_GetLibrarySymbol(m_pModule, "ReleaseRenderDevice"));
    if (!pfnRelease)
        return;
    if (pfnRelease(&m_pDevice) < 0)
        ShowError("VEngine - ERROR", "Ha fallado la llamada ReleaseRenderdevice de la librería");
    // Either way the device is gone inside the library: never hand the old pointer out again.
    m_pDevice = nullptr;
}
