/*
 * CRenderDeviceLoader: loads the engine library by file name from the program's folder, binds
 * its two exports by name and holds the one render device the engine creates. The device and
 * everything it hands out are created and freed inside the engine library; the library is never
 * unloaded.
 */
#pragma once

#include <cstdint>
#include <string>

class IRenderDevice;

typedef int32_t HRESULT;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

class CRenderDeviceLoader
{
  public:
    // The engine library's file name, looked up in the program's folder.
    static constexpr const char* LIBRARY_NAME = "libV7REngine.so";

    // Loads LIBRARY_NAME from the program's folder.
    CRenderDeviceLoader();
    // Loads the library at the given path instead (tests).
    explicit CRenderDeviceLoader(const std::string& strLibraryPath);

    // Checks the interface name (only "OPENGL"), loads the library and creates the device.
    // S_OK when the device exists, E_FAIL otherwise (with a message, except when the library
    // lacks CreateRenderDevice).
    HRESULT Load(const std::string& strInterfaceName);
    // Releases the device through the library; nothing without a loaded library.
    void Release();

    IRenderDevice* GetDevice() const { return m_pDevice; }

  private:
    IRenderDevice* m_pDevice = nullptr;
    void* m_pModule = nullptr;
    std::string m_strLibraryPath;
};
