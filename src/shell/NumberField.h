// The number field's rules, apart from any toolkit: its key filter, its
// paste filter and the character limit, as both platforms apply them (the Qt
// prompt on its line edit, the headless one to a scripted answer).
#pragma once

#include <string>

namespace kl {

// Keys are one character's text in the game's key codes: "\x08" backspace,
// "\x7f" forward delete, "\r" Return, "\x03" Enter, "\t" Tab, "\x1c" to
// "\x1f" the arrows; the Home, End and page keys are "\x01", "\x04", "\x0b",
// "\x0c".
struct NumberField {
    bool NumberMode = true;        // only a number can be entered
    bool IntegersOnly = false;     // (in number mode) no decimal point
    bool PlusMinusAllowed = true;  // a leading "+" or "-"
    bool blocktextchange = false;  // the next text change comes from an accepted key
    int LimitText = 0;             // most characters the field holds; 0 = no limit

    enum class KeyAnswer {
        Accept,     // the field's own handler runs, then the key goes through
        AcceptTab,  // the key goes through at once, without the field's own handler
        Refuse,     // the key is swallowed
    };
    // A key typed with the insertion point at selStart (characters from 0).
    KeyAnswer KeyDown(const std::string& key, const std::string& text, int selStart);

    // The text after a change that no accepted key caused (a paste, a drag,
    // a program): in number mode the characters the character test keeps;
    // otherwise the text itself. Clears blocktextchange after a typed change.
    std::string TextChange(const std::string& text);

    // The character test: keep c standing at position i (from 1) of text.
    bool Keep(const std::string& c, int i, const std::string& textBefore) const;

    // text cut to the character limit.
    std::string Limited(const std::string& text) const;

    // Pasting (or dropping) text over the selection of current: the limit
    // cuts the pasted text to what still fits, then the paste filter runs.
    std::string Paste(const std::string& current, int selStart, int selLength, const std::string& pasted);
};

}  // namespace kl
