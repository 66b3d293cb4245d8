// Commands whose subsystem is not built yet: their lines take the no-match
// path (a user method of that name, or a syntax error). Each subsystem moves
// its handlers out of here into its own files as it lands them.
#include "script/Commands.h"

namespace kl {

Flow Cmd_LOOPMOVIE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_STOPMOVIE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_TEXTWINDOW(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_OPENOUTFILE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_FILEWRITELINE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_FILEWRITE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_CLOSEOUTFILE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_OPENINFILE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_CLOSEINFILE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_DELETEFILE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_SETFILETYPE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_SETFILECREATOR(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_CREATESOCKET(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_CONNECTSOCKET(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_SOCKETSENDCMD(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_CLOSESOCKET(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_KILLSOCKET(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_LOADMOVIE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_PLAYMOVIE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }
Flow Cmd_KILLMOVIE(GameWindow&, ScriptRun&, const std::string&) { return Flow::NoMatch; }

}  // namespace kl
