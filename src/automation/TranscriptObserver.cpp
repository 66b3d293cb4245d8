#include "automation/TranscriptObserver.h"

#include "platform/Platform.h"

namespace kl {

void TranscriptObserver::scriptError(const std::string& location, const std::string& statement,
                                     const std::string& message) {
    transcript_.record(clock_.ticks(), "error", {{"location", location}, {"statement", statement}, {"message", message}});
}

void TranscriptObserver::cardChanged(int card) { transcript_.record(clock_.ticks(), "card", {{"card", card}}); }

// A "sound" record whose action is "missing", with the file looked for.
void TranscriptObserver::soundFileMissing(const std::string& sound, const std::string& file) {
    transcript_.record(clock_.ticks(), "sound", {{"action", "missing"}, {"name", sound}, {"file", file}});
}

}  // namespace kl
