// Games packed as .zip or .tar: unpacked once into the cache, the game found
// inside, and hostile archives refused without writing outside the cache.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/std/GameArchive.h"

namespace {

namespace fs = std::filesystem;

// What data means depends on kind: the bytes of a File, the target of a Link, and nothing for a
// Folder. An entry given only a name and data is a File.
struct Entry {
    std::string name;
    std::string data;
    enum Kind { File, Folder, Link } kind = File;
};

// Writes an archive of the entries, named as given (no checks of our own).
void WriteArchive(const fs::path& path, const std::vector<Entry>& entries, bool zip) {
    archive* a = archive_write_new();
    if (zip) {
        archive_write_set_format_zip(a);
    } else {
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_gzip(a);
    }
    // ASSERT_EQ returns from this helper only; the calling test records the failure and runs on.
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const Entry& e : entries) {
        archive_entry* ae = archive_entry_new();
        archive_entry_set_pathname(ae, e.name.c_str());
        // Files get the execute bits too, so that the bundle test can show that unpacking takes
        // them away.
        archive_entry_set_perm(ae, 0755);
        if (e.kind == Entry::Folder) {
            archive_entry_set_filetype(ae, AE_IFDIR);
        } else if (e.kind == Entry::Link) {
            archive_entry_set_filetype(ae, AE_IFLNK);
            archive_entry_set_symlink(ae, e.data.c_str());
        } else {
            archive_entry_set_filetype(ae, AE_IFREG);
            // The size goes into the header, so it has to be set before archive_write_header.
            archive_entry_set_size(ae, la_int64_t(e.data.size()));
        }
        archive_write_header(a, ae);
        // Only a file has a body; a link's target has already gone out with its header.
        if (e.kind == Entry::File) archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(ae);
    }
    // Closing writes the end of the archive, such as a zip's central directory, which the unpacker
    // needs when it opens the file next.
    archive_write_close(a);
    archive_write_free(a);
}

class GameArchive : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(KL_BINARY_DIR) / "archive-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // An unpacking left in the cache by an earlier run would otherwise be reused and hide a
        // failure.
        fs::remove_all(root);
        fs::create_directories(root / "cache");
    }
    fs::path root;
    // Just enough of a data file for the game to be found (not played).
    const std::string dat = std::string("\0\2xx", 4);
};

TEST_F(GameArchive, AZippedBundleIsUnpackedOnceWithItsResourceForksBesideTheirFiles) {
    const fs::path zip = root / "My Game.zip";
    // The last entry is laid out as macOS zips a resource fork: in a parallel __MACOSX tree, under
    // the file's name with "._" before it. The test expects it moved beside Bell.aif and no
    // __MACOSX left.
    WriteArchive(zip,
                 {{"My Game.app/", "", Entry::Folder},
                  {"My Game.app/Contents/Resources/kestrelite.dat", dat},
                  {"My Game.app/Contents/Resources/Bell.aif", "AIFF"},
                  {"My Game.app/Contents/MacOS/Player", "#!/bin/sh\n"},
                  {"__MACOSX/My Game.app/Contents/Resources/._Bell.aif", "fork"}},
                 true);
    kl::UnpackedGame u = kl::UnpackGameArchive(zip.string(), (root / "cache").string());
    ASSERT_EQ(u.error, "");
    EXPECT_EQ(fs::path(u.game).filename(), "My Game.app");
    // The bundle lies one folder down, as cache/games/(a folder for this archive)/My Game.app, so
    // two steps up reach games.
    EXPECT_EQ(fs::path(u.game).parent_path().parent_path(), root / "cache" / "games");
    const fs::path res = fs::path(u.game) / "Contents/Resources";
    EXPECT_TRUE(fs::is_regular_file(res / "kestrelite.dat"));
    std::ifstream fork(res / "._Bell.aif");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(fork), {}), "fork");
    EXPECT_FALSE(fs::exists(fs::path(u.game).parent_path() / "__MACOSX"));
    // Nothing unpacked may be run.
    auto perms = fs::status(fs::path(u.game) / "Contents/MacOS/Player").permissions();
    EXPECT_EQ(perms & fs::perms::owner_exec, fs::perms::none);

    // The second open finds the first unpacking (here marked) and reuses it.
    std::ofstream(fs::path(u.game) / "marker") << "x";
    kl::UnpackedGame again = kl::UnpackGameArchive(zip.string(), (root / "cache").string());
    // The same path alone would not prove reuse, as a second unpacking could land there too; the
    // marker would be gone after one.
    EXPECT_EQ(again.game, u.game);
    EXPECT_TRUE(fs::exists(fs::path(again.game) / "marker"));
}

