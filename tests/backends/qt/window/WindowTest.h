// What the tests of the player in a real X window share: the player started
// in the background on a server of the test's own, and its window found and
// measured through the window system.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "support/Records.h"
#include "support/XServer.h"

namespace kl::test {

inline const std::string kPlayer = std::string(KL_BINARY_DIR) + "/kestrelite";
inline const std::string kDemo = std::string(KL_BINARY_DIR) + "/examples/Demo.app";
inline const std::string kDemoTitle = "The Locked Room";

struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

// A folder of the test's own (settings, transcripts), emptied.
inline std::string TestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string dir = std::string(KL_BINARY_DIR) + "/window-test/" + info->test_suite_name() + "." + info->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The player on the test's server, with settings of the test's own.
class RunningPlayer {
public:
    RunningPlayer(const XServer& x, const std::string& dir, const std::string& args, const std::string& tag = "run")
        : x_(x), out_(dir + "/" + tag + ".out"), transcript_(dir + "/" + tag + ".json") {
        std::filesystem::remove(transcript_);
        run_ = std::make_unique<Background>(x.env() + "XDG_CONFIG_HOME=" + dir + "/config " + kPlayer + " " + args +
                                                " --transcript " + transcript_,
                                            out_);
    }
    // The game window's id once it is mapped ("" when it never is).
    std::string window(const std::string& title = kDemoTitle) {
        ProcessRun r = x_.run("timeout 10 xdotool search --sync --onlyvisible --name '" + title + "'");
        std::string id = r.out.substr(0, r.out.find('\n'));
        // Mapped is not yet ready for keys: the game's start-up runs first.
        waitFor("\"type\":\"card\"");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return r.status == 0 ? id : std::string();
    }
    WindowPlace place(const std::string& id) {
        ProcessRun r = x_.run("xdotool getwindowgeometry --shell " + id);
        WindowPlace p;
        std::istringstream in(r.out);
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string k = line.substr(0, eq);
            const int v = std::atoi(line.c_str() + eq + 1);
            if (k == "X") p.x = v;
            if (k == "Y") p.y = v;
            if (k == "WIDTH") p.width = v;
            if (k == "HEIGHT") p.height = v;
        }
        return p;
    }
    // Keys typed into the window (xdotool key names).
    void keys(const std::string& id, const std::string& keys) {
        x_.run("xdotool windowactivate --sync " + id + " >/dev/null 2>&1; xdotool key --delay 60 --window " + id + " " + keys);
    }
    // Waits until the transcript holds a record of type (and fields), up to seconds.
    bool waitFor(const std::string& text, double seconds = 5) {
        for (int i = 0; i < int(seconds * 20); ++i) {
            if (ReadText(transcript_).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    int end(double seconds = 10) { return run_->wait(seconds); }
    std::string transcript() const { return ReadText(transcript_); }
    std::string output() const { return ReadText(out_); }

private:
    const XServer& x_;
    std::string out_, transcript_;
    std::unique_ptr<Background> run_;
};

}  // namespace kl::test

#define KL_NEED_X(x)                                                              \
    if (!(x).ok()) GTEST_SKIP() << "Xvfb, openbox, xdotool or xprop is missing"
