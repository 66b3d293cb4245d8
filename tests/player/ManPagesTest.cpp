// The manual pages name every option and command that --help names, and
// nothing else, so that neither falls behind the other.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/Process.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a man page's section (".SH NAME" up to the next ".SH").
std::string Section(const std::string& page, const std::string& name) {
    size_t at = page.find(".SH " + name + "\n");
    if (at == std::string::npos) return {};
    size_t end = page.find("\n.SH ", at + 1);
    return page.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Every match of the first group of `pattern` in `text`.
std::set<std::string> All(const std::string& text, const std::string& pattern) {
    std::set<std::string> out;
    std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1].str());
    return out;
}

// The options a man page section names as ".B \-\-name", ".BI \-\-name ..." or
// ".BR \-h ", " \-\-help", written back as --name.
std::set<std::string> ManOptions(const std::string& section) {
    std::set<std::string> out;
    for (const auto& o : All(section, R"((?:^|\n)\.(?:B|BI|BR) ([^\n]*))")) {
        for (const auto& name : All(o, R"(((?:\\-)+[a-z](?:[a-z]|\\-)*))")) out.insert(std::regex_replace(name, std::regex(R"(\\-)"), "-"));
    }
    return out;
}

std::string Help(const std::string& program) {
    return kl::test::RunCommand(std::string(KL_BINARY_DIR) + "/" + program + " --help").out;
}

}  // namespace

TEST(ManPages, ThePlayersOptionsAreThoseOfItsHelp) {
    const std::string page = ReadFile(std::string(KL_SOURCE_DIR) + "/docs/man/kestrelite.1");
    ASSERT_FALSE(page.empty());
    std::set<std::string> help = All(Help("kestrelite"), R"(\n  (--?[a-z][a-z-]*))");
    help.insert("-h");  // --help's short form, named in the man page only
    EXPECT_EQ(ManOptions(Section(page, "OPTIONS")), help);
}

TEST(ManPages, TheToolsCommandsAndOptionsAreThoseOfItsHelp) {
    const std::string page = ReadFile(std::string(KL_SOURCE_DIR) + "/docs/man/kestrelite-tool.1");
    ASSERT_FALSE(page.empty());
    const std::string help = Help("kestrelite-tool");
    EXPECT_EQ(All(Section(page, "COMMANDS"), R"(\n\.BI? ([a-z]+))"), All(help, R"(kestrelite-tool ([a-z]+) )"));
    std::set<std::string> options = All(help, R"([ \[](--?[a-z][a-z-]*))");
    options.insert({"--help", "-h"});
    EXPECT_EQ(ManOptions(Section(page, "OPTIONS")), options);
}
