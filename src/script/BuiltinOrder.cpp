// The order in which builtins are tried. Keywords match whole, so their order
// only decides between equal names; functions match as prefixes, so a longer
// name comes before the shorter one it starts with (SPRITEXREPEAT before SPRITEX).
#include "script/Builtin.h"

#include "formats/text/Utf8.h"

namespace kl {

// Serves as both an order and a filter: the engine builds its tables by walking these names, so a
// name without a row is skipped, and a row whose name is absent here is never found. Positions in
// the resulting table, not in this list, are what script plans store.
const std::vector<std::string_view>& KeywordOrder() {
    // Built once, on the first call; the views point at string literals, so they stay valid for
    // the whole run.
    static const std::vector<std::string_view> order{
        "BEEP", "LETS", "LETN", "DIM", "APPENDARRAY", "ABOUTWINDOW", "SPEAKSTRING", "CLEAR", "WAIT", "QUIT",
        "NOTEALERT", "CAUTIONALERT", "PRINT", "PLAYSOUND", "LOOPSOUND", "LOOPMOVIE", "STOPSOUND",
        "STOPMOVIE", "GOTOCARD", "INPUT", "GOTOURL", "RESET", "TEXTWINDOW", "MOVEWINDOW",
        "SETWINDOWTITLE", "SETFIELDSIZE", "SETFIELDFONT", "SETFIELDCOLOR", "SETFIELDBOLD",
        "SETFIELDCONDENSE", "SETFIELDITALIC", "SETFIELDUNDERLINE", "SETBUTTONVISIBLE", "SETBUTTONENABLED",
        "PUSHBUTTON", "SETBUTTONCAPTION", "SETBUTTONBOLD", "SETBUTTONITALIC", "SETBUTTONUNDERLINE",
        "OPENOUTFILE", "FILEWRITELINE", "FILEWRITE", "CLOSEOUTFILE", "OPENINFILE", "CLOSEINFILE",
        "DELETEFILE", "SETFILETYPE", "SETFILECREATOR", "RETURN", "CREATESOCKET", "CONNECTSOCKET",
        "SOCKETSENDCMD", "CLOSESOCKET", "KILLSOCKET", "CREATESPRITE", "RECREATESPRITE", "MOVESPRITE",
        "PUSHSPRITE", "FADESPRITE", "XREPEATSPRITE", "YREPEATSPRITE", "XSCALESPRITE", "YSCALESPRITE",
        "SCALESPRITE", "XFLIPSPRITE", "YFLIPSPRITE", "KILLSPRITE", "HIDESPRITE", "SHOWSPRITE",
        "LOADMOVIE", "PLAYMOVIE", "KILLMOVIE", "LAUNCH", "PAUSETIMER", "RESUMETIMER", "ON",
        "ADJUSTTIMER", "STOPTIMER", "EXIT", "FOR", "SELECT", "IFL", "IF",
    };
    return order;
}

// The first row that matches wins. With SPRITEX ahead of SPRITEXSCALE, a prefix row for SPRITEX
// would take the operand SPRITEXSCALE(1).
const std::vector<std::string_view>& NumberFunctionOrder() {
    static const std::vector<std::string_view> order{
        "VAL", "SOUNDPLAYING", "PROMPT", "MAX", "MIN", "POW", "SQRT", "ROUND", "ABS", "SIN", "COS", "TAN", "LEN",
        "SCREENDEPTH", "RANDOM", "ASC", "INSTR", "SPRITEVALID", "SPRITEWIDTH", "SPRITEHEIGHT", "SPRITESCALE",
        "SPRITEXREPEAT", "SPRITEYREPEAT", "SPRITEXSCALE", "SPRITEYSCALE", "SPRITEX", "SPRITEY", "SPRITEFADE",
        "SPRITESTOUCHING", "SPRITETOUCHINGXY", "COUNTARRAY", "COUNTFIELDS", "FILEEXISTS", "FILEDATALENGTH",
    };
    return order;
}

// Each name ends in its only $, so none is a prefix of another: REPLACE$ does not match
// REPLACEALL$, though it comes first.
const std::vector<std::string_view>& TextFunctionOrder() {
    static const std::vector<std::string_view> order{
        "WINDOWTITLE$", "LONGDATE$", "SHORTDATE$", "LONGTIME$", "SHORTTIME$", "STR$", "CHR$",
        "SOCKETLISTEN$", "MID$", "LOWERCASE$", "UPPERCASE$", "TITLECASE$", "TRIM$", "LTRIM$", "RTRIM$",
        "PROMPT$", "NTHFIELD$", "REPLACE$", "REPLACEALL$", "UPARROW$", "DOWNARROW$", "LEFTARROW$",
        "RIGHTARROW$", "ESCKEY$", "FONTNAME$", "FILEREADLINE$", "OPENFILE$", "SAVEFILE$", "FILETYPE$",
        "FILECREATOR$", "SYSTEMFOLDER$", "PREFERENCESFOLDER$", "FILEREAD$",
    };
    return order;
}

// Needs i between 1 and the line count. argOffset belongs to the line the engine last dispatched,
// so a handler must read this before it moves i. For "PRINT x" the offset is 6, giving "x"; a bare
// keyword gives the empty text, as the test keeps substr from throwing past the end.
std::string ScriptRun::Args() const {
    const std::string& line = lines[i - 1];
    return argOffset < line.size() ? line.substr(argOffset) : std::string();
}

}  // namespace kl
