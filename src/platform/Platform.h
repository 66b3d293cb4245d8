// The one system interface of the player. The core reaches windows, timers,
// the clock, dialogs, files, sound, speech, the browser and the screen only
// through the services a Platform gives out. Two implementations exist:
// platform/qt (the desktop application) and platform/headless (tests and
// --headless: virtual time, scripted dialog answers, a transcript).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Types.h"
#include "platform/MoviePlayer.h"
#include "platform/Socket.h"
#include "platform/Window.h"

namespace kl {

class FileSystem;
class MenuBar;
class AboutBox;
class DesktopShield;
class TextWindow;
struct PcmSound;

// A sound of the game played in the background by the system: sampled sound
// (a classic sound resource, decoded) or a movie file's sound track.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays from the beginning, once or looping.
    virtual void play(bool looping) = 0;
    // Plays from `seconds` after the beginning (a movie's sound track that
    // goes on where its picture is).
    virtual void playFrom(double seconds, bool looping) {
        (void)seconds;
        play(looping);
    }
    // Stops and goes back to the beginning.
    virtual void stop() = 0;
    // True from play until stop or the end (never for a sound that cannot play).
    virtual bool isPlaying() const = 0;
    // Seconds from the beginning; duration() is the whole length (a movie's
    // first track), 0 when unknown.
    virtual double position() const = 0;
    virtual double duration() const = 0;
};

// A system timer: from start() until stop() it calls its callback every ms
// milliseconds, from the event loop. The rules of the game's timers (modes,
// ticks that never overlap, ticks that wait while a script runs) are the
// core's (presentation/GameTimer.h).
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(int ms) = 0;  // (re)starts the period from now
    virtual void stop() = 0;
    virtual void setCallback(std::function<void()> callback) = 0;
};

// The four system forms of the current date and time.
enum class DateTimeForm { LongDate, ShortDate, LongTime, ShortTime };

enum class AlertIcon { Note, Caution, Stop, Question };

struct MessageBoxRequest {
    AlertIcon icon = AlertIcon::Note;
    std::string message;       // main text
    std::string explanation;   // detail text, may be empty
    std::string action = "OK"; // default button
    std::string cancel;        // shown when not empty
    std::string alternate;     // shown when not empty
};

// The system's dialog for choosing a file to open or a name and place to save.
struct FileDialogRequest {
    enum Mode { Open, Save } mode = Open;
    std::string kinds;   // the file kinds as the game named them ("text", "special/any")
    std::string folder;  // where the dialog starts (absolute)
    std::string name;    // Save: the name proposed
    // Open: the files the dialog lists (folders are always listed); every
    // file when empty.
    std::function<bool(const std::string& path)> shows;
};

// The text-input prompt: a message above one input field, OK and Cancel.
struct PromptRequest {
    std::string title = "Question";
    std::string message;
    std::string defaultText;  // shown selected as a whole
    int limit = 0;            // most characters of the answer; 0 = no limit
    bool numbersOnly = false; // the field takes only a number
    Window* parent = nullptr; // modal over this window
};

// Where the prompt's controls stand, in window coordinates. The window can
// only be widened: the message and the field stretch with it, the buttons
// keep their distance to the right edge.
struct PromptLayout {
    int width = 428, height = 127;
    int maxWidth = 32000;
    Rect icon{28, 16, 64, 64};     // the system's note (information) icon
    Rect message{104, 16, 300, 32};
    Rect field{104, 55, 300, 23};  // 22 in the design, one more once open
    Rect ok{335, 87, 69, 20};      // the default button (Return)
    Rect cancel{254, 87, 69, 20};  // the cancel button (Escape)
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Modal: returns the caption of the button pressed.
    virtual std::string messageBox(const MessageBoxRequest& req) = 0;
    // Modal: the absolute path chosen, or the empty string when cancelled.
    virtual std::string fileDialog(const FileDialogRequest& req) = 0;
    // Modal: the text in the field when closed with OK, nothing after Cancel.
    virtual std::optional<std::string> prompt(const PromptRequest& req) = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    // --- the event loop ---
    // Runs the event loop until quit() has been requested and honoured.
    // Returns the exit status.
    virtual int run() = 0;
    // Runs fn once the event loop is running (the application's open event).
    virtual void post(std::function<void()> fn) = 0;
    // Ask the application to quit; takes effect when control is back in the loop.
    virtual void quit(int status = 0) = 0;
    // The cooperative yield made after every script line and in waits.
    virtual void backgroundTask() = 0;
    // True while the core waits inside the platform (a line's background
    // task, a wait, a modal dialog): timer ticks wait meanwhile.
    virtual bool insideScript() const { return false; }
    // Waits until the tick counter reaches target, keeping the window painted
    // and menus answering. Delivers no game events.
    virtual void waitUntil(int64_t targetTicks) = 0;
    // The same, asking stop() on every pass of the wait (it may serve sounds
    // and movies meanwhile); returns early once it answers true.
    virtual void waitUntil(int64_t targetTicks, const std::function<bool()>& stop) {
        if (!stop()) waitUntil(targetTicks);
    }

