// The automation interface's input: one event a line, as a person would make
// it. Parsed once here; the headless platform delivers the events in virtual
// time and the Qt platform injects them as real input events.
//
//   click X Y | down X Y | drag X Y | up X Y | move X Y   window coordinates
//   enter | exit                  the mouse enters or leaves the window
//   key K                         one character, or return, enter, tab,
//                                 backspace, delete, escape, left, right, up, down
//   type TEXT                     the keys of TEXT one by one
//   button N                      a click on game button N (1 to 8)
//   menu NAME                     a menu item by name (FileQuit) or text
//   answer ok|cancel|quit         an answer for the next dialog
//   answer text TEXT | answer file PATH
//   wait TICKS                    time passes (sixtieths of a second)
//   window X Y                    the window is moved
//   close                         the window is closed
//   state                         a state record of this moment, in the transcript
//   savestate FILE | loadstate FILE   a save state written or put back
//   screenshot FILE               a PNG of the window as it is now
// Blank lines and lines starting with # are skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kl {

struct ScriptedEvent {
    enum Kind {
        Click, Down, Drag, Up, Move, Enter, Exit, Key, Type, Button, Menu,
        AnswerOk, AnswerCancel, AnswerQuit, AnswerText, AnswerFile, Wait, WindowMove, Close, State,
        SaveState, LoadState, Screenshot,
    } kind = Click;
    int x = 0, y = 0;      // mouse and window positions; Button: N
    int64_t ticks = 0;     // Wait
    std::string text;      // Key: the key's one-character text; Type, Menu, answers: the text; save states, screenshot: the file
    int line = 0;          // line number in the events file
};

// Parses an events file; on an error returns nothing and names the line.
std::optional<std::vector<ScriptedEvent>> ParseEventScript(const std::string& text, std::string& error);

// The one-character text of a key name or character ("return" is Chr(13),
// "left" Chr(28) ...); empty when it names no key.
std::string KeyText(const std::string& name);

// The key strings of the game, split from a text (one character each).
std::vector<std::string> KeysOf(const std::string& text);

}  // namespace kl
