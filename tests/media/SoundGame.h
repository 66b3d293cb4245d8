// A test game with sounds: sampled sounds of a given length, stored movies
// of a given first-track length, and the transcript's sound records.
#pragma once

#include <string>
#include <vector>

#include "media/Sound.h"
#include "formats/snd/SoundResource.h"
#include "script/VariableStores.h"
#include "support/MovieFixtures.h"
#include "support/TestGame.h"

namespace kl::test {

// A format 1 sound resource of `ticks` sixtieths of a second (at 6000 Hz).
inline std::string SndOfTicks(int ticks) {
    PcmSound pcm;
    pcm.sampleRate = 6000;
    pcm.samples.assign(size_t(ticks) * 100, 0);
    return EncodeSndResource(pcm);
}

inline std::string Atom(const std::string& type, const std::string& body) {
    uint32_t n = uint32_t(body.size() + 8);
    std::string s{char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return s + type + body;
}
inline std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// A QuickTime movie file's atoms: ftyp "qt", then moov with a version 0 movie
// header (time scale 600) and one track of `seconds` (its track header),
// whose picture is width x height (0 x 0: a sound track).
inline std::string MovieOf(double seconds, double movieSeconds = -1, int width = 0, int height = 0) {
    const uint32_t scale = 600;
    uint32_t track = uint32_t(seconds * scale);
    uint32_t movie = uint32_t((movieSeconds < 0 ? seconds : movieSeconds) * scale);
    std::string mvhd = std::string(4, '\0') + Be32(0) + Be32(0) + Be32(scale) + Be32(movie) + std::string(80, '\0');
    std::string tkhd = std::string(4, '\0') + Be32(0) + Be32(0) + Be32(1) + Be32(0) + Be32(track) +
                       std::string(52, '\0') + Be32(uint32_t(width) << 16) + Be32(uint32_t(height) << 16);
    std::string ftyp = Atom("ftyp", "qt  " + Be32(0x20050300) + "qt  " + std::string(12, '\0'));
    return ftyp + Atom("moov", Atom("mvhd", mvhd) + Atom("trak", Atom("tkhd", tkhd)));
}

struct SoundGame : TestGame {
    explicit SoundGame(int cards = 2) : TestGame(cards) {}
    std::shared_ptr<KLSound> add(const std::string& name, std::string data, bool quickTime = false,
                                 const std::string& file = "") {
        auto s = std::make_shared<KLSound>();
        s->name = name;
        s->data = std::move(data);
        s->isQuickTimeSound = quickTime || !file.empty();
        s->soundFolderItem = file;
        w().sounds.Sounds.push_back(s);
        return s;
    }
    // "play A, stop A, loop B" from the transcript's sound records.
    std::string sounds() {
        std::string out;
        for (const Json& r : platform.transcript().ofType("sound"))
            out += (out.empty() ? "" : ", ") + r.value("action", "") + " " + r.value("name", "");
        return out;
    }
};

}  // namespace kl::test
