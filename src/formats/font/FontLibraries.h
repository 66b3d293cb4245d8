// FreeType and fontconfig, loaded the first time a picture draws text: most
// starts of the player draw none, and fontconfig reads its whole font cache
// when it starts.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

namespace kl {

// The functions of FreeType the text of pictures uses.
struct LibFreeType {
    decltype(&FT_Init_FreeType) init;
    decltype(&FT_New_Face) newFace;
    decltype(&FT_Select_Charmap) selectCharmap;
    decltype(&FT_Set_Pixel_Sizes) setPixelSizes;
    decltype(&FT_Set_Transform) setTransform;
    decltype(&FT_Get_Char_Index) charIndex;
    decltype(&FT_Load_Glyph) loadGlyph;
    decltype(&FT_Render_Glyph) renderGlyph;
};

// The functions of fontconfig that find the font files.
struct LibFontconfig {
    decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts;
    decltype(&FcPatternCreate) patternCreate;
    decltype(&FcPatternAddString) patternAddString;
    decltype(&FcPatternAddInteger) patternAddInteger;
    decltype(&FcPatternGetString) patternGetString;
    decltype(&FcPatternGetInteger) patternGetInteger;
    decltype(&FcPatternDestroy) patternDestroy;
    decltype(&FcObjectSetBuild) objectSetBuild;
    decltype(&FcObjectSetDestroy) objectSetDestroy;
    decltype(&FcFontList) fontList;
    decltype(&FcFontSetDestroy) fontSetDestroy;
    decltype(&FcConfigSubstitute) configSubstitute;
    decltype(&FcDefaultSubstitute) defaultSubstitute;
    decltype(&FcFontMatch) fontMatch;
};

// Each library of the major version these headers are of, loaded once;
// nullptr when it is not installed (or lacks a function).
const LibFreeType* LoadFreeType();
const LibFontconfig* LoadFontconfig();

}  // namespace kl
