// Small movies made by ffmpeg's own encoders for the media tests (once per
// build, in the build folder), and ffmpeg's own decoding of them: the frame
// it shows and the samples it plays, to hold the player's against.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace kl::test {

inline const std::filesystem::path& MovieDir() {
    static const std::filesystem::path dir = std::filesystem::path(KL_BINARY_DIR) / "test-movies";
    return dir;
}

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs ffmpeg with `args` writing MovieDir()/name (once); the file's path,
// or nothing when ffmpeg cannot. Written under a name of this process's
// own and then renamed: ctest runs the tests side by side, and none may see
// a movie half written.
inline std::optional<std::filesystem::path> FfmpegMakes(const std::string& name, const std::string& args) {
    namespace fs = std::filesystem;
    fs::create_directories(MovieDir());
    const fs::path out = MovieDir() / name;
    if (fs::exists(out)) return out;
    const fs::path part = out.string() + "." + std::to_string(::getpid()) + out.extension().string();
    const std::string cmd = "ffmpeg -nostdin -v error -y " + args + " '" + part.string() + "' </dev/null";
    if (std::system(cmd.c_str()) != 0 || !fs::exists(part)) return std::nullopt;
    std::error_code ec;
    fs::rename(part, out, ec);
    if (!fs::exists(out)) return std::nullopt;
    return out;
}

// A movie whose first track lasts `seconds`: a picture of width x height (a
// test pattern, ten frames a second), or with no size a 440 Hz tone at
// 22050 Hz. A longer movieSeconds adds a second track (a 16 x 16 picture)
// that lasts that long.
inline std::string FfmpegMovie(double seconds, double movieSeconds = -1, int width = 0, int height = 0) {
    auto num = [](double v) { return std::to_string(int(v * 1000)); };
    std::string name = "m" + num(seconds) + "-" + num(movieSeconds) + "-" + std::to_string(width) + "x" +
                       std::to_string(height) + ".mov";
    auto secs = [](double v) { return std::to_string(v); };
    std::string args;
    if (width > 0) {
        args = "-f lavfi -i testsrc2=size=" + std::to_string(width) + "x" + std::to_string(height) +
               ":rate=10:duration=" + secs(seconds);
    } else {
        args = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=" + secs(seconds);
    }
    if (movieSeconds > seconds)
        args += " -f lavfi -i color=c=blue:size=16x16:rate=10:duration=" + secs(movieSeconds) + " -map 0 -map 1";
    args += " -c:v mjpeg -c:a pcm_s16be";
    auto path = FfmpegMakes(name, args);
    return path ? ReadAll(*path) : std::string();
}

// ffmpeg's decoding of frame n of a movie as 0x00RRGGBB pixels (its own
// conversion, bilinear as the player's).
inline std::vector<uint32_t> FfmpegFrame(const std::filesystem::path& movie, int n) {
    const std::filesystem::path raw = movie.string() + ".frame" + std::to_string(n) + ".bgr0";
    if (!std::filesystem::exists(raw)) {
        const std::string cmd = "ffmpeg -nostdin -v error -y -i '" + movie.string() + "' -vf 'select=eq(n\\," +
                                std::to_string(n) +
                                ")' -frames:v 1 -sws_flags bilinear+accurate_rnd -f rawvideo -pix_fmt bgr0 '" +
                                raw.string() + "." + std::to_string(::getpid()) + "' </dev/null";
        if (std::system(cmd.c_str()) != 0) return {};
        std::error_code ec;
        std::filesystem::rename(raw.string() + "." + std::to_string(::getpid()), raw, ec);
    }
    const std::string bytes = ReadAll(raw);
    std::vector<uint32_t> px(bytes.size() / 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint32_t(uint8_t(bytes[4 * i])) | uint32_t(uint8_t(bytes[4 * i + 1])) << 8 |
                uint32_t(uint8_t(bytes[4 * i + 2])) << 16;
    return px;
}

// ffmpeg's decoding of a movie's first sound track as 16-bit samples at its
// own rate and channels.
inline std::vector<int16_t> FfmpegSamples(const std::filesystem::path& movie) {
    const std::filesystem::path raw = movie.string() + ".s16." + std::to_string(::getpid());
    const std::string cmd = "ffmpeg -nostdin -v error -y -i '" + movie.string() +
                            "' -map 0:a:0 -f s16le -acodec pcm_s16le '" + raw.string() + "' </dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    const std::string bytes = ReadAll(raw);
    std::error_code ec;
    std::filesystem::remove(raw, ec);
    std::vector<int16_t> s(bytes.size() / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(uint16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8));
    return s;
}

// How far apart two pictures' pixels are: the mean of the channels'
// absolute differences.
inline double MeanDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int sh : {0, 8, 16}) sum += std::abs(int(a[i] >> sh & 255) - int(b[i] >> sh & 255));
    return sum / double(a.size() * 3);
}

