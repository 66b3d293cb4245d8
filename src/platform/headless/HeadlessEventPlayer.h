// Delivers the events of an events file to the headless platform as a
// person's input would arrive: mouse presses go to the push button or the
// text field under the mouse, or else to the window; keys go to the text
// field while it can take the focus, or else to the window.
#pragma once

#include <string>
#include <vector>

#include "automation/EventScript.h"

namespace kl {

class HeadlessPlatform;

class HeadlessEventPlayer {
public:
    HeadlessEventPlayer(HeadlessPlatform& p, std::vector<ScriptedEvent> events)
        : p_(p), events_(std::move(events)) {}
    // Delivers the next event; false when there are none left.
    bool step();
    // Delivers one event now.
    void deliver(const ScriptedEvent& e);
    // Notes about events that could not be made (a hidden button, an unknown
    // menu item), for the person running the script.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    enum class Target { None, Window, Button, Field, Other };
    Target hit(int x, int y, int& button) const;
    void press(int x, int y);
    void release(int x, int y);
    void key(const std::string& k);
    void warn(const ScriptedEvent& e, const std::string& what);

    HeadlessPlatform& p_;
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    Target pressed_ = Target::None;
    int pressedButton_ = -1;
    bool claimed_ = false;
    std::vector<std::string> warnings_;
};

}  // namespace kl
