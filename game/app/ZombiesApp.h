/*
 * The game program's application object. CZombiesApp owns the engine loader and through it
 * the render device, brings the engine and the game up in Init, runs one frame per Tick and
 * Render, and tears the game's singletons down in a fixed order in Shutdown.
 */
#pragma once

struct STInputState;
class CRenderDeviceLoader;
class ILightManager;
class IRenderDevice;

class IApplication
{
  public:
    virtual ~IApplication() = default;
    // Brings up the engine and the game; returns the Steam manager's initialisation result.
    virtual bool Init(void* pWindow) = 0;
    // Opens the game's archives and registers its sounds.
    virtual void LoadResources() = 0;
    // One frame of the game; the input record is not read.
    virtual void Update(STInputState* pInput) = 0;
    virtual void Tick() = 0;
    // Draws the frame and then applies a pending mode request.
    virtual void Render() = 0;
    // Deletes the game's singletons and releases the device; harmless when repeated.
    virtual void Shutdown() = 0;
};

class CZombiesApp : public IApplication
{
  public:
    // Frames handed to the world are never longer than this, in seconds.
    static constexpr float MAX_FRAME_TIME = 0.1f;
    // Steam callbacks are pumped once this much time has gathered, in seconds.
    static constexpr float STEAM_CALLBACK_INTERVAL = 0.033333335f;

    CZombiesApp() = default;
    // Shuts down whatever is still up.
    ~CZombiesApp() override;
    CZombiesApp(const CZombiesApp&) = delete;
    CZombiesApp& operator=(const CZombiesApp&) = delete;

    bool Init(void* pWindow) override;
    void LoadResources() override;
    void Update(STInputState* pInput) override;
    void Tick() override;
    void Render() override;
    void Shutdown() override;

    bool IsRunning() const { return m_bRunning; }
    // Null when the engine library could not be loaded or its device not be started.
    IRenderDevice* GetRenderDevice() const { return m_pRenderDevice; }
    // Frames drawn so far (Render calls that were not suspended).
    int GetFramesDrawn() const { return m_nFramesDrawn; }

    // The exit-time work of every end of the process: the music player is deleted (which stops
    // its stream's thread) unless the orderly shutdown already did so.
    static void DeleteMusicPlayer();

    // The steps of Init after the device exists: tests start the game on a device of their
    // own. Returns the Steam manager's initialisation result; on a device that fails to start,
    // false with no render device kept.
    bool InitWithDevice(IRenderDevice* pRenderDevice, void* pWindow);

  private:
    bool m_bRunning = true;
    int m_nFontIndex[2] = {0, 0};
    CRenderDeviceLoader* m_pLoader = nullptr;
    IRenderDevice* m_pRenderDevice = nullptr;
    ILightManager* m_pLightManager = nullptr;
    int m_nFramesDrawn = 0;
};

// The one application object, set by the entry point.
extern CZombiesApp* g_pZombiesApp;