// The codecs of old QuickTime movies the player plays, each with a sound
// track of its own kind: tiny movies, five frames of 64 x 48.
struct MovieCodec {
    const char* name;
    const char* video;  // ffmpeg's encoder options
    const char* audio;
    bool stereo = false;
};
inline const MovieCodec kMovieCodecs[] = {
    {"cinepak", "-c:v cinepak", "-c:a pcm_mulaw"},
    {"rpza", "-c:v rpza", "-c:a pcm_alaw"},
    {"qtrle8", "-c:v qtrle -pix_fmt gray", "-c:a adpcm_ima_qt"},
    {"qtrle24", "-c:v qtrle -pix_fmt rgb24", "-c:a adpcm_ima_qt", true},
    {"smc", "-c:v smc -pix_fmt pal8", "-c:a pcm_s16be"},
    {"mjpeg", "-c:v mjpeg -q:v 3", "-c:a aac"},
    {"h264", "-c:v libx264 -pix_fmt yuv420p", "-c:a aac", true},
};

// The codec's movie: half a second of test pattern at ten frames a second
// with a 440 Hz tone (440 and 660 Hz in stereo) at 22050 Hz.
inline std::optional<std::filesystem::path> CodecMovie(const MovieCodec& c) {
    std::string args = "-f lavfi -i testsrc2=size=64x48:rate=10:duration=0.5 ";
    if (c.stereo)
        args += "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5 "
                "-f lavfi -i sine=frequency=660:sample_rate=22050:duration=0.5 "
                "-filter_complex '[1:a][2:a]amerge=inputs=2[a]' -map 0:v -map '[a]' ";
    else
        args += "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5 ";
    args += std::string(c.video) + " " + c.audio;
    return FfmpegMakes(std::string("codec-") + c.name + ".mov", args);
}

// A resource fork holding one 'moov' resource, in an AppleDouble file.
inline std::string AppleDoubleWithMoov(const std::string& moov) {
    auto be = [](uint32_t v, int n) {
        std::string s;
        for (int i = n - 1; i >= 0; --i) s += char(v >> (8 * i));
        return s;
    };
    const uint32_t dataOffset = 256, dataLength = uint32_t(4 + moov.size());
    const uint32_t mapOffset = dataOffset + dataLength;
    std::string map = std::string(16, '\0') + be(0, 4) + be(0, 2) + be(0, 2) + be(28, 2) + be(28 + 2 + 8 + 12, 2);
    map += be(0, 2) + "moov" + be(0, 2) + be(10, 2);           // one type, one resource
    map += be(128, 2) + be(0xFFFF, 2) + be(0, 1) + be(0, 3) + be(0, 4);  // ID 128 at data offset 0
    std::string fork = be(dataOffset, 4) + be(mapOffset, 4) + be(dataLength, 4) + be(uint32_t(map.size()), 4);
    fork.resize(dataOffset, '\0');
    fork += be(uint32_t(moov.size()), 4) + moov + map;
    return be(0x00051607, 4) + be(0x00020000, 4) + std::string(16, '\0') + be(1, 2) + be(2, 4) + be(38, 4) +
           be(uint32_t(fork.size()), 4) + fork;
}

}  // namespace kl::test
