/*
 * Decides whether an address or a file a game names may go to the desktop, and in what form.
 * URLToOpen applies the rate limit first, then MayOpenURL, and strips a mail address last;
 * MayLaunch has no rate limit. Whatever needs the player's word goes through Ask, which looks in
 * answers_ before it shows the dialog built by Question, and stores the choice there. With
 * allowAll set, neither the rate nor the stored answers are consulted.
 */
#include "files/LaunchPermission.h"

#include <cctype>
#include <string_view>

#include "formats/text/Visible.h"
#include "platform/Platform.h"

namespace kl {

namespace {
const char* const kOpen = "Open";
const char* const kDontOpen = "Don't Open";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string LaunchPermission::Scheme(const std::string& url) {
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".", then ":".
    if (url.empty() || !IsLetter(url[0])) return {};
    std::string scheme;
    for (char c : url) {
        if (c == ':') return scheme;
        if (!IsLetter(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return {};
}

bool LaunchPermission::MayOpenURL(Dialogs& dialogs, const std::string& url) {
    const std::string scheme = Scheme(url);
    if (allowAll || scheme == "http" || scheme == "https" || scheme == "mailto") return true;
    return Ask(dialogs, url, false);
}

std::optional<std::string> LaunchPermission::URLToOpen(Dialogs& dialogs, const std::string& url, int64_t nowUs) {
    if (allowAll) return url;
    // Tested before the question, so a call within a second of an open raises no dialog. After an
    // open at 5000000, a call at 5999999 is dropped and one at 6000000 goes on.
    if (lastOpenUs_ && nowUs - *lastOpenUs_ < 1000000) {
        if (!droppedNoted_) WriteNote("GOTOURL " + url + " not opened: a game opens at most one address a second");
        droppedNoted_ = true;
        return std::nullopt;
    }
    if (!MayOpenURL(dialogs, url)) return std::nullopt;
    // The second starts only when an address passes; a refused one leaves the time of the last
    // open as it was.
    lastOpenUs_ = nowUs;
    droppedNoted_ = false;
    return Scheme(url) == "mailto" ? WithoutAttachments(url) : url;
}

std::string LaunchPermission::WithoutAttachments(const std::string& url) {
    const size_t query = url.find('?');
    if (query == std::string::npos) return url;
    // The parameter's name as the mail program reads it: percent escapes
    // decoded, letter case ignored.
    auto name = [](std::string_view field) {
        field = field.substr(0, field.find('='));
        std::string out;
        for (size_t i = 0; i < field.size(); ++i) {
            char c = field[i];
            // An escape needs two hex digits after the "%"; a cut-off one such as "%6" stays as
            // written. "%41ttach" becomes "attach".
            if (c == '%' && i + 2 < field.size() && std::isxdigit(static_cast<unsigned char>(field[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(field[i + 2]))) {
                c = char(std::stoi(std::string(field.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            }
            out += char(std::tolower(static_cast<unsigned char>(c)));
        }
        return out;
    };
    std::string kept = url.substr(0, query);
    char joiner = '?';
    std::string_view rest = std::string_view(url).substr(query + 1);
    while (true) {
        const size_t end = rest.find('&');
        const std::string_view field = rest.substr(0, end);
        const std::string n = name(field);
        // The joiner stays "?" until a parameter is kept, so "mailto:a?attach=f&subject=hi"
        // becomes "mailto:a?subject=hi". Kept parameters are copied undecoded, and empty ones are
        // dropped.
        if (n != "attach" && n != "attachment" && !field.empty()) {
            kept += joiner;
            kept += field;
            joiner = '&';
        }
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    return kept;
}

bool LaunchPermission::MayLaunch(Dialogs& dialogs, const std::string& path) {
    return allowAll || Ask(dialogs, path, true);
}

MessageBoxRequest LaunchPermission::Question(const std::string& target, bool program) {
    MessageBoxRequest req;
    req.icon = AlertIcon::Caution;
    // The target stands on a line of its own, as it would be opened but for
    // what could make it read as something else: controls, bidirectional
    // marks and line breaks show as escapes, and a long one keeps both ends.
    req.message = std::string(program ? "The game asks to open the file:" : "The game asks to open the address:") +
                  "\n" + utf8::VisibleElided(target, kShownTargetChars);
    req.explanation = program ? "It may be a program that runs with your rights. Open it only if you trust the game."
                              : "It is not a web or mail address. Open it only if you trust the game.";
    req.action = kDontOpen;
    req.alternate = kOpen;
    return req;
}

bool LaunchPermission::Ask(Dialogs& dialogs, const std::string& target, bool program) {
    if (auto known = answers_.find(target); known != answers_.end()) return known->second;
    const MessageBoxRequest req = Question(target, program);
    // Any answer other than kOpen counts as a refusal, and a refusal is remembered too, so the
    // same target is not asked about again.
    const bool open = dialogs.messageBox(req) == kOpen;
    answers_[target] = open;
    return open;
}

}  // namespace kl
