// QuickTime atoms: a 32-bit size (1: a 64-bit size follows; 0: to the end)
// and a four-character type. The movie atom 'moov' holds the movie header
// 'mvhd' (the time scale) and the tracks 'trak', each with a track header
// 'tkhd' (its duration in the movie's time scale).
#include "formats/quicktime/MovieDuration.h"

#include <cstdint>
#include <optional>

#include "formats/io/ByteReader.h"
#include "formats/wav/WavFile.h"

namespace kl {

namespace {

struct Atom {
    std::string_view type;
    std::string_view body;
};

// The atom at r's position; false at the end or on a damaged size.
bool NextAtom(ByteReader& r, std::string_view data, Atom& out) {
    if (r.remaining() < 8) return false;
    const size_t start = r.pos();
    uint64_t size = r.u32();
    out.type = r.bytes(4);
    size_t header = 8;
    if (size == 1) {
        const uint64_t hi = r.u32();
        size = hi << 32 | r.u32();
        header = 16;
    } else if (size == 0) {
        size = data.size() - start;
    }
    if (!r.ok() || size < header || size > data.size() - start) return false;
    out.body = data.substr(start + header, size_t(size) - header);
    r.seek(start + size_t(size));
    return r.ok();
}

std::optional<Atom> Find(std::string_view data, std::string_view type) {
    ByteReader r(data);
    Atom a;
    while (NextAtom(r, data, a))
        if (a.type == type) return a;
    return std::nullopt;
}

uint64_t u64(ByteReader& r) {
    const uint64_t hi = r.u32();
    return hi << 32 | r.u32();
}

// The time scale and duration of an 'mvhd', or the duration of a 'tkhd'
// (version 0: 32-bit times, version 1: 64-bit).
bool MovieHeader(std::string_view body, uint32_t& scale, uint64_t& duration) {
    ByteReader r(body);
    const uint8_t version = r.u8();
    r.skip(3);
    r.skip(version == 1 ? 16 : 8);
    scale = r.u32();
    duration = version == 1 ? u64(r) : r.u32();
    return r.ok() && scale > 0;
}

bool TrackDuration(std::string_view body, uint64_t& duration) {
    ByteReader r(body);
    const uint8_t version = r.u8();
    r.skip(3);
    r.skip(version == 1 ? 16 : 8);  // creation and modification times
    r.skip(8);                      // track ID, reserved
    duration = version == 1 ? u64(r) : r.u32();
    return r.ok();
}

// The width and height of a 'tkhd' (16.16 fixed, at the end of the header).
bool TrackSize(std::string_view body, MovieSize& size) {
    ByteReader r(body);
    const uint8_t version = r.u8();
    r.skip(3);
    r.skip(version == 1 ? 16 : 8);        // creation and modification times
    r.skip(8);                            // track ID, reserved
    r.skip(version == 1 ? 8 : 4);         // duration
    r.skip(8 + 2 + 2 + 2 + 2 + 36);       // reserved, layer, group, volume, reserved, matrix
    const uint32_t w = r.u32(), h = r.u32();
    if (!r.ok()) return false;
    size.width = int(w >> 16);
    size.height = int(h >> 16);
    return size.width > 0 && size.height > 0;
}

}  // namespace

std::optional<MovieSize> MovieFrameSize(std::string_view movie) {
    auto moov = Find(movie, "moov");
    if (!moov) return std::nullopt;
    ByteReader r(moov->body);
    Atom a;
    while (NextAtom(r, moov->body, a)) {
        if (a.type != "trak") continue;
        MovieSize size;
        if (auto tkhd = Find(a.body, "tkhd"); tkhd && TrackSize(tkhd->body, size)) return size;
    }
    return std::nullopt;
}

Decoded<double> MovieTrackDuration(std::string_view movie) {
    auto moov = Find(movie, "moov");
    if (!moov) return Refuse("the movie has no 'moov' atom");
    auto mvhd = Find(moov->body, "mvhd");
    if (!mvhd) return Refuse("the movie has no 'mvhd' header atom");
    uint32_t scale = 0;
    uint64_t duration = 0;
    if (!MovieHeader(mvhd->body, scale, duration)) return Refuse("the movie header is cut short or has no time scale");
    if (auto trak = Find(moov->body, "trak"))
        if (auto tkhd = Find(trak->body, "tkhd")) {
            uint64_t track = 0;
            if (TrackDuration(tkhd->body, track)) duration = track;
        }
    return double(duration) / double(scale);
}

Decoded<double> SoundFileDuration(std::string_view file) {
    auto movie = MovieTrackDuration(file);
    if (movie) return movie;
    auto wav = DecodeWav(file);
    if (!wav) return Refuse("neither a QuickTime movie (" + movie.error().text + ") nor a WAVE file (" + wav.error().text + ")");
    if (wav->sampleRate <= 0 || wav->channels <= 0) return Refuse("the WAVE file has no sample rate");
    return double(wav->samples.size()) / double(wav->channels) / double(wav->sampleRate);
}

}  // namespace kl
