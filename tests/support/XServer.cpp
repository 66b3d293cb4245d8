/*
 * Starts an X server with a window manager and runs commands on its display, or runs one shell
 * command in the background and polls for its end. Both start their children with Spawn, which
 * gives each a process group of its own, and end them with Stop. The display number and the exit
 * status come back through files in /tmp, named by process id and a counter so that names do not
 * collide.
 */
#include "support/XServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace kl::test {

namespace {
bool Installed(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string TempName(const std::string& what) {
    static int n = 0;
    return "/tmp/kl-test-" + std::to_string(::getpid()) + "-" + std::to_string(++n) + "-" + what;
}

// Starts a shell command in the background; its process id.
int Spawn(const std::string& command) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void Stop(int pid) {
    // A failed fork gives -1 and a child never started is 0; passed to kill, these would signal
    // far more than one child.
    if (pid <= 0) return;
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}  // namespace

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

XServer::XServer(int width, int height) {
    if (!Installed("Xvfb") || !Installed("openbox") || !Installed("xdotool") || !Installed("xprop")) return;
    UseTestHome();
    const std::string fdFile = TempName("display");
    xvfb_ = Spawn("exec Xvfb -displayfd 3 -screen 0 " + std::to_string(width) + "x" + std::to_string(height) +
                  "x24 -nolisten tcp 3>" + fdFile + " >/dev/null 2>&1");
    std::string number;
    for (int i = 0; i < 100 && number.empty(); ++i) {
        Sleep(50);
        number = ReadText(fdFile);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    }
    std::remove(fdFile.c_str());
    // The display stays empty, so ok() is false, but xvfb_ is set and the destructor still stops
    // the server.
    if (number.empty()) return;
    display_ = ":" + number;
    wm_ = Spawn("DISPLAY=" + display_ + " exec openbox >/dev/null 2>&1");
    // The window manager is up when it has taken the root window's property.
    for (int i = 0; i < 100; ++i) {
        if (run("xprop -root _NET_SUPPORTING_WM_CHECK").out.find("window id") != std::string::npos) break;
        Sleep(50);
    }
}

XServer::~XServer() {
    Stop(wm_);
    Stop(xvfb_);
}

std::string XServer::env() const { return "DISPLAY=" + display_ + " QT_QPA_PLATFORM=xcb "; }

ProcessRun XServer::run(const std::string& command) const {
    return RunCommand("export DISPLAY=" + display_ + "; " + command, true);
}

Background::Background(const std::string& command, const std::string& out) : statusFile_(TempName("status")) {
    UseTestHome();
    std::remove(statusFile_.c_str());
    // The parentheses keep an exit inside the command from ending the outer shell, which must
    // still write the status.
    pid_ = Spawn("(" + command + ") >" + out + " 2>&1; echo $? >" + statusFile_);
}

Background::~Background() {
    // Once the status is written the shell is ending by itself, so it only needs reaping.
    if (!ended_) Stop(pid_);
    else ::waitpid(pid_, nullptr, 0);
    std::remove(statusFile_.c_str());
}

int Background::wait(double seconds) {
    for (int i = 0; i < int(seconds * 20); ++i) {
        const std::string s = ReadText(statusFile_);
        // The redirection creates the file before echo fills it; the newline shows that the number
        // is complete.
        if (!s.empty() && s.back() == '\n') {
            ended_ = true;
            return std::atoi(s.c_str());
        }
        Sleep(50);
    }
    return -1;
}

}  // namespace kl::test
