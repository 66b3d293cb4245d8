#include "tools/golden/GoldenTests.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace kl::tool {

namespace {

std::string ReadText(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// Runs the player on one events file; its exit status, or -1 when it could
// not be started or did not end normally.
int Play(const GoldenRun& run, const fs::path& events, const fs::path& transcript) {
    std::vector<std::string> args{run.player, "--headless", run.game, "--events", events.string(),
                                  "--transcript", transcript.string(), "--dump-state"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Each case starts with an empty preferences folder of its own, so that
    // what a game saved in an earlier case or play does not change its transcript.
    std::error_code ec;
    const fs::path config = fs::temp_directory_path() / ("kestrelite-test-" + std::to_string(getpid()) + ".config");
    fs::remove_all(config, ec);
    fs::create_directories(config, ec);
    // The games' data folders (what a game writes beside itself) likewise.
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string(), "XDG_DATA_HOME=" + (config / "data").string()};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("XDG_CONFIG_HOME=", 0) != 0 && std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0)
            env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid, run.player.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        fs::remove_all(config, ec);
        return -1;
    }
    int status = 0;
    const bool ended = waitpid(pid, &status, 0) >= 0 && WIFEXITED(status);
    fs::remove_all(config, ec);
    return ended ? WEXITSTATUS(status) : -1;
}

// The first record at which two transcripts differ (records compared as
// JSON values); empty when they are the same.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    size_t n = std::max(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string none = "(no record)";
        const std::string& e = i < expected.size() ? expected[i] : none;
        const std::string& a = i < actual.size() ? actual[i] : none;
        auto je = nlohmann::ordered_json::parse(e, nullptr, false);
        auto ja = nlohmann::ordered_json::parse(a, nullptr, false);
        bool same = !je.is_discarded() && !ja.is_discarded() ? je == ja : e == a;
        if (!same)
            return "  record " + std::to_string(i + 1) + "\n  expected: " + e + "\n  actual:   " + a + "\n";
    }
    return {};
}

}  // namespace

int RunGoldenTests(const GoldenRun& run, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::vector<fs::path> cases;
    for (const auto& entry : fs::directory_iterator(run.dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".events") cases.push_back(entry.path());
    if (ec) {
        err << "kestrelite-tool: cannot read " << run.dir << "\n";
        return 2;
    }
    std::sort(cases.begin(), cases.end());
    int passed = 0, failed = 0;
    const fs::path scratch = fs::temp_directory_path() / ("kestrelite-test-" + std::to_string(getpid()) + ".jsonl");
    for (const fs::path& events : cases) {
        const std::string name = events.stem().string();
        fs::path expectedPath = events;
        expectedPath.replace_extension(".transcript");
        fs::remove(scratch, ec);
        int status = Play(run, events, scratch);
        bool readOk = false;
        std::string actualText = ReadText(scratch, readOk);
        fs::remove(scratch, ec);
        if (status < 0 || status == 2 || !readOk) {
            out << "FAIL " << name << ": the player did not run it"
                << (status == 2 ? " (a usage error: see its message above)" : "") << "\n";
            ++failed;
            continue;
        }
        bool haveExpected = false;
        std::string expectedText = ReadText(expectedPath, haveExpected);
        if (!haveExpected || run.update) {
            std::ofstream o(expectedPath, std::ios::binary);
            o << actualText;
            if (!o) {
                out << "FAIL " << name << ": cannot write " << expectedPath.string() << "\n";
                ++failed;
                continue;
            }
            out << (haveExpected ? "updated " : "new ") << name << "\n";
            ++passed;
            continue;
        }
        std::string diff = FirstDifference(Lines(expectedText), Lines(actualText));
        if (diff.empty()) {
            out << "ok   " << name << "\n";
            ++passed;
        } else {
            out << "FAIL " << name << "\n" << diff;
            ++failed;
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed ? 1 : 0;
}

}  // namespace kl::tool
