/*
 * An Xvfb server of a test's own on a free display, so no other test's window covers the one
 * it reads back; it tells its number through a pipe and is stopped with the object.
 *
 * It never resets. An X server resets when its last client leaves, and refuses the clients
 * that come during the reset; the game lets go of the display once before it opens its window
 * (it reads the display modes first), so on a loaded machine its window came during a reset,
 * and the video library went on drawing off screen while every capture of the display read
 * an empty, black screen.
 */
#pragma once

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class CVirtualDisplay
{
  public:
    explicit CVirtualDisplay(const char* screen = "1280x720x24")
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_Pid = ::fork();
        if (m_Pid == 0)
        {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                     "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            m_Name = ":" + number;
    }
    ~CVirtualDisplay()
    {
        if (m_Pid > 0)
        {
            ::kill(m_Pid, SIGTERM);
            ::waitpid(m_Pid, nullptr, 0);
        }
    }
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

    // ":N", or "" when the server did not start.
    const std::string& Name() const { return m_Name; }

  private:
    pid_t m_Pid = -1;
    std::string m_Name;
};
