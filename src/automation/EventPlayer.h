// The event interpreter: the events of an events file, one at a time, made
// into input through a platform's InputInjector. Both platforms use it; what
// cannot be done (a hidden button, an unknown menu item) becomes a warning
// naming the line, the same on both.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "automation/EventScript.h"
#include "automation/InputInjector.h"

namespace kl {

class Platform;

class EventPlayer {
public:
    EventPlayer(Platform& platform, InputInjector& input, std::vector<ScriptedEvent> events)
        : platform_(platform), input_(input), events_(std::move(events)) {}
    // Delivers the next event; false when there are none left.
    bool step();
    // Delivers the answers at the head of the events at once, so that the
    // dialogs of the start (a game to choose, a start-up alert) take them.
    void deliverLeadingAnswers();
    // Delivers one event now.
    void deliver(const ScriptedEvent& e);
    // Notes about events that could not be made, for the person running the
    // events ("events line 4: no menu item Hints").
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Writes the state record of the `state` event.
    void setStateWriter(std::function<void()> write) { writeState_ = std::move(write); }
    // Writes the PNG of the `screenshot FILE` event: "" when done, else what
    // went wrong.
    void setScreenshotWriter(std::function<std::string(const std::string&)> write) {
        writeScreenshot_ = std::move(write);
    }
    // Takes and puts back save states (`savestate FILE`, `loadstate FILE`):
    // "" when done, else what went wrong, noted on the events line.
    void setSaveStates(std::function<std::string(const std::string&)> save,
                       std::function<std::string(const std::string&)> load) {
        saveState_ = std::move(save);
        loadState_ = std::move(load);
    }

private:
    void warn(const ScriptedEvent& e, const std::string& what);

    Platform& platform_;
    InputInjector& input_;
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    std::vector<std::string> warnings_;
    std::function<void()> writeState_;
    std::function<std::string(const std::string&)> saveState_, loadState_, writeScreenshot_;
};

}  // namespace kl
