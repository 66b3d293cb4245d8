/*
 * Turns the text of an events file into a list of events, and splits typed text into single keys
 * for the player. Each line is cut into a verb and a rest, and the rest is read either as separate
 * words, for numbers and fixed arguments, or as raw text, where blanks count. The first bad line
 * ends the parse with an error and drops the events read before it, so a caller gets the whole
 * file or nothing.
 */
#include "automation/EventScript.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "formats/text/Utf8.h"
#include "base/Keys.h"

namespace kl {

namespace {

std::string Lower(std::string s) {
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // holding a UTF-8 byte may have.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The whole string must be a number that fits: "-5" passes, while "12x", "+5" and an empty string
// fail.
bool ParseInt(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string KeyText(const std::string& name) {
    // Tested before the names, so any single character stands for itself, a blank included.
    if (utf8::Length(name) == 1) return name;
    if (auto text = keys::Named(name)) return std::string(*text);
    return {};
}

std::vector<std::string> KeysOf(const std::string& text) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < text.size();) {
        // The length is in bytes, so a character of several bytes stays together as one key. The
        // loop moves forward only by this value.
        size_t n = utf8::CharLen(text, i);
        keys.push_back(text.substr(i, n));
        i += n;
    }
    return keys;
}

std::optional<std::vector<ScriptedEvent>> ParseEventScript(const std::string& text, std::string& error) {
    std::vector<ScriptedEvent> out;
    std::istringstream in(text);
    std::string raw;
    // The count goes up in the loop header, so skipped blank and comment lines still count and
    // errors name the line as an editor shows it.
    for (int lineNo = 1; std::getline(in, raw); ++lineNo) {
        // getline removes only the line feed; this takes off the carriage return of a file with
        // CRLF line ends, which would otherwise end up in texts and paths.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t a = raw.find_first_not_of(" \t");
        if (a == std::string::npos || raw[a] == '#') continue;
        std::string line = raw.substr(a);
        // Only a blank ends the verb. A tab after "click" becomes part of the verb, and the line
        // is refused as an unknown event.
        size_t sp = line.find(' ');
        std::string verb = Lower(line.substr(0, sp));
        // The rest after one blank, kept as written (type and menu texts may hold blanks).
        std::string rest = sp == std::string::npos ? std::string() : line.substr(sp + 1);
        std::vector<std::string> words;
        {
            std::istringstream ws(rest);
            for (std::string w; ws >> w;) words.push_back(w);
        }
        ScriptedEvent e;
        e.line = lineNo;
        auto fail = [&](const std::string& why) {
            error = "events line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return std::nullopt;
        };
        auto point = [&](ScriptedEvent::Kind k) {
            int64_t x = 0, y = 0;
            // Read as 64-bit and limited first, so the casts to int below lose nothing: 100000 is
            // accepted, 100001 refused.
            if (words.size() != 2 || !ParseInt(words[0], x) || !ParseInt(words[1], y) || x < -100000 || x > 100000 ||
                y < -100000 || y > 100000)
                return false;
            e.kind = k;
            e.x = int(x);
            e.y = int(y);
            return true;
        };
        static const std::pair<const char*, ScriptedEvent::Kind> pointVerbs[] = {
            {"click", ScriptedEvent::Click}, {"down", ScriptedEvent::Down}, {"drag", ScriptedEvent::Drag},
            {"up", ScriptedEvent::Up},       {"move", ScriptedEvent::Move}, {"window", ScriptedEvent::WindowMove},
        };
        bool handled = false;
        for (auto& [v, k] : pointVerbs) {
            if (verb != v) continue;
            if (!point(k)) return fail("expected two whole numbers");
            handled = true;
        }
        // Empty on purpose: a point event is already filled in and must not fall through to
        // "unknown event".
        if (handled) {
        } else if (verb == "enter" || verb == "exit" || verb == "close" || verb == "state") {
            if (!words.empty()) return fail("takes no argument");
            e.kind = verb == "enter"  ? ScriptedEvent::Enter
                     : verb == "exit" ? ScriptedEvent::Exit
                     : verb == "state" ? ScriptedEvent::State
                                       : ScriptedEvent::Close;
        } else if (verb == "savestate" || verb == "loadstate" || verb == "screenshot") {
            if (rest.empty()) return fail("expected a file");
            e.kind = verb == "savestate"   ? ScriptedEvent::SaveState
                     : verb == "loadstate" ? ScriptedEvent::LoadState
                                           : ScriptedEvent::Screenshot;
            e.text = rest;
        } else if (verb == "key") {
            e.kind = ScriptedEvent::Key;
            e.text = KeyText(rest);
            if (e.text.empty()) return fail("unknown key");
        } else if (verb == "type") {
            e.kind = ScriptedEvent::Type;
            // An empty text is allowed here and simply yields no keys.
            e.text = rest;
        } else if (verb == "button") {
            int64_t n = 0;
            if (words.size() != 1 || !ParseInt(words[0], n) || n < 1 || n > 8) return fail("expected a button 1 to 8");
            e.kind = ScriptedEvent::Button;
            e.x = int(n);
        } else if (verb == "menu") {
            if (rest.empty()) return fail("expected a menu item");
            e.kind = ScriptedEvent::Menu;
            e.text = rest;
        } else if (verb == "answer") {
            std::string w0 = words.empty() ? "" : Lower(words[0]);
            if (w0 == "ok" || w0 == "cancel" || w0 == "quit") {
                if (words.size() != 1) return fail("unexpected text after the answer");
                e.kind = w0 == "ok" ? ScriptedEvent::AnswerOk
                         : w0 == "cancel" ? ScriptedEvent::AnswerCancel
                                          : ScriptedEvent::AnswerQuit;
            } else if (w0 == "text" || w0 == "file") {
                e.kind = w0 == "text" ? ScriptedEvent::AnswerText : ScriptedEvent::AnswerFile;
                // Looks for the word as it was written, not the lowercase w0, so "answer TEXT Hi"
                // works too. Only one separator is dropped after it: "answer text  Hi" with two
                // blanks gives " Hi". When nothing follows, the text is empty, which is valid for
                // text but not for file.
                size_t at = rest.find(words[0]) + words[0].size();
                e.text = at < rest.size() ? rest.substr(at + 1) : std::string();
                if (e.kind == ScriptedEvent::AnswerFile && e.text.empty()) return fail("expected a path");
            } else {
                return fail("expected ok, cancel, quit, text or file");
            }
        } else if (verb == "wait") {
            int64_t n = 0;
            // The upper limit is 5184000 ticks, one day at sixty ticks a second.
            if (words.size() != 1 || !ParseInt(words[0], n) || n < 0 || n > 60LL * 60 * 60 * 24)
                return fail("expected a number of ticks");
            e.kind = ScriptedEvent::Wait;
            e.ticks = n;
        } else {
            return fail("unknown event");
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace kl
