// What a game may hand to the desktop. GOTOURL opens web and mail addresses
// (http, https, mailto) at once; any other address, and every file LAUNCH
// would open or start, is first shown to the player, who answers "Open" or
// "Don't Open" (the default). The answer holds for that address or path for
// the rest of the run. At most one address a second is opened (a game that
// opens hundreds would start as many browsers); the others are dropped with a
// note. A mail address loses its attach and attachment parameters, which
// would hand one of the player's files to the mail program. allowAll (the
// command-line option --allow-launch) opens everything without asking or
// changing it, for a game the player trusts.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/Platform.h"

namespace kl {

class LaunchPermission {
public:
    bool allowAll = false;

    // True when target (an address or a path) may be opened; asks the player
    // through dialogs the first time for anything not plainly safe.
    bool MayOpenURL(Dialogs& dialogs, const std::string& url);
    // What GOTOURL opens of url at nowUs (microseconds of the platform's
    // clock), or nothing: MayOpenURL, the rate of one a second, and the mail
    // address without its attachments.
    std::optional<std::string> URLToOpen(Dialogs& dialogs, const std::string& url, int64_t nowUs);
    // A mailto: address without its attach and attachment parameters.
    static std::string WithoutAttachments(const std::string& url);
    bool MayLaunch(Dialogs& dialogs, const std::string& path);

    // The lower-case scheme of an address ("http"), or "" when it has none.
    static std::string Scheme(const std::string& url);

    // The question asked before opening target (a file LAUNCH would open
    // when program is true, an address otherwise).
    static MessageBoxRequest Question(const std::string& target, bool program);
    static constexpr size_t kShownTargetChars = 200;  // a longer target is elided in its middle

private:
    bool Ask(Dialogs& dialogs, const std::string& target, bool program);
    std::map<std::string, bool> answers_;
    std::optional<int64_t> lastOpenUs_;
    bool droppedNoted_ = false;  // since the last open
};

}  // namespace kl
