// The headless platform: no window system, deterministic virtual time,
// scripted answers to dialogs, and a transcript of what a user would notice.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/InputInjector.h"
#include "automation/Transcript.h"
#include "base/Menus.h"
#include "platform/Platform.h"
#include "backends/headless/HeadlessShell.h"
#include "backends/headless/HeadlessSocket.h"
#include "backends/headless/HeadlessTextWindow.h"
#include "backends/headless/HeadlessWindow.h"
#include "backends/std/StdFileSystem.h"

namespace kl {

class HeadlessPlatform;

class HeadlessDialogs : public Dialogs {
public:
    explicit HeadlessDialogs(HeadlessPlatform& p) : p_(p) {}
    std::string messageBox(const MessageBoxRequest& req) override;
    // Takes the next queued answer: a path (absolute, or relative to the
    // dialog's folder; a file to open must exist), cancel or quit; with none
    // (or ok) the default button: Save with the proposed name, Open cancelled.
    std::string fileDialog(const FileDialogRequest& req) override;
    // The next queued answer: a text is pasted over the default text through
    // the field's filters and limit; cancel or quit cancels; ok or none
    // answers the default text.
    std::optional<std::string> prompt(const PromptRequest& req) override;
    void queue(DialogAnswer a) { answers_.push_back(std::move(a)); }
    // The next queued answer, if any.
    bool takeAnswer(DialogAnswer& out);

private:
    HeadlessPlatform& p_;
    std::deque<DialogAnswer> answers_;
};

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    int run() override;
    void post(std::function<void()> fn) override { posted_.push_back(std::move(fn)); }
    void quit(int status) override;
    void backgroundTask() override {}
    using Platform::waitUntil;
    void waitUntil(int64_t targetTicks) override;
    int64_t ticks() const override { return nowUs_ * 60 / 1000000; }
    int64_t microseconds() const override { return nowUs_; }
    std::unique_ptr<Timer> createTimer() override;
    Rect mainScreen() const override { return screen_; }
    int screenDepth() const override { return 32; }
    Window& gameWindow() override { return window_; }
    Dialogs& dialogs() override { return dialogs_; }
    FileSystem& files() override { return files_; }
    void beep() override;
    std::vector<std::string> fontNames() const override;
    // Virtual dates: the clock starts at Monday, January 1, 2001, 9:00:00 AM
    // and moves with virtual time; the forms are those of US English.
    std::string dateTimeText(DateTimeForm form) const override;
    bool hasMovieSupport() const override { return movieSupport_; }
    // Sounds play in virtual time for their length (HeadlessSound.cpp).
    std::unique_ptr<SoundPlayer> createSound(const std::string& name, const PcmSound& pcm) override;
    std::unique_ptr<SoundPlayer> createMovieAudio(const PcmSound& pcm) override;
    // Real TCP sockets, served only by pollSockets (HeadlessSocket.h).
    std::unique_ptr<Socket> createSocket() override { return sockets_.create(); }
    // The core's movie control, its clock virtual time (HeadlessMovie.cpp).
    std::unique_ptr<MoviePlayer> createMoviePlayer() override;
    // Movies play in virtual time; servicing them only counts.
    void serviceMovies() override { ++moviesServiced_; }
    int moviesServiced() const { return moviesServiced_; }
    MenuBar& menuBar() override { return menuBar_; }
    AboutBox& aboutBox() override { return about_; }
    DesktopShield& desktopShield() override { return shield_; }
    TextWindow& textWindow() override { return textWindow_; }
    void speak(const std::string& text) override;
    void openURL(const std::string& url) override;
    void launch(const std::string& path) override;
    bool modifierDown(Modifier m) const override { return modifiers_[size_t(m)]; }
    bool mouseButtonDown() const override { return mouseButtonDown_; }

    // --- headless controls ---
    HeadlessWindow& window() { return window_; }
    HeadlessDialogs& headlessDialogs() { return dialogs_; }
    Transcript& transcript() { return transcript_; }
    void record(const std::string& type, const Json& fields = Json::object()) {
        transcript_.record(ticks(), type, fields);
    }
    void setMainScreen(Rect r) { screen_ = r; }
    void setMovieSupport(bool b) { movieSupport_ = b; }
    // The keyboard's modifier keys and the mouse button as scripts read them.
    void setModifierDown(Modifier m, bool down) { modifiers_[size_t(m)] = down; }
    void setMouseButtonDown(bool down) { mouseButtonDown_ = down; }
    // Runs posted tasks until none is left.
    void drainPosted();
    // Lets virtual time pass, firing due timers in order.
    void advanceTicks(int64_t n);
    void advanceMicroseconds(int64_t us);
    // The event source: called by run() whenever the loop is idle; returns
    // false when there are no more events.
    void setEventSource(std::function<bool()> src) { eventSource_ = std::move(src); }
    // Called once when the event source runs dry (the player quits as by the
    // Quit menu).
    void setOnEventsExhausted(std::function<void()> fn) { onExhausted_ = std::move(fn); }
    // Socket events. run() looks once between event lines (pollSockets(0)).
    // A `wait TICKS` line lets the same amount of real time pass while
    // sockets are active, so that a peer process can answer:
    //     for (int i = 0; i < ticks && !quitRequested(); ++i) {
    //         if (socketsActive()) pollSockets(17);  // up to one tick of real time
    //         advanceTicks(1);                       // then the virtual tick: timers
    //     }
    // pollSockets waits up to maxMillis for the first event, delivers all
    // that are ready and returns how many; with no active socket it returns
    // at once, so such a wait costs no real time.
    int pollSockets(int maxMillis) { return sockets_.poll(maxMillis); }
    bool socketsActive() const { return sockets_.active(); }
    HeadlessAboutBox& headlessAboutBox() { return about_; }
    HeadlessDesktopShield& headlessShield() { return shield_; }
    HeadlessTextWindow& headlessTextWindow() { return textWindow_; }
    std::string& clipboard() { return clipboard_; }
    bool quitRequested() const { return quitRequested_; }
    int exitStatus() const { return exitStatus_; }

private:
    friend class HeadlessTimer;
    void fireDue(int64_t untilUs);

    void menuDefault(MenuItem& item);

    int64_t nowUs_ = 0;
    Rect screen_{0, 0, 1440, 900};
    bool movieSupport_ = true;
    std::array<bool, 4> modifiers_{};
    bool mouseButtonDown_ = false;
    HeadlessWindow window_;
    HeadlessDialogs dialogs_;
    StdFileSystem files_;
    Transcript transcript_;
    MenuBar menuBar_;
    HeadlessAboutBox about_;
    HeadlessDesktopShield shield_;
    HeadlessSocketHub sockets_;
    HeadlessTextWindow textWindow_{*this};
    std::string clipboard_;
    std::deque<std::function<void()>> posted_;
    std::vector<class HeadlessTimer*> timers_;
    std::function<bool()> eventSource_;
    std::function<void()> onExhausted_;
    bool quitRequested_ = false;
    int exitStatus_ = 0;
    uint64_t fireSeq_ = 0;
    int moviesServiced_ = 0;
};

}  // namespace kl
