// The desktop platform on Qt 6 Widgets. Only this folder includes Qt.
#pragma once

#include <memory>

#include "automation/Transcript.h"
#include "graphics/Picture.h"
#include "platform/Platform.h"
#include "backends/std/StdFileSystem.h"

namespace kl {

class QtWindow;
class QtDialogs;
class Speaker;

class QtPlatform : public Platform {
public:
    // Makes the QApplication when none exists yet.
    QtPlatform(int& argc, char** argv);
    ~QtPlatform() override;

    int run() override;
    void post(std::function<void()> fn) override;
    void quit(int status) override;
    void backgroundTask() override;
    void waitUntil(int64_t targetTicks) override;
    void waitUntil(int64_t targetTicks, const std::function<bool()>& stop) override;
    int64_t ticks() const override;
    int64_t microseconds() const override;
    std::unique_ptr<Timer> createTimer() override;
    Rect mainScreen() const override;
    int screenDepth() const override;
    Window& gameWindow() override;
    Dialogs& dialogs() override;
    FileSystem& files() override { return files_; }
    void beep() override;
    // Alerts and the About box are titled with it.
    void setApplicationName(const std::string& name) override;
    std::vector<std::string> fontNames() const override;
    std::string dateTimeText(DateTimeForm form) const override;
    bool hasMovieSupport() const override;
    std::unique_ptr<SoundPlayer> createSound(const std::string& name, const PcmSound& pcm) override;
    std::unique_ptr<SoundPlayer> createMovieAudio(const PcmSound& pcm) override;
    std::unique_ptr<Socket> createSocket() override;
    std::unique_ptr<MoviePlayer> createMoviePlayer() override;
    MenuBar& menuBar() override;
    AboutBox& aboutBox() override;
    DesktopShield& desktopShield() override;
    TextWindow& textWindow() override;
    class QtTextWindow& qtTextWindow();
    void speak(const std::string& text) override;
    // The speech engine, made on first use (nullptr when there is none);
    // setSpeaker puts another in its place (tests).
    Speaker* speaker();
    void setSpeaker(std::unique_ptr<Speaker> s);
    void openURL(const std::string& url) override;
    void launch(const std::string& path) override;
    bool modifierDown(Modifier m) const override;
    bool mouseButtonDown() const override;
    int screenCount() const override;
    int screenDepthOf(int n) const override;
    uint64_t randomSeed() const override;

    QtWindow& qtWindow();
    // fn runs once, right after the game window's first paint.
    void setOnFirstPaint(std::function<void()> fn);
    // The process ends once the window's first frame is on the screen (the
    // benchmarks time the start to it).
    void exitAfterFirstPaint();
    // The game window shown again and brought to the front (a second start
    // of the same game asked for it).
    void raiseWindow();
    QtDialogs& qtDialogs();
    class QtMenuView& menuView();
    class QtAboutBox& qtAboutBox();
    // True while a script yields to the event loop (its line's background
    // task, a WAIT, a modal dialog): timer ticks and posted tasks wait meanwhile.
    bool insideScript() const override;
    // The debugger holds the game before a script line: until releaseGame,
    // the game's window and its menus take no input, timer ticks, socket
    // events and posted tasks wait as in a script's yield, and the game's
    // clock (ticks, microseconds) stands still.
    void holdGame();
    void releaseGame();
    // The game window as it is on the screen, menu bar included.
    Picture grabWindow();
    // True once quit() has been called.
    bool quitRequested() const;
    // The player asks the game to end (Ctrl+Q in a dialog; closing the
    // window comes the same way): the menu's Quit runs, the dialog it was
    // asked in closes, and the game has one second to end on its own
    // (its close scripts run meanwhile). Asked again within it, or when
    // the second has passed, the game ends at once (endNow).
    void userQuit();
    void endNow();
    // The transcript of what a user noticed (alerts, dialogs, sounds, speech,
    // addresses, launches, beeps, the text window), in real ticks; none when null.
    void setTranscript(Transcript* t);
    Transcript* transcript() const;
    void record(const std::string& type, const Json& fields = Json::object());

private:
    // The first ask to end starts the second's count and gives true; a
    // later one ends the game at once.
    bool startEnding();
    struct Impl;
    std::unique_ptr<Impl> d;
    StdFileSystem files_;
};

}  // namespace kl
