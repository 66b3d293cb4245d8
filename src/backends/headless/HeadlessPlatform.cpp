#include "backends/headless/HeadlessPlatform.h"

#include <algorithm>

#include "automation/ShellRecords.h"
#include "formats/text/Utf8.h"
#include "shell/NumberField.h"

namespace kl {

namespace {
constexpr int64_t kMaxTicks = int64_t(9'000'000'000'000);
}  // namespace

class HeadlessTimer : public Timer {
public:
    explicit HeadlessTimer(HeadlessPlatform& p) : p_(p) { p_.timers_.push_back(this); }
    ~HeadlessTimer() override { std::erase(p_.timers_, this); }
    void start(int ms) override {
        period_ = std::max(ms, 1);
        active_ = true;
        schedule();
    }
    void stop() override { active_ = false; }
    void setCallback(std::function<void()> c) override { callback_ = std::move(c); }
    bool active() const { return active_; }

    void schedule() { dueUs_ = p_.nowUs_ + int64_t(period_) * 1000; }
    int64_t dueUs_ = 0;

    // The next period starts before the callback runs, as a system timer's does.
    void fire() {
        schedule();
        if (callback_) {
            auto c = callback_;
            c();
        }
    }

private:
    HeadlessPlatform& p_;
    bool active_ = false;
    int period_ = 1;
    std::function<void()> callback_;
};

std::string HeadlessDialogs::messageBox(const MessageBoxRequest& req) {
    std::string answer = req.action;
    bool defaulted = true;
    DialogAnswer a;
    if (takeAnswer(a)) {
        defaulted = false;
        if (a.kind == DialogAnswer::Cancel && !req.cancel.empty()) answer = req.cancel;
        else if (a.kind == DialogAnswer::Text && (a.value == req.cancel || a.value == req.alternate) && !a.value.empty())
            answer = a.value;
    }
    p_.record("alert", AlertRecord(req, answer, defaulted));
    return answer;
}

std::optional<std::string> HeadlessDialogs::prompt(const PromptRequest& req) {
    NumberField field;
    field.NumberMode = req.numbersOnly;
    field.LimitText = req.limit;
    // The default text goes in as a program sets it, then stands selected.
    std::string text = field.TextChange(field.Limited(req.defaultText));
    std::optional<std::string> answer = text;
    bool defaulted = true;
    DialogAnswer a;
    if (takeAnswer(a)) {
        defaulted = false;
        if (a.kind == DialogAnswer::Cancel || a.kind == DialogAnswer::Quit) answer.reset();
        else if (a.kind == DialogAnswer::Text || a.kind == DialogAnswer::File)
            answer = field.Paste(text, 0, int(utf8::Length(text)), a.value);
    }
    p_.record("prompt", PromptRecord(req, answer, defaulted));
    return answer;
}

bool HeadlessDialogs::takeAnswer(DialogAnswer& out) {
    if (answers_.empty()) return false;
    out = std::move(answers_.front());
    answers_.pop_front();
    return true;
}

HeadlessPlatform::HeadlessPlatform() : dialogs_(*this) {
    menuBar_.setDefaultHandler([this](MenuItem& item) { menuDefault(item); });
}

// What the toolkit does with a choice the game did not handle: Quit quits,
// and the edit items act on the game field, which always has the focus.
void HeadlessPlatform::menuDefault(MenuItem& item) {
    const std::string& n = item.name();
    HeadlessTextField& f = window_.headlessField();
    if (n == "FileQuit") quit(0);
    else if (n == "EditCut") f.cut(clipboard_);
    else if (n == "EditCopy") f.copy(clipboard_);
    else if (n == "EditPaste") f.paste(clipboard_);
    else if (n == "EditClear") {
        if (!f.readOnly()) f.deleteSelection();
    } else if (n == "EditSelectAll") f.setSelection(0, int(f.text().size()));
}

void HeadlessPlatform::speak(const std::string& text) { record("speak", {{"text", text}}); }
void HeadlessPlatform::openURL(const std::string& url) { record("url", {{"url", url}}); }
void HeadlessPlatform::launch(const std::string& path) { record("launch", {{"path", path}}); }
HeadlessPlatform::~HeadlessPlatform() = default;

std::unique_ptr<Timer> HeadlessPlatform::createTimer() { return std::make_unique<HeadlessTimer>(*this); }

void HeadlessPlatform::drainPosted() {
    while (!posted_.empty() && !quitRequested_) {
        auto fn = std::move(posted_.front());
        posted_.pop_front();
        fn();
    }
}

void HeadlessPlatform::fireDue(int64_t untilUs) {
    // Fire timers in due order; a timer re-armed while firing waits its period.
    for (int guard = 0; guard < 1000000 && !quitRequested_; ++guard) {
        HeadlessTimer* next = nullptr;
        for (auto* t : timers_)
            if (t->active() && t->dueUs_ <= untilUs && (!next || t->dueUs_ < next->dueUs_)) next = t;
        if (!next) break;
        nowUs_ = std::max(nowUs_, next->dueUs_);
        next->fire();
        drainPosted();
    }
    nowUs_ = std::max(nowUs_, untilUs);
}

void HeadlessPlatform::advanceMicroseconds(int64_t us) { fireDue(nowUs_ + std::max<int64_t>(us, 0)); }
// Rounded up, so that n ticks later the tick counter has moved by exactly n.
void HeadlessPlatform::advanceTicks(int64_t n) {
    n = std::clamp<int64_t>(n, 0, kMaxTicks);
    advanceMicroseconds((n * 1000000 + 59) / 60);
}

void HeadlessPlatform::waitUntil(int64_t targetTicks) {
    // Jump the clock; waits deliver no game events.
    // Far targets are held to about 4,800 years of virtual time, so that the
    // conversion to microseconds cannot overflow.
    targetTicks = std::min<int64_t>(targetTicks, kMaxTicks);
    int64_t us = (targetTicks * 1000000 + 59) / 60;
    nowUs_ = std::max(nowUs_, us);
}

void HeadlessPlatform::quit(int status) {
    if (!quitRequested_) exitStatus_ = status;
    else exitStatus_ = std::max(exitStatus_, status);
    quitRequested_ = true;
}

int HeadlessPlatform::run() {
    bool exhausted = false;
    while (!quitRequested_) {
        drainPosted();
        if (quitRequested_) break;
        // Every step of the loop takes one tick: timers due by then fire first.
        advanceTicks(1);
        if (quitRequested_) break;
        if (sockets_.active()) {
            pollSockets(0);  // socket events come between event lines
            drainPosted();
            if (quitRequested_) break;
        }
        if (!exhausted && eventSource_ && eventSource_()) continue;
        if (!exhausted) {
            exhausted = true;
            if (onExhausted_) onExhausted_();
            continue;
        }
        break;  // nothing more can happen
    }
    return exitStatus_;
}

void HeadlessPlatform::beep() { record("beep"); }

std::vector<std::string> HeadlessPlatform::fontNames() const {
    return {"Charcoal", "Chicago", "Courier", "Geneva", "Helvetica", "Monaco", "New York", "Palatino",
            "Symbol", "Times"};
}

}  // namespace kl
