// The engine loader: the interface-name check before any loading, its messages and results,
// on small test libraries standing in for the engine.
#include "app/RenderDeviceLoader.h"

#include "MessageRecorder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{
// RTLD_NOLOAD makes dlopen return a handle only when the library is already in the process, so
// asking does not itself load it.
bool IsLoaded(const char* pszPath)
{
    void* pHandle = dlopen(pszPath, RTLD_NOW | RTLD_NOLOAD);
    return pHandle != nullptr; // (a handle found this way is never closed: nothing unloads)
}
} // namespace

TEST(RenderDeviceLoader, RefusesAnyOtherInterfaceNameBeforeLoading)
{
    // The near misses differ from "OPENGL" by case, a trailing space, a missing letter or being
    // empty, so the comparison has to be exact.
    for (const char* pszName : {"opengl", "OPENGL ", "OPENG", "OpenGL", ""})
    {
        CMessageRecorder messages;
        CRenderDeviceLoader loader(FIXTURE_REFUSED_LIBRARY);
        EXPECT_EQ(loader.Load(pszName), E_FAIL) << pszName;
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"V7REngine - ERROR: Incorrect API"}));
        EXPECT_EQ(loader.GetDevice(), nullptr);
    }
    // One look after the loop covers all five refusals, since a library loaded by any of them
    // would still be found.
    EXPECT_FALSE(IsLoaded(FIXTURE_REFUSED_LIBRARY));
}

TEST(RenderDeviceLoader, MissingLibraryIsReported)
{
    CMessageRecorder messages;
    CRenderDeviceLoader loader("/nonexistent/libV7REngine.so");
    EXPECT_EQ(loader.Load("OPENGL"), E_FAIL);
    // The message carries the fixed library name, not the path given to the constructor.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"V7REngine - ERROR: Error loading libV7REngine.so"}));
    loader.Release(); // no library: nothing is looked up, nothing happens
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST(RenderDeviceLoader, LibraryWithoutCreateExportFailsWithoutMessage)
{
    CMessageRecorder messages;
    CRenderDeviceLoader loader(FIXTURE_NO_CREATE_LIBRARY);
    EXPECT_EQ(loader.Load("OPENGL"), E_FAIL);
    // Here the library itself opens, so the message for a failed load does not apply and the
    // missing export shows only in the result.
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(RenderDeviceLoader, ResultTwoIsSuccessAndNegativeIsFailure)
{
    {
        CMessageRecorder messages;
        CRenderDeviceLoader loader(FIXTURE_RESULT_2_LIBRARY);
        // The library's own result 2 comes back as plain S_OK.
        EXPECT_EQ(loader.Load("OPENGL"), S_OK);
        loader.Release();
        EXPECT_TRUE(messages.Texts().empty());
    }
    {
        CMessageRecorder messages;
        CRenderDeviceLoader loader(FIXTURE_RESULT_NEGATIVE_LIBRARY);
        EXPECT_EQ(loader.Load("OPENGL"), E_FAIL);
        EXPECT_EQ(loader.GetDevice(), nullptr);
        // A failed create leaves no device, yet the library is loaded, so Release still calls into
        // it and adds the second message.
        loader.Release();
        EXPECT_EQ(
            messages.Texts(),
            (std::vector<std::string>{
                "V7REngine - ERROR: Failed to call CreateRenderdevice",
                "VEngine - ERROR: Ha fallado la llamada ReleaseRenderdevice de la librería"}));
    }
}
