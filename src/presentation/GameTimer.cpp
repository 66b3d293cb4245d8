#include "presentation/GameTimer.h"

namespace kl {

GameTimer::GameTimer(Platform& p, std::function<bool()> busy) : timer_(p.createTimer()), busy_(std::move(busy)) {
    timer_->setCallback([this] { tick(); });
}

void GameTimer::setMode(int mode) {
    mode_ = mode;
    apply();
}

void GameTimer::setPeriod(int ms) {
    period_ = ms;
    apply();
}

// A change of mode or period starts the period afresh.
void GameTimer::apply() {
    if (mode_ == 0) timer_->stop();
    else timer_->start(period_);
}

void GameTimer::tick() {
    if (busy_()) {
        if (mode_ == 1) timer_->start(1);  // its turn comes once the script has ended
        return;
    }
    if (mode_ == 1) {
        mode_ = 0;
        timer_->stop();
    }
    if (running_ || !action_) return;
    running_ = true;
    auto a = action_;  // the action may replace itself
    a();
    running_ = false;
}

}  // namespace kl
