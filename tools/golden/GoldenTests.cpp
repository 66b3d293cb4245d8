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

// POSIX leaves it to the program to declare this variable, which Play reads to hand the
// environment on.
extern char** environ;

namespace fs = std::filesystem;

namespace kl::tool {

namespace {

// ok tells whether the file could be opened, so an empty file is a success with an empty text,
// while a missing one gives an empty text and false.
std::string ReadText(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Blank lines are dropped, so extra line ends do not count as records.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// Where a case keeps what the game writes: a fixed folder of the test's own
// directory, emptied before the case and removed after it. Its path is
// written as "$CASE" in the transcripts, so that a game that keeps
// PREFERENCESFOLDER$ in a variable gives the same state on every machine.
fs::path CaseFolder(const GoldenRun& run, const std::string& name) {
    return fs::absolute(fs::path(run.dir) / (".kestrelite-case-" + name));
}

constexpr std::string_view kCasePlaceholder = "$CASE";

// The transcript's lines with the case folder's path replaced.
std::string WithPlaceholder(std::string text, const fs::path& folder) {
    const std::string path = folder.string();
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path, at + kCasePlaceholder.size()))
        text.replace(at, path.size(), kCasePlaceholder);
    return text;
}

// Runs the player on one events file; its exit status, or -1 when it could
// not be started or did not end normally. Standard error goes to `errors`.
int Play(const GoldenRun& run, const fs::path& events, const fs::path& transcript, const fs::path& folder,
         const fs::path& errors) {
    std::vector<std::string> args{run.player, "--headless", run.game, "--events", events.string(),
                                  "--transcript", transcript.string(), "--dump-state"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    pid_t pid = 0;
    // Each case starts with empty preferences and data folders of its own,
    // so that what a game saved in an earlier case or play does not change
    // its transcript.
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder / "config", ec);
    fs::create_directories(folder / "data", ec);
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + (folder / "config").string(),
                                 "XDG_DATA_HOME=" + (folder / "data").string()};
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.rfind("XDG_CONFIG_HOME=", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int rc = posix_spawn(&pid, run.player.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        fs::remove_all(folder, ec);
        return -1;
    }
    int status = 0;
    const bool ended = waitpid(pid, &status, 0) >= 0 && WIFEXITED(status);
    fs::remove_all(folder, ec);
    return ended ? WEXITSTATUS(status) : -1;
}

// The player's notes on standard error, each line named with its case.
void ForwardNotes(const fs::path& errors, const std::string& name, std::ostream& err) {
    std::ifstream in(errors, std::ios::binary);
    for (std::string line; std::getline(in, line);) err << name << ": " << line << "\n";
}

// The exit status a transcript ends with: its quit record's, else 0.
int ExpectedStatus(const std::vector<std::string>& records) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        auto j = nlohmann::ordered_json::parse(*it, nullptr, false);
        if (j.is_object() && j.value("type", "") == "quit" && j.contains("status") && j["status"].is_number_integer())
            return j["status"].get<int>();
    }
    return 0;
}

// The paths (a.b[3].c) at which two JSON values differ, with both values;
// at most `limit` lines.
void DiffPaths(const nlohmann::ordered_json& e, const nlohmann::ordered_json& a, const std::string& path,
               std::vector<std::string>& out, size_t limit) {
    if (out.size() >= limit || e == a) return;
    if (e.is_object() && a.is_object()) {
        for (auto it = e.begin(); it != e.end(); ++it)
            DiffPaths(it.value(), a.contains(it.key()) ? a[it.key()] : nlohmann::ordered_json(),
                      path.empty() ? it.key() : path + "." + it.key(), out, limit);
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!e.contains(it.key()))
                DiffPaths(nlohmann::ordered_json(), it.value(), path.empty() ? it.key() : path + "." + it.key(), out, limit);
        return;
    }
    if (e.is_array() && a.is_array()) {
        for (size_t i = 0; i < std::max(e.size(), a.size()); ++i)
            DiffPaths(i < e.size() ? e[i] : nlohmann::ordered_json(), i < a.size() ? a[i] : nlohmann::ordered_json(),
                      path + "[" + std::to_string(i) + "]", out, limit);
        return;
    }
    auto shown = [](const nlohmann::ordered_json& v) { return v.is_null() ? std::string("(none)") : v.dump(); };
    out.push_back("    " + path + ": expected " + shown(e) + ", actual " + shown(a));
}

// The first record at which two transcripts differ (records compared as
// JSON values), with, for a state record, only the keys that differ;
// empty when they are the same.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    size_t n = std::max(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string none = "(no record)";
        const std::string& e = i < expected.size() ? expected[i] : none;
        const std::string& a = i < actual.size() ? actual[i] : none;
        auto je = nlohmann::ordered_json::parse(e, nullptr, false);
        auto ja = nlohmann::ordered_json::parse(a, nullptr, false);
        bool same = !je.is_discarded() && !ja.is_discarded() ? je == ja : e == a;
        if (same) continue;
        std::string head = "  record " + std::to_string(i + 1) + "\n";
        if (je.is_object() && ja.is_object() && je.value("type", "") == "state" && ja.value("type", "") == "state") {
            std::vector<std::string> paths;
            DiffPaths(je, ja, "", paths, 20);
            std::string text = head + "  the state differs at:\n";
            for (const auto& p : paths) text += p + "\n";
            return text;
        }
        return head + "  expected: " + e + "\n  actual:   " + a + "\n";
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
    const fs::path errors = fs::temp_directory_path() / ("kestrelite-test-" + std::to_string(getpid()) + ".err");
    for (const fs::path& events : cases) {
        const std::string name = events.stem().string();
        fs::path expectedPath = events;
        expectedPath.replace_extension(".transcript");
        fs::remove(scratch, ec);
        const fs::path folder = CaseFolder(run, name);
        int status = Play(run, events, scratch, folder, errors);
        ForwardNotes(errors, name, err);
        fs::remove(errors, ec);
        bool readOk = false;
        std::string actualText = WithPlaceholder(ReadText(scratch, readOk), folder);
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
            // Written through a fresh file put in place, never through a link.
            fs::path temp = expectedPath;
            temp += ".partial";
            fs::remove(temp, ec);
            std::ofstream o(temp, std::ios::binary);
            o << actualText;
            o.close();
            if (!o || (fs::rename(temp, expectedPath, ec), ec)) {
                fs::remove(temp, ec);
                out << "FAIL " << name << ": cannot write " << expectedPath.string() << "\n";
                ++failed;
                continue;
            }
            out << (haveExpected ? "updated " : "new ") << name;
            if (status != 0) out << " (the player ended with status " << status << ")";
            out << "\n";
            ++passed;
            continue;
        }
        const auto expectedRecords = Lines(expectedText);
        std::string diff = FirstDifference(expectedRecords, Lines(actualText));
        const int expectedStatus = ExpectedStatus(expectedRecords);
        if (diff.empty() && status != expectedStatus)
            diff = "  the player ended with status " + std::to_string(status) + ", the transcript with " +
                   std::to_string(expectedStatus) + "\n";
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