TEST_F(GameArchive, ATarOfAGameFolderAndAZipOfTheDataFileAloneAreFound) {
    // No entry is given for the Game folder itself, so it has to be made from the paths of its
    // files.
    WriteArchive(root / "game.tar.gz", {{"Game/kestrelite.dat", dat}, {"Game/Movie.mov", "moov"}}, false);
    kl::UnpackedGame tar = kl::UnpackGameArchive((root / "game.tar.gz").string(), (root / "cache").string());
    ASSERT_EQ(tar.error, "");
    EXPECT_EQ(fs::path(tar.game).filename(), "Game");
    WriteArchive(root / "dat.zip", {{"kestrelite.dat", dat}}, true);
    kl::UnpackedGame flat = kl::UnpackGameArchive((root / "dat.zip").string(), (root / "cache").string());
    ASSERT_EQ(flat.error, "");
    // With the data file at the top of the archive there is no folder to name, so the game is the
    // folder that holds the unpacked file.
    EXPECT_TRUE(fs::is_regular_file(fs::path(flat.game) / "kestrelite.dat"));
}

TEST_F(GameArchive, HostileOrDamagedArchivesAreRefusedAndWriteNothingOutside) {
    struct Case {
        std::string label;
        std::vector<Entry> entries;
        std::string error;  // the start of the reason given
    } cases[] = {
        {"dotdot", {{"Game/kestrelite.dat", dat}, {"../outside", "x"}}, "it names a file outside its own folder"},
        {"nested-dotdot", {{"Game/../../outside", "x"}}, "it names a file outside its own folder"},
        {"absolute", {{(root / "outside").string(), "x"}}, "it names a file outside its own folder"},
        {"no-game", {{"README.txt", "hello"}}, "it holds no Kestrelite game"},
    };
    // The first case also holds a data file, so its refusal comes from the second entry and not
    // from a missing game. "Game/../../outside" goes down one folder and up two, ending one above
    // the start.
    for (const Case& c : cases) {
        const fs::path zip = root / (c.label + ".zip");
        WriteArchive(zip, c.entries, true);
        kl::UnpackedGame u = kl::UnpackGameArchive(zip.string(), (root / "cache").string());
        EXPECT_EQ(u.game, "") << c.label;
        // Only the start is compared, so the reason may go on with details.
        EXPECT_EQ(u.error.substr(0, c.error.size()), c.error) << c.label << ": " << u.error;
        // This is the very path that the absolute case names.
        EXPECT_FALSE(fs::exists(root / "outside")) << c.label;
        EXPECT_FALSE(fs::exists(root / "cache" / "outside")) << c.label;
    }
    // A link is never made, so nothing can be reached through it.
    WriteArchive(root / "link.zip", {{"Game/kestrelite.dat", dat}, {"Game/passwd", "/etc/passwd", Entry::Link}}, true);
    kl::UnpackedGame linked = kl::UnpackGameArchive((root / "link.zip").string(), (root / "cache").string());
    ASSERT_EQ(linked.error, "");
    // A link does not make the archive refused; it is left out and the rest is unpacked.
    // symlink_status looks at the link itself, where a plain exists would follow it to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(linked.game) / "passwd")));
    // Not an archive at all; no partial folders are left behind.
    std::ofstream(root / "text.zip") << "just some text, not a zip";
    kl::UnpackedGame text = kl::UnpackGameArchive((root / "text.zip").string(), (root / "cache").string());
    // The expected text is exactly 40 characters, cut in mid-word; change the number and the text
    // together.
    EXPECT_EQ(text.error.substr(0, 40), "it cannot be read as a .zip or .tar arch");
    // All archives of this test share one cache, so this also covers what the refused ones above
    // might have left.
    for (const auto& e : fs::directory_iterator(root / "cache" / "games"))
        EXPECT_EQ(e.path().string().find(".part-"), std::string::npos) << e.path();
}

// Case does not matter, but the dot does: "zip" alone is no archive name. A bare .gz is not taken
// either, only one that wraps a tar.
TEST(GameArchiveNames, ArchivesAreKnownByTheirNames) {
    for (const char* yes : {"a.zip", "A.ZIP", "b.tar", "c.tar.gz", "d.tgz", "e.tar.xz", "f.tar.bz2"})
        EXPECT_TRUE(kl::IsGameArchive(yes)) << yes;
    for (const char* no : {"kestrelite.dat", "Game.app", "zip", "a.gz", "a.rar"}) EXPECT_FALSE(kl::IsGameArchive(no)) << no;
}

}  // namespace
