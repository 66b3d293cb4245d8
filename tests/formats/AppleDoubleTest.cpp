// The movie resource of a classic QuickTime movie kept in an AppleDouble
// file: found in the file's resource fork, and made to stand before the data
// fork with its chunk offsets moved by its own size; damaged files are
// refused, never read past their end.
#include <gtest/gtest.h>

#include "formats/movie/AppleDouble.h"
#include "support/MovieFixtures.h"

namespace kl {
namespace {

std::string Be(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Atom(const std::string& type, const std::string& body) { return Be(uint32_t(body.size() + 8)) + type + body; }

// A movie atom whose one track keeps its chunks at 100 and 5000 (stco) and
// at 7 (co64).
std::string Moov() {
    const std::string stco = Atom("stco", Be(0) + Be(2) + Be(100) + Be(5000));
    const std::string co64 = Atom("co64", Be(0) + Be(1) + Be(0) + Be(7));
    return Atom("moov", Atom("mvhd", std::string(100, '\0')) +
                            Atom("trak", Atom("mdia", Atom("minf", Atom("stbl", stco + co64)))));
}

uint32_t At(const std::string& s, size_t i) {
    return uint32_t(uint8_t(s[i])) << 24 | uint32_t(uint8_t(s[i + 1])) << 16 | uint32_t(uint8_t(s[i + 2])) << 8 |
           uint8_t(s[i + 3]);
}

TEST(AppleDouble, TheMovieResourceIsFoundAndItsChunkOffsetsMoveByItsSize) {
    const std::string moov = Moov();
    const std::string file = test::AppleDoubleWithMoov(moov);
    auto fork = AppleDoubleResourceFork(file);
    ASSERT_TRUE(fork) << fork.error().text;
    auto res = ForkResource(*fork, "moov");
    ASSERT_TRUE(res) << res.error().text;
    EXPECT_EQ(*res, moov);
    EXPECT_FALSE(ForkResource(*fork, "snd "));
    auto atom = MovieAtomBeforeData(*res);
    ASSERT_TRUE(atom) << atom.error().text;
    ASSERT_EQ(atom->size(), moov.size());
    const size_t stco = atom->find("stco") + 4 + 8, co64 = atom->find("co64") + 4 + 8;
    EXPECT_EQ(At(*atom, stco), 100 + moov.size());
    EXPECT_EQ(At(*atom, stco + 4), 5000 + moov.size());
    EXPECT_EQ(At(*atom, co64 + 4), 7 + moov.size());
    EXPECT_TRUE(HasMovieAtom(*atom));
    EXPECT_FALSE(HasMovieAtom(Atom("mdat", "data")));
    // A 64-bit size past the end does not wrap the search round.
    EXPECT_FALSE(HasMovieAtom(std::string("\0\0\0\1wide\xff\xff\xff\xff\xff\xff\xff\xf0moov", 20)));
    // A resource without the atom's header gets one.
    auto bare = MovieAtomBeforeData(moov.substr(8));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->substr(4, 4), "moov");
    EXPECT_EQ(bare->size(), moov.size());
}

TEST(AppleDouble, DamagedFilesAreRefused) {
    const std::string file = test::AppleDoubleWithMoov(Moov());
    for (size_t cut = 0; cut < file.size(); ++cut) {
        auto fork = AppleDoubleResourceFork(file.substr(0, cut));
        if (fork) (void)ForkResource(*fork, "moov");  // never past the end
    }
    EXPECT_FALSE(AppleDoubleResourceFork("not an AppleDouble file at all"));
    // A chunk offset that would no longer fit in 32 bits.
    const std::string far = Atom("moov", Atom("trak", Atom("mdia", Atom("minf", Atom("stbl",
                                 Atom("stco", Be(0) + Be(1) + Be(0xFFFFFFF0)))))));
    EXPECT_FALSE(MovieAtomBeforeData(far));
    // A count of entries larger than the atom.
    const std::string lying = Atom("moov", Atom("trak", Atom("mdia", Atom("minf", Atom("stbl",
                                   Atom("stco", Be(0) + Be(1000) + Be(1)))))));
    EXPECT_FALSE(MovieAtomBeforeData(lying));
    EXPECT_EQ(AppleDoublePath("/a/b/film.mov"), "/a/b/._film.mov");
    EXPECT_EQ(MacOsxAppleDoublePath("/a/b/film.mov"), "/a/b/__MACOSX/._film.mov");
}

}  // namespace
}  // namespace kl
