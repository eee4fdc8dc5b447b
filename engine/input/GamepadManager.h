/*
 * CGamepadManager: the joystick used when no game pad is connected at start-up, with its
 * button mapping kept in "padconfig.cfg" in the save folder. Created on first use; the device's
 * shutdown releases it.
 *
 * "padconfig.cfg" is 28 bytes: seven little-endian int32, the joystick button of A, B, X, Y,
 * Start and Back, then invert Y (non-zero = on).
 */
#pragma once

#include "V7R/STInputState.h"
#include "shared/Singleton.h"

#include <cstdint>
#include <string>

class IPadBackend;

// The six mapped buttons, in the order of the file.
enum EMappedButton
{
    MAPPED_A,
    MAPPED_B,
    MAPPED_X,
    MAPPED_Y,
    MAPPED_START,
    MAPPED_BACK,
    MAPPED_COUNT
};

// The stored mapping: a joystick button index (0..127) per mapped button, and the invert flag.
struct STPadConfig
{
    int32_t buttons[MAPPED_COUNT];
    bool invertY;
};

class CGamepadManager : public ISingleton<CGamepadManager>
{
  public:
    CGamepadManager();
    ~CGamepadManager();

    // Tests give the manager recorded devices; null returns to the platform's. Call before Init.
    void SetBackend(IPadBackend* backend);

    // Looks for a joystick and, when one is found, sets the default mapping and then reads
    // "padconfig.cfg"; true when a joystick was found. The window is not used.
    bool Init(void* window);

    // Fills the record from the joystick; false when there is none. A joystick that cannot be
    // read leaves the record as it was and still counts as delivering input.
    bool PollJoystick(STPlayerInput* record);

    // Writes the mapping with the given invert flag to "padconfig.cfg" (replacing the file only
    // once the new one is complete) and keeps the flag. 0 on success, 2 (reason on stderr) when
    // the file cannot be written.
    int SaveConfig(bool invertY);

    // The joystick buttons taught for A, B, X, Y and Start, in that order, become the mapping
    // (Back keeps its button). False, changing nothing, without a joystick or unless there are
    // exactly five buttons, each 0..127.
    bool SetButtons(const int* buttons, int count);

    // The path of "padconfig.cfg" in the save folder.
    std::string GetConfigPath() const;

    // Lets go of the joystick.
    void Release();

    bool HasJoystick() const { return m_bJoystick; }
    void SetCaptureMode(bool on) { m_bCaptureMode = on; }
    bool IsCaptureMode() const { return m_bCaptureMode; }
    const STPadConfig& GetConfig() const { return m_Config; }

    // The mapping used when no file is read: A 0, B 2, X 1, Y 3, Start 9, Back 8, invert on.
    static STPadConfig DefaultConfig();
    // Reads a configuration file; false, with the reason and the path on stderr, when it is
    // missing, shorter than 28 bytes or names a button outside 0..127 (*out is then untouched).
    static bool ReadConfigFile(const char* path, STPadConfig* out, bool reportMissing);
    // Writes a configuration file through a temporary beside it; false (reason on stderr) when
    // it cannot be written, the old file then being kept.
    static bool WriteConfigFile(const char* path, const STPadConfig& config);

  private:
    IPadBackend* m_pBackend;
    STPadConfig m_Config;
    bool m_bCaptureMode;
    bool m_bJoystick; // a joystick is open
};
