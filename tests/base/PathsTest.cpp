// The path helpers: plain string work that the file rules stand on (a path
// "within" a folder must not be a sibling sharing its prefix, and ".." must
// not climb above the root).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/Paths.h"

namespace kl {
namespace {

TEST(Paths, FoldersNamesAndChildren) {
    EXPECT_EQ(ParentFolder("/games/Demo.app/kestrelite.dat"), "/games/Demo.app");
    EXPECT_EQ(ParentFolder("/games/Demo.app/"), "/games");  // a trailing separator names the folder
    EXPECT_EQ(ParentFolder("kestrelite.dat"), "");
    EXPECT_EQ(ChildPath("/games", "a.txt"), "/games/a.txt");
    EXPECT_EQ(ChildPath("/games/", "a.txt"), "/games/a.txt");
    EXPECT_EQ(ChildPath("/games", "/etc/hostname"), "/etc/hostname");
    EXPECT_EQ(FileName("/games/a.txt"), "a.txt");
    EXPECT_EQ(FileName("a.txt"), "a.txt");
    EXPECT_EQ(FileName("/games/"), "");
}

TEST(Paths, ItemPathTakesTextRelativeToTheFolder) {
    EXPECT_EQ(ItemPath("/games", "save/a.txt"), std::optional<std::string>("/games/save/a.txt"));
    EXPECT_EQ(ItemPath("/games", "/tmp/a.txt"), std::optional<std::string>("/tmp/a.txt"));
    EXPECT_EQ(ItemPath("/games", ""), std::nullopt);
    EXPECT_EQ(ItemPath("/games", std::string("a\0b", 3)), std::nullopt);
}

TEST(Paths, IsWithinIsFolderItselfOrBelowIt) {
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    } cases[] = {
        {"/games", "/games", true},
        {"/games/a", "/games", true},
        {"/games/a/b", "/games/", true},
        {"/gamesx/a", "/games", false},  // a sibling with the same prefix
        {"/game", "/games", false},
        {"/etc", "/", true},
        {"/games", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}

TEST(Paths, NormalPathTakesOutDotsByTheTextAlone) {
    struct Case {
        const char* folder;
        const char* text;
        std::optional<std::string> normal;
    } cases[] = {
        {"/games", "a/./b/../c", "/games/a/c"},
        {"/games", "../etc/passwd", "/etc/passwd"},
        {"/games", "/a//b/", "/a/b"},
        {"/games", "..", "/"},
        {"/", "../..", std::nullopt},  // above the root
        {"/games", "../../..", std::nullopt},
        {"relative", "a", std::nullopt},  // not absolute
        {"/games", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalPath(c.folder, c.text), c.normal) << c.folder << " + " << c.text;
}

}  // namespace
}  // namespace kl
