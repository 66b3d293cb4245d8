/*
 * Turns stored PICT and sound resource data into PNG and WAV and back. The conversions that return
 * an optional prove themselves: they encode, run the opposite conversion on the result and compare
 * it byte for byte with the input. A change to one direction therefore also decides what the other
 * accepts. The opposite direction throws on bytes it cannot convert, and the trial run treats that
 * as a mismatch.
 */
#include "formats/gamesource/MediaFiles.h"

#include <stdexcept>

#include "formats/pict/Pict.h"
#include "formats/png/Png.h"
#include "formats/snd/SoundResource.h"
#include "formats/wav/WavFile.h"

namespace kl::source {

std::string PngToPict(const std::string& png) {
    auto p = DecodePng(png);
    if (!p) throw std::runtime_error(p.error().text);
    std::string pict = EncodePict(*p);
    if (pict.empty()) throw std::runtime_error("the picture could not be encoded as PICT data");
    return pict;
}

std::optional<std::string> PictToPng(const std::string& pict) {
    auto p = DecodePict(pict);
    if (!p) return std::nullopt;
    // The PNG of a card picture carries colours only; a sprite's mask takes the separate path
    // through SpriteToPng.
    p->dropMask();
    std::string png = EncodePng(*p);
    try {
        if (PngToPict(png) == pict) return png;
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

SpriteData PngToSprite(const std::string& png) {
    auto p = DecodePng(png);
    if (!p) throw std::runtime_error(p.error().text);
    SpriteData s;
    if (p->hasMask()) {
        Picture m(p->width(), p->height());
        for (int y = 0; y < p->height(); ++y)
            for (int x = 0; x < p->width(); ++x) {
                // The mask value fills all three channels, so 0x80 becomes the grey 0x808080.
                uint32_t g = p->maskAt(x, y);
                m.setPixel(x, y, g << 16 | g << 8 | g);
            }
        s.mask = EncodePict(m);
        p->dropMask();
    }
    s.picture = EncodePict(*p);
    if (s.picture.empty() || (p->hasMask() && s.mask.empty()))
        throw std::runtime_error("the picture could not be encoded as PICT data");
    return s;
}

std::optional<std::string> SpriteToPng(const std::string& picture, const std::string& mask) {
    auto p = DecodePict(picture);
    if (!p) return std::nullopt;
    p->dropMask();
    if (!mask.empty()) {
        auto m = DecodePict(mask);
        // The loop below reads both pictures with the same coordinates, so differing sizes must be
        // turned away first.
        if (!m || m->width() != p->width() || m->height() != p->height()) return std::nullopt;
        auto& pm = p->mask();
        // Only the red byte is kept: 0x808080 gives 0x80. A mask pixel that is not grey loses its
        // other channels here, and the comparison below then rejects the sprite.
        for (int y = 0; y < p->height(); ++y)
            for (int x = 0; x < p->width(); ++x) pm[size_t(y) * p->width() + x] = uint8_t(m->pixel(x, y) >> 16);
    }
    std::string png = EncodePng(*p);
    try {
        SpriteData back = PngToSprite(png);
        if (back.picture == picture && back.mask == mask) return png;
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

std::string WavToSnd(const std::string& wav) {
    auto pcm = DecodeWav(wav);
    if (!pcm) throw std::runtime_error("not a PCM WAV file: " + pcm.error().text);
    std::string snd = EncodeSndResource(*pcm);
    if (snd.empty()) throw std::runtime_error("the sound could not be encoded as a sound resource");
    return snd;
}

std::optional<std::string> SndToWav(const std::string& snd) {
    auto pcm = DecodeSndResource(snd);
    if (!pcm) return std::nullopt;
    std::string wav = EncodeWav(*pcm);
    try {
        if (!wav.empty() && WavToSnd(wav) == snd) return wav;
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

}  // namespace kl::source
