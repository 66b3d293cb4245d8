// The command branches of the engine. Every keyword of the language has one
// handler; the engine tries the keywords in the order of the keyword table
// (KeywordTable.cpp) and runs the first one equal to the line's keyword.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/Variant.h"

namespace kl {

class GameWindow;

// One run of ExecuteScript: its lines and cursor, so that block statements
// can consume the lines they own.
struct ScriptRun {
    const std::vector<std::string>& lines;  // split at Chr(13), index 0 = line 1
    size_t i = 1;                            // 1-based cursor of the current line
    const std::string& location;
    Variant result;                          // set by a branch that passes a value up
    struct ScriptPlan* plan = nullptr;       // the cached form of the script (lines, keyword branches)
};

// What a branch does next.
enum class Flow {
    Next,     // the engine goes on with the next line
    End,      // the run returns at once with run.result
    NoMatch,  // handle the line as if no keyword had matched (method call or syntax error)
};

// line is the current line; the argument text starts at keyword length + 2.
using CommandFn = Flow (*)(GameWindow& w, ScriptRun& run, const std::string& line);

struct Keyword {
    std::string_view name;
    CommandFn fn;
};

// The 83 keywords in the order of testing.
const std::vector<Keyword>& KeywordTable();

// The argument text of a line: Mid(line, keywordLength + 2).
std::string ArgumentText(const std::string& line, size_t keywordLength);

// ---- handlers, by the subsystem that owns them ----
#define KL_COMMANDS(X)                                                                                   \
    X(BEEP) X(LETS) X(LETN) X(DIM) X(APPENDARRAY) X(ABOUTWINDOW) X(SPEAKSTRING) X(CLEAR) X(WAIT) X(QUIT) \
    X(NOTEALERT) X(CAUTIONALERT) X(PRINT) X(PLAYSOUND) X(LOOPSOUND) X(LOOPMOVIE) X(STOPSOUND)            \
    X(STOPMOVIE) X(GOTOCARD) X(INPUT) X(GOTOURL) X(RESET) X(TEXTWINDOW) X(MOVEWINDOW)                    \
    X(SETWINDOWTITLE) X(SETFIELDSIZE) X(SETFIELDFONT) X(SETFIELDCOLOR) X(SETFIELDBOLD)                   \
    X(SETFIELDCONDENSE) X(SETFIELDITALIC) X(SETFIELDUNDERLINE) X(SETBUTTONVISIBLE) X(SETBUTTONENABLED)  \
    X(PUSHBUTTON) X(SETBUTTONCAPTION) X(SETBUTTONBOLD) X(SETBUTTONITALIC) X(SETBUTTONUNDERLINE)          \
    X(OPENOUTFILE) X(FILEWRITELINE) X(FILEWRITE) X(CLOSEOUTFILE) X(OPENINFILE) X(CLOSEINFILE)            \
    X(DELETEFILE) X(SETFILETYPE) X(SETFILECREATOR) X(RETURN) X(CREATESOCKET) X(CONNECTSOCKET)            \
    X(SOCKETSENDCMD) X(CLOSESOCKET) X(KILLSOCKET) X(CREATESPRITE) X(RECREATESPRITE) X(MOVESPRITE)        \
    X(PUSHSPRITE) X(FADESPRITE) X(XREPEATSPRITE) X(YREPEATSPRITE) X(XSCALESPRITE) X(YSCALESPRITE)        \
    X(SCALESPRITE) X(XFLIPSPRITE) X(YFLIPSPRITE) X(KILLSPRITE) X(HIDESPRITE) X(SHOWSPRITE)               \
    X(LOADMOVIE) X(PLAYMOVIE) X(KILLMOVIE) X(LAUNCH) X(PAUSETIMER) X(RESUMETIMER) X(ON)                  \
    X(ADJUSTTIMER) X(STOPTIMER) X(EXIT) X(FOR) X(SELECT) X(IFL) X(IF)

#define KL_DECLARE_COMMAND(name) Flow Cmd_##name(GameWindow& w, ScriptRun& run, const std::string& line);
KL_COMMANDS(KL_DECLARE_COMMAND)
#undef KL_DECLARE_COMMAND

}  // namespace kl
