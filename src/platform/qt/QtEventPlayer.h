// The events of an events file injected into the Qt player as real input
// events (mouse, keys, menu actions, window moves), one at a time while the
// event loop is free, with wait TICKS as real time passing.
#pragma once

#include <functional>
#include <vector>

#include "automation/EventScript.h"

class QWidget;

namespace kl {

class QtPlatform;

class QtEventPlayer {
public:
    QtEventPlayer(QtPlatform& p, std::vector<ScriptedEvent> events) : p_(p), events_(std::move(events)) {}
    // Starts delivering after delayMs; onDone runs once when the events have run out.
    void start(int delayMs, std::function<void()> onDone);
    void deliver(const ScriptedEvent& e);

private:
    void schedule(int ms);
    void step();
    void mouse(int type, int x, int y, bool held);
    void key(const std::string& k);

    QtPlatform& p_;
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    std::function<void()> onDone_;
    QWidget* pressed_ = nullptr;
};

}  // namespace kl
