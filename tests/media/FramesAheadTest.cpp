// The window player's movie frames, decoded ahead on a thread: the frame
// shown at a moment (once settled) is the one the on-demand decoding shows,
// going back and jumping ahead included; the sound track comes from the
// thread; the frames held stay within their bounds; a damaged movie or a
// movie dropped in the middle of its decoding never hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "formats/movie/MovieFile.h"
#include "media/FramesAhead.h"
#include "media/MovieSound.h"
#include "platform/FileSystem.h"
#include "support/MovieFixtures.h"
#include "support/TestGame.h"

namespace kl::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

std::unique_ptr<MovieFile> Open(const std::string& bytes) {
    auto o = OpenStoredMovie(bytes);
    return o ? std::move(o->file) : nullptr;
}

std::vector<uint32_t> Pixels(const Picture* p) { return p ? p->pixels() : std::vector<uint32_t>{}; }

TEST(FramesAhead, ShowsTheFramesOfTheOnDemandDecodingAtEveryMoment) {
    auto movie = CodecMovie(kMovieCodecs[6]);  // h264 with AAC: frames that depend on others
    ASSERT_TRUE(movie) << "ffmpeg cannot make movies (scripts/install-deps.sh)";
    const std::string bytes = ReadAll(*movie);
    auto reference = Open(bytes);
    auto file = Open(bytes);
    ASSERT_TRUE(reference && file);
    const auto sound = MovieSoundTrack(*reference);
    auto ahead = FramesAhead::Start(file, true);
    ASSERT_TRUE(ahead);
    // Forward, back (a loop), far ahead and back again (the slider), the end.
    for (double t : {0.0, 0.05, 0.25, 0.31, 0.12, 0.0, 0.45, 0.2, 10.0}) {
        ahead->frameAt(t);
        ahead->settle(seconds(20));
        EXPECT_TRUE(ahead->settled()) << t;
        EXPECT_EQ(Pixels(ahead->frameAt(t)), Pixels(reference->frameAt(t))) << "at " << t;
    }
    // The sound track, decoded by the thread, is the on-demand one.
    std::optional<PcmSound> got = ahead->takeSound();
    for (int i = 0; i < 2000 && !got; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = ahead->takeSound();
    }
    ASSERT_TRUE(got && sound);
    EXPECT_EQ(got->samples, sound->samples);
    EXPECT_FALSE(ahead->takeSound());  // given once
}

TEST(FramesAhead, HoldsAFewFramesAndLetsGoAtOnce) {
    // Two seconds of 640 x 480 at ten frames a second: more than the queue holds.
    const std::string movie = FfmpegMovie(2, -1, 640, 480);
    auto file = Open(movie);
    ASSERT_TRUE(file);
    auto ahead = FramesAhead::Start(file, false);
    ASSERT_TRUE(ahead);
    ahead->frameAt(0);
    ahead->settle(seconds(20));
    // Let the thread fill its queue: it stops there.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const size_t frame = size_t(640) * 480 * 4;
    EXPECT_LE(ahead->heldBytes(), (kFramesAhead + 1) * frame);
    EXPECT_GE(ahead->heldBytes(), 2 * frame);  // it does decode ahead
    ahead.reset();  // joined while it waits

    // Dropped while it goes to a moment: joined without waiting for the decode.
    auto again = Open(movie);
    auto busy = FramesAhead::Start(again, false);
    busy->frameAt(1.9);
    busy.reset();
}

TEST(FramesAhead, ADamagedMovieEndsItsFramesWithoutHanging) {
    auto movie = CodecMovie(kMovieCodecs[5]);  // mjpeg
    ASSERT_TRUE(movie);
    std::string bytes = ReadAll(*movie);
    // Every frame's data overwritten, the movie atom kept.
    const size_t moov = bytes.rfind("moov");
    ASSERT_NE(moov, std::string::npos);
    for (size_t i = 64; i + 4 < moov; i += 7) bytes[i] = char(bytes[i] ^ 0x5A);
    auto file = Open(bytes);
    if (!file) GTEST_SKIP() << "the damaged movie is refused at once";
    auto ahead = FramesAhead::Start(file, true);
    for (double t : {0.0, 0.3, 0.1, 0.6}) {
        ahead->frameAt(t);
        ahead->settle(seconds(20));
        EXPECT_TRUE(ahead->settled()) << t;
    }
}

}  // namespace
}  // namespace kl::test
