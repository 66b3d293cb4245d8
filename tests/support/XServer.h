// A real X server of a test's own (Xvfb, with openbox managing its windows),
// for what the offscreen platform cannot show: real keys and focus, window
// sizes on a screen of a given size, full screen. The display number is the
// server's own choice (-displayfd), so tests run side by side.
#pragma once

#include <string>

#include "support/Process.h"

namespace kl::test {

class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // False when Xvfb, openbox or xdotool is missing (the test is skipped).
    bool ok() const { return !display_.empty(); }
    // "DISPLAY=:N QT_QPA_PLATFORM=xcb " to put before a command.
    std::string env() const;
    // Runs a command on the display (xdotool, xwininfo, import ...).
    ProcessRun run(const std::string& command) const;

private:
    std::string display_;
    int xvfb_ = 0, wm_ = 0;
};

// A command running in the background; its exit status once it has ended.
class Background {
public:
    // Runs `command` through the shell, its standard output and error into
    // the file out.
    Background(const std::string& command, const std::string& out);
    ~Background();
    // Waits up to seconds for the end; the exit status, or -1 when it did not end.
    int wait(double seconds);

private:
    std::string statusFile_;
    int pid_ = 0;
    bool ended_ = false;
};

// A file's whole text ("" when it cannot be read).
std::string ReadText(const std::string& path);

}  // namespace kl::test
