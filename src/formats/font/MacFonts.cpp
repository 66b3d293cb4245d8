/*
 * Maps a classic Mac font family and face to a font file on this machine, and says which styles
 * must be imitated. A family is first found by number or name in a fixed table, then ChooseFont
 * looks for its pinned file and falls back to fontconfig's nearest match. Names outside the table
 * go through ChooseFontByName, which accepts only a font of that very family. Results are cached,
 * failures included, so fonts installed during the run may go unnoticed. One lock guards
 * fontconfig, and each cache has its own.
 */
#include "formats/font/MacFonts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "formats/font/FontLibraries.h"

namespace kl::fonts {

namespace {

// Chicago was a heavy sans serif, so its plain face is DejaVu Sans Bold;
// Geneva a wide sans serif of the screen (DejaVu Sans); New York a serif of
// the screen (DejaVu Serif); Monaco a monospaced sans serif (DejaVu Sans
// Mono, drawn from the same roots). The LaserWriter families have their URW
// twins. fonts-dejavu-core has no oblique faces: Geneva's, New York's and
// Monaco's italics are slanted here, as QuickDraw slanted a bitmap font.
constexpr MacFamily kFamilies[] = {
    {0, "Chicago", "DejaVu Sans", {"DejaVuSans-Bold.ttf", nullptr, nullptr, nullptr}, false},
    {2, "New York", "DejaVu Serif", {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", nullptr, nullptr}, false},
    {3, "Geneva", "DejaVu Sans", {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", nullptr, nullptr}, false},
    {4, "Monaco", "DejaVu Sans Mono", {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", nullptr, nullptr}, false},
    {5, "Venice", "Z003", {"Z003-MediumItalic.otf", nullptr, nullptr, nullptr}, false},
    {13, "Zapf Dingbats", "D050000L", {"D050000L.otf", nullptr, nullptr, nullptr}, true},
    {14, "Bookman", "URW Bookman",
     {"URWBookman-Light.otf", "URWBookman-Demi.otf", "URWBookman-LightItalic.otf", "URWBookman-DemiItalic.otf"}, false},
    {15, "Helvetica Narrow", "Nimbus Sans Narrow",
     {"NimbusSansNarrow-Regular.otf", "NimbusSansNarrow-Bold.otf", "NimbusSansNarrow-Oblique.otf",
      "NimbusSansNarrow-BoldOblique.otf"},
     false},
    {16, "Palatino", "P052", {"P052-Roman.otf", "P052-Bold.otf", "P052-Italic.otf", "P052-BoldItalic.otf"}, false},
    {18, "Zapf Chancery", "Z003", {"Z003-MediumItalic.otf", nullptr, nullptr, nullptr}, false},
    {20, "Times", "Nimbus Roman",
     {"NimbusRoman-Regular.otf", "NimbusRoman-Bold.otf", "NimbusRoman-Italic.otf", "NimbusRoman-BoldItalic.otf"},
     false},
    {21, "Helvetica", "Nimbus Sans",
     {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf", "NimbusSans-Italic.otf", "NimbusSans-BoldItalic.otf"}, false},
    {22, "Courier", "Nimbus Mono PS",
     {"NimbusMonoPS-Regular.otf", "NimbusMonoPS-Bold.otf", "NimbusMonoPS-Italic.otf", "NimbusMonoPS-BoldItalic.otf"},
     false},
    {23, "Symbol", "Standard Symbols PS", {"StandardSymbolsPS.t1", nullptr, nullptr, nullptr}, true},
    {33, "Avant Garde", "URW Gothic",
     {"URWGothic-Book.otf", "URWGothic-Demi.otf", "URWGothic-BookOblique.otf", "URWGothic-DemiOblique.otf"}, false},
    {34, "New Century Schlbk", "C059", {"C059-Roman.otf", "C059-Bold.otf", "C059-Italic.otf", "C059-BdIta.otf"}, false},
};

// A position in kFamilies, not the family number (which is 3): a row added above Geneva must move
// it.
constexpr int kGeneva = 2;  // the index of the application font

// Other names under which pictures name the same families.
constexpr std::pair<const char*, const char*> kOtherNames[] = {
    {"System", "Chicago"}, {"Charcoal", "Chicago"}, {"Application", "Geneva"}, {"Lucida Grande", "Geneva"},
    {"Verdana", "Geneva"}, {"Arial", "Helvetica"}, {"Helvetica Neue", "Helvetica"},
    {"N Helvetica Narrow", "Helvetica Narrow"}, {"Arial Narrow", "Helvetica Narrow"},
    {"Times New Roman", "Times"}, {"Times Roman", "Times"}, {"Courier New", "Courier"},
    {"ITC Zapf Dingbats", "Zapf Dingbats"}, {"ITC Bookman", "Bookman"}, {"Bookman Old Style", "Bookman"},
    {"Palatino Linotype", "Palatino"}, {"Book Antiqua", "Palatino"}, {"ITC Zapf Chancery", "Zapf Chancery"},
    {"ITC Avant Garde Gothic", "Avant Garde"}, {"New Century Schoolbook", "New Century Schlbk"},
    {"Century Schoolbook", "New Century Schlbk"},
};

bool sameName(std::string_view a, std::string_view b) {
    // The casts matter because tolower is undefined for negative values, which Mac Roman or UTF-8
    // bytes above 0x7F become where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view baseName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// fontconfig's configuration, loaded once; every call into fontconfig holds the lock.
std::mutex fcLock;
// The first call must already hold fcLock, since loading the configuration is itself a fontconfig
// call. A failed load stays nullptr.
FcConfig* config(const LibFontconfig& fc) {
    static FcConfig* c = fc.initLoadConfigAndFonts();
    return c;
}

// The view may lack a terminating zero, so it is copied first; fontconfig keeps its own copy of
// the string. The caller destroys the pattern.
FcPattern* familyPattern(const LibFontconfig& fc, std::string_view family) {
    FcPattern* p = fc.patternCreate();
    const std::string f(family);
    fc.patternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(f.c_str()));
    return p;
}

// fontconfig's best font for the family and face; `exact` asks that its
// family be the one named.
std::optional<FontChoice> match(std::string_view family, bool bold, bool italic, bool exact) {
    const LibFontconfig* fc = LoadFontconfig();
    if (!fc || !config(*fc)) return std::nullopt;
    FcPattern* p = familyPattern(*fc, family);
    fc->patternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc->patternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before fontMatch: the first applies the user's configured
    // aliases, the second fills in what the pattern leaves open.
    fc->configSubstitute(config(*fc), p, FcMatchPattern);
    fc->defaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* m = fc->fontMatch(config(*fc), p, &result);
    fc->patternDestroy(p);
    if (!m) return std::nullopt;
    std::optional<FontChoice> out;
    FcChar8* file = nullptr;
    // fontMatch returns the nearest font even for an unknown family, so an exact request compares
    // the names. A font can carry several family names, and one equal to the request is enough.
    bool named = !exact;
    FcChar8* fam = nullptr;
    for (int i = 0; !named && fc->patternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
        named = sameName(reinterpret_cast<const char*>(fam), family);
    if (named && fc->patternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
        // These values stand when the font does not state its own, so it then counts as regular
        // and upright.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        fc->patternGetInteger(m, FC_WEIGHT, 0, &weight);
        fc->patternGetInteger(m, FC_SLANT, 0, &slant);
        // Imitation is asked for only where the match falls short: a demibold file serves for
        // bold, and an oblique one for italic. The path is copied here because file points into m,
        // destroyed below.
        out = FontChoice{reinterpret_cast<const char*>(file), bold && weight < FC_WEIGHT_DEMIBOLD,
                         italic && slant == FC_SLANT_ROMAN, false, false};
    }
    fc->patternDestroy(m);
    return out;
}

}  // namespace

std::span<const MacFamily> MacFamilies() { return kFamilies; }

const MacFamily& FamilyByNumber(int number) {
    // Number 1 has no row of its own; like an unknown number, it gives Geneva.
    if (number == 1) return kFamilies[kGeneva];  // the application font
    for (const MacFamily& f : kFamilies)
        if (f.number == number) return f;
    return kFamilies[kGeneva];
}

const MacFamily* FamilyByName(std::string_view name) {
    // No replacement name is itself listed as an alias, so a name changes at most once: "arial"
    // becomes "Helvetica" and then finds row 21.
    for (const auto& [other, ours] : kOtherNames)
        if (sameName(name, other)) name = ours;
    for (const MacFamily& f : kFamilies)
        if (sameName(name, f.name)) return &f;
    return nullptr;
}

// Takes fcLock itself, and std::mutex is not recursive, so a caller must not already hold it.
std::string FindFontFile(const char* family, const char* file) {
    const LibFontconfig* fc = LoadFontconfig();
    if (!fc) return {};
    std::lock_guard lock(fcLock);
    if (!config(*fc)) return {};
    FcPattern* p = familyPattern(*fc, family);
    // The argument list is variadic and ends at a null char pointer, which the cast supplies with
    // the right type. Only the path is requested for each font.
    FcObjectSet* os = fc->objectSetBuild(FC_FILE, static_cast<char*>(nullptr));
    FcFontSet* set = fc->fontList(config(*fc), p, os);
    std::string found;
    for (int i = 0; set && i < set->nfont && found.empty(); ++i) {
        FcChar8* path = nullptr;
        if (fc->patternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch) continue;
        const std::string_view s(reinterpret_cast<const char*>(path));
        // The name must agree exactly, letter case included; the first such file wins. The path is
        // copied before its set is destroyed.
        if (baseName(s) == file) found = s;
    }
    if (set) fc->fontSetDestroy(set);
    fc->objectSetDestroy(os);
    fc->patternDestroy(p);
    return found;
}

std::optional<FontChoice> ChooseFont(const MacFamily& f, bool bold, bool italic) {
    static std::mutex cacheLock;
    // Keyed by the address of the family, so callers should pass the table's own row and not a
    // copy of it.
    static std::map<std::pair<const MacFamily*, int>, std::optional<FontChoice>> cache;
    // The same order as MacFamily::files: 0 plain, 1 bold, 2 italic, 3 bold italic.
    const int face = int(bold) | int(italic) << 1;
    {
        // Held for the lookup only, not during the slow search. Two threads may then both search
        // for the same face, and the later one simply stores its answer over the first.
        std::lock_guard lock(cacheLock);
        if (auto it = cache.find({&f, face}); it != cache.end()) return it->second;
    }
    FontChoice c;
    c.symbolic = f.symbolic;
    const char* file = f.files[face];
    // Geneva in bold italic has no file of its own, so it takes DejaVuSans-Bold.ttf and only the
    // slant is imitated.
    if (!file && bold && italic && f.files[1]) file = f.files[1], c.makeItalic = true;
    // Otherwise the plain file gets all the styles asked for: bold Chicago is DejaVuSans-Bold.ttf
    // with makeBold set.
    if (!file) file = f.files[0], c.makeBold = bold, c.makeItalic = italic;
    c.path = FindFontFile(f.family, file);
    std::optional<FontChoice> out;
    if (!c.path.empty()) {
        out = c;
    } else {
        // match expects fcLock to be held, unlike FindFontFile, which has released it by now.
        std::lock_guard lock(fcLock);
        out = match(f.family, bold, italic, false);
        // match reports every font as not symbolic, so the flag is restored from the table; it
        // decides how the text's bytes are read.
        if (out) out->symbolic = f.symbolic;
    }
    std::lock_guard lock(cacheLock);
    cache[{&f, face}] = out;
    return out;
}

std::optional<FontChoice> ChooseFontByName(std::string_view name, bool bold, bool italic) {
    static std::mutex cacheLock;
    static std::map<std::pair<std::string, int>, std::optional<FontChoice>> cache;
    // The key owns its copy of the name, as the caller's view may end before the cache does.
    // Spellings that differ in case get separate entries.
    const std::pair<std::string, int> key{std::string(name), int(bold) | int(italic) << 1};
    {
        std::lock_guard lock(cacheLock);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    std::optional<FontChoice> out;
    {
        std::lock_guard lock(fcLock);
        out = match(name, bold, italic, true);
    }
    std::lock_guard lock(cacheLock);
    // Checked before the insertion, so the cache holds at most 257 entries. Clearing is harmless
    // to callers, who receive copies.
    if (cache.size() > 256) cache.clear();  // a picture may name any number of families
    cache[key] = out;
    return out;
}

}  // namespace kl::fonts
