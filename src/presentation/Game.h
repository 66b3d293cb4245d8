// The game context: the game-wide variables of the player (its settings and
// collections, the run flag) shared by the application and the game window.
// There are no mutable globals: a test can make as many games as it likes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/datafile/Settings.h"
#include "presentation/SocketObserver.h"

namespace kl {

class Platform;
class GameWindow;
struct KLMethod;
struct KLGameMenuItem;
namespace script {
class Tracer;
}

// Global script slots.
enum GlobalSlot {
    kGlobalOpenGame = 0, kGlobalCloseGame = 1, kGlobalKeyDown = 2, kGlobalMouseMove = 3,
    kGlobalMouseEnter = 4, kGlobalMouseExit = 5, kGlobalMouseDown = 6, kGlobalMouseUp = 7,
    kGlobalMoved = 8, kGlobalSocketConnected = 11, kGlobalSocketCmd = 12,
    kGlobalSocketError = 13, kGlobalNewGame = 14, kGlobalOpenGameMenu = 15, kGlobalSaveGame = 16,
    kGlobalHelpAndInput = 18, kGlobalMouseDrag = 19,
};


// Things a user notices that the core itself decides (the platform reports
// the rest). The headless platform writes them into its transcript.
// Where a faulty statement truly is: the innermost run's location and the
// line's number in its script (no script when no run goes on). The error
// report's location is the run begun last, which a call does not give back.
struct ErrorPlace {
    std::string script;
    size_t line = 0;
};

class GameObserver : public SocketObserver {
public:
    virtual ~GameObserver() = default;
    virtual void scriptError(const std::string& location, const std::string& statement, const std::string& message,
                             const ErrorPlace& where) {}
    virtual void cardChanged(int card) {}
    // PRINT added this text to the game field.
    virtual void printed(const std::string& text) {}
    // A sound whose separate file is not beside the game was asked to play.
    virtual void soundFileMissing(const std::string& sound, const std::string& file) {}
};

struct Game {
    explicit Game(Platform& p);
    ~Game();

    Platform& platform;
    Settings settings;
    bool Running = false;  // Tools.Running
    std::vector<std::string> GlobalScripts = std::vector<std::string>(20);
    std::vector<std::shared_ptr<KLMethod>> Methods = std::vector<std::shared_ptr<KLMethod>>(1);
    std::vector<std::shared_ptr<KLGameMenuItem>> GameMenuItems;
    std::string dataFolder;  // the folder that holds kestrelite.dat
    std::shared_ptr<const std::string_view> dataBytes;  // the data file's bytes as loaded (save states name them)
    std::unique_ptr<GameWindow> window;
    GameObserver* observer = nullptr;
    script::Tracer* tracer = nullptr;  // given to the window's engine: the line trace (--trace)
    int exitStatus = 0;  // 1 after a script error or fatal alert
    bool allowAnyFile = false;  // --allow-any-file: scripts may reach every file
    bool allowLaunch = false;   // --allow-launch: GOTOURL and LAUNCH open anything without asking
    bool showAreas = false;     // --show-areas: the window outlines the click areas and buttons
    bool allowNetwork = false;  // --allow-network: SOCKETLISTEN$ answers other computers without asking
    // What the player keeps of this game from run to run (the window
    // player's settings for the game; nothing headless): the player's
    // answers to the game's questions, by name.
    struct Memory {
        std::function<std::optional<std::string>(const std::string& key)> recall;
        std::function<void(const std::string& key, const std::string& value)> keep;
    } memory;

    void reportError(const std::string& location, const std::string& statement, const std::string& message);

    // The script of a global slot; a slot the file does not hold is empty.
    const std::string& GlobalScript(int slot) const;
};

}  // namespace kl
