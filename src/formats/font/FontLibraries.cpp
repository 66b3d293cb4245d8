/*
 * Fills tables of function pointers from the FreeType and fontconfig shared libraries at run time,
 * so the program can start without either. The platform picks the file names, a loader looks up
 * each function, and the public getters keep the result in function statics. A table is handed out
 * only when all its functions were found; otherwise callers get nullptr and must do without the
 * library.
 */
#include "formats/font/FontLibraries.h"

#include "formats/io/SharedLibrary.h"

namespace kl {

namespace {

#if defined(_WIN32)
constexpr const char* kFreeType = "freetype.dll";
constexpr const char* kFontconfig = "fontconfig-1.dll";
#elif defined(__APPLE__)
constexpr const char* kFreeType = "libfreetype.6.dylib";
constexpr const char* kFontconfig = "libfontconfig.1.dylib";
#else
// The number is the library's binary interface version. The plain .so name usually comes only with
// the development packages.
constexpr const char* kFreeType = "libfreetype.so.6";
constexpr const char* kFontconfig = "libfontconfig.so.1";
#endif

LibFreeType LoadFt(bool& ok) {
    LibFreeType f{};
    void* h = OpenSharedLibrary(kFreeType);
    // The chain stops at the first function not found; the rest stay null from the initializer,
    // and ok = false keeps the partial table from being handed out.
    ok = h && FindSymbol(h, "FT_Init_FreeType", f.init) && FindSymbol(h, "FT_New_Face", f.newFace) &&
         FindSymbol(h, "FT_Select_Charmap", f.selectCharmap) &&
         FindSymbol(h, "FT_Set_Pixel_Sizes", f.setPixelSizes) && FindSymbol(h, "FT_Set_Transform", f.setTransform) &&
         FindSymbol(h, "FT_Get_Char_Index", f.charIndex) && FindSymbol(h, "FT_Load_Glyph", f.loadGlyph) &&
         FindSymbol(h, "FT_Render_Glyph", f.renderGlyph);
    return f;
}

LibFontconfig LoadFc(bool& ok) {
    LibFontconfig f{};
    void* h = OpenSharedLibrary(kFontconfig);
    ok = h && FindSymbol(h, "FcInitLoadConfigAndFonts", f.initLoadConfigAndFonts) &&
         FindSymbol(h, "FcPatternCreate", f.patternCreate) &&
         FindSymbol(h, "FcPatternAddString", f.patternAddString) &&
         FindSymbol(h, "FcPatternAddInteger", f.patternAddInteger) &&
         FindSymbol(h, "FcPatternGetString", f.patternGetString) &&
         FindSymbol(h, "FcPatternGetInteger", f.patternGetInteger) &&
         FindSymbol(h, "FcPatternDestroy", f.patternDestroy) && FindSymbol(h, "FcObjectSetBuild", f.objectSetBuild) &&
         FindSymbol(h, "FcObjectSetDestroy", f.objectSetDestroy) && FindSymbol(h, "FcFontList", f.fontList) &&
         FindSymbol(h, "FcFontSetDestroy", f.fontSetDestroy) &&
         FindSymbol(h, "FcConfigSubstitute", f.configSubstitute) &&
         FindSymbol(h, "FcDefaultSubstitute", f.defaultSubstitute) && FindSymbol(h, "FcFontMatch", f.fontMatch);
    return f;
}

}  // namespace

const LibFreeType* LoadFreeType() {
    static bool ok = false;
    // The initializer runs once, even with several threads calling, and sets ok as it goes. A
    // failed load is therefore final for the run.
    static const LibFreeType f = LoadFt(ok);
    return ok ? &f : nullptr;
}

const LibFontconfig* LoadFontconfig() {
    static bool ok = false;
    static const LibFontconfig f = LoadFc(ok);
    return ok ? &f : nullptr;
}

}  // namespace kl