    // --- time ---
    virtual int64_t ticks() const = 0;  // sixtieths of a second since start
    virtual int64_t microseconds() const = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;

    // --- screen, window, dialogs ---
    virtual Rect mainScreen() const = 0;  // size of the main screen (left, top 0)
    virtual int screenDepth() const = 0;
    virtual Window& gameWindow() = 0;  // created on first use
    virtual Dialogs& dialogs() = 0;
    virtual FileSystem& files() = 0;

    // --- services ---
    virtual void beep() = 0;
    virtual std::vector<std::string> fontNames() const = 0;
    // The current date or time in the system's (locale's) form.
    virtual std::string dateTimeText(DateTimeForm form) const = 0;
    // True when movies and QuickTime sounds can be played.
    virtual bool hasMovieSupport() const = 0;
    virtual void setBusyCursorEnabled(bool) {}
    // The name the desktop shows for the player (the game's name): the title
    // of alerts and of windows that have none of their own.
    virtual void setApplicationName(const std::string&) {}
    // Sounds: name is the game's name for the sound (what the transcript
    // shows). The core decodes every sound, QuickTime sounds too.
    virtual std::unique_ptr<SoundPlayer> createSound(const std::string& name, const PcmSound& pcm) = 0;
    // The sound track of the movie control: the same output, not noted in
    // the transcript (the movie's own records tell what a viewer noticed).
    virtual std::unique_ptr<SoundPlayer> createMovieAudio(const PcmSound& pcm) = 0;
    // The movie player control of the game window (one for the window's
    // life; the core makes it with the window). The core decodes and draws
    // the movie (media/DecodedMovie.h); the platform may note what it does.
    virtual std::unique_ptr<MoviePlayer> createMoviePlayer() = 0;
    // Services the playing movies once (QuickTime's MoviesTask).
    virtual void serviceMovies() { backgroundTask(); }
    // A new TCP socket, not connected (platform/Socket.h).
    virtual std::unique_ptr<Socket> createSocket() = 0;

    // --- menus, shell windows, speech, the browser, the desktop's opener ---
    virtual MenuBar& menuBar() = 0;  // the one menu bar, shared by all windows
    virtual AboutBox& aboutBox() = 0;
    virtual DesktopShield& desktopShield() = 0;
    // The one separate text window (closed until first shown).
    virtual TextWindow& textWindow() = 0;
    // Speaks text with the system's speech synthesis, cutting off speech in
    // progress; does nothing where no speech engine is installed.
    virtual void speak(const std::string& text) = 0;
    // Hands a web address to the user's browser.
    virtual void openURL(const std::string& url) = 0;
    // Opens a document in its application, or starts an application.
    virtual void launch(const std::string& path) = 0;
    // --- input state and screens, read by script functions ---
    enum class Modifier { Option, Command, Control, Shift };
    // The keyboard's and mouse's current state (not an event's).
    virtual bool modifierDown(Modifier) const { return false; }
    virtual bool mouseButtonDown() const { return false; }
    virtual int screenCount() const { return 1; }
    // Colour depth of screen n (1 = the main screen).
    virtual int screenDepthOf(int n) const { return screenDepth(); }
    // Seed of the script's random numbers: fixed on the headless platform.
    virtual uint64_t randomSeed() const { return 0x9e3779b97f4a7c15ull; }
};

// The automatic busy cursor stays off while one of these lives (the window
// opening or changing card, a sound being prepared or waited for).
class BusyCursorOff {
public:
    explicit BusyCursorOff(Platform& p) : p_(p) { p_.setBusyCursorEnabled(false); }
    ~BusyCursorOff() { p_.setBusyCursorEnabled(true); }
    BusyCursorOff(const BusyCursorOff&) = delete;
    BusyCursorOff& operator=(const BusyCursorOff&) = delete;

private:
    Platform& p_;
};

}  // namespace kl
