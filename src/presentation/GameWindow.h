// The one game window: owner of the game model for the whole run, holder
// of the script engine's shared fields, receiver of every user event.
// Its routines live in the folder of the subsystem that owns them:
// presentation/ (opening, card change, drawing), script/ (the engine),
// events/ (window, control, timer and menu events), media/, net/. A
// subsystem's state is a type of its own that the window holds (FieldGuard,
// WindowTimers, SoundSlots, SpriteSlots, MovieSlot, DrawingState, EventState,
// SocketSlots; FileSlots in files/), declared in the model's folder, its code in the
// subsystem's.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "files/FileSlots.h"
#include "formats/datafile/Records.h"
#include "platform/Platform.h"
#include "presentation/DrawingState.h"
#include "presentation/EventState.h"
#include "presentation/FieldGuard.h"
#include "presentation/Game.h"
#include "presentation/MovieSlot.h"
#include "presentation/SoundSlots.h"
#include "presentation/SpriteSlots.h"
#include "presentation/WindowTimers.h"
#include "script/Engine.h"
#include "script/Variant.h"

namespace kl {

struct KLSprite;
struct KLSound;
struct GameFile;
class EZprotocol;

// The sockets of the scripts, positions 1 to 10 (0 is never used); an empty
// position has no socket. Made and dropped in net/ (SocketEvents.cpp), where
// a socket's type is known, so the window needs no more of net/ than its name.
struct SocketSlots : std::array<std::unique_ptr<EZprotocol>, 11> {
    SocketSlots();
    ~SocketSlots();
    // Bytes waiting to go out and held of frames being received.
    size_t HeldBytes() const;
    // Whether a listening socket answers other computers or this one only:
    // --allow-network, or else the player's answer to the game's first
    // listen, which holds for the rest of the run.
    bool allowNetwork = false;
    std::optional<bool> othersMayConnect;
};

class GameWindow : public WindowEvents, public script::Host {
public:
    explicit GameWindow(Game& game);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    Game& game;
    Platform& platform;
    Window& win;  // the platform's window and its controls

    // ---- fields, in declaration order ----
    int card = 0;
    std::vector<std::shared_ptr<KLCard>> Cards = std::vector<std::shared_ptr<KLCard>>(1);
    SoundSlots sounds;  // the game's sounds and the last one played (media/)
    SpriteSlots sprites;  // the sprite library and the 100 slots (commands/SpriteCommands.cpp)
    DrawingState drawing;  // the picture area, the frames drawn, the redraw requests (presentation/Drawing.cpp)
    int PictureWidth = 267;
    std::string RootFolder;
    int PictureHeight = 291;
    EventState events;  // the click area pressed, the Moved event, a WAIT (events/)
    FieldGuard fieldGuard;  // the field's guard while input is open (events/GameField.cpp)
    // The script engine: the variable stores, the parsed scripts, the
    // location and line being run.
    script::Engine engine;

    // The window's timers and the timer script (events/Timers.cpp).
    WindowTimers timers;
    // The movie player control and what the surface shows of it (media/).
    MovieSlot movie;

    // ---- presentation/ ----
    void Open();
    std::shared_ptr<KLCard> CurrentCard() const;
    // The card's picture, decoded on its first showing and kept in CardPictures.
    PicturePtr ShownPicture(const std::shared_ptr<KLCard>& c);
    void ChangeCard(int n);
    // Card n laid out and its frames drawn as a card change does, but with
    // no scripts, no sound and the field and buttons left as they are: a
    // save state being put back (the picture is drawn by the caller).
    void ShowCardAsIs(int n);
    // The layout part of a card change; false when the picture area could
    // not be made (the alert has been shown).
    bool LayOutCard(const KLCard& c);
    void MakeNewScrap();
    void FixButtons(int count);
    void DrawBoxes();
    void DrawPicture();
    void Paint();
    // --show-areas: the click areas and buttons outlined with their numbers
    // on the surface (presentation/AreaOutlines.cpp), after each redraw.
    void DrawAreaOutlines();

    // ---- script/: the engine's routines, as the game window offers them ----
    Variant ExecuteScript(const std::string& script, const std::string& location) {
        return engine.ExecuteScript(script, location);
    }
    std::string ProcessString(const std::string& expression) { return engine.ProcessString(expression); }
    double Math(const std::string& expression) { return engine.Math(expression); }
    double GetVariable(const std::string& operand) { return engine.GetVariable(operand); }
    std::string GetStringVariable(const std::string& operand) { return engine.GetStringVariable(operand); }
    void SetVariable(const std::string& name, double value) { engine.SetVariable(name, value); }
    void SetStringVariable(const std::string& name, const std::string& value) {
        engine.SetStringVariable(name, value);
    }

    // ---- script::Host ----
    void ShowError(const std::string& location, const std::string& statement, const std::string& message) override;
    void PollMovies() override;
    void StartTimerBlock(const std::string& body, int ticks) override;
    int CurrentCardNumber() const override { return card; }
    bool SetGameValue(const std::string& base, const std::string& inner, double value) override;
    size_t HeldBytes() const override;

    // ---- events/ (WindowEvents) ----
    bool onMouseDown(int x, int y) override;
    void onMouseDrag(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseMove(int x, int y) override;
    void onMouseEnter() override;
    void onMouseExit() override;
    bool onKeyDown(const std::string& key) override;
    void onMoved() override;
    void onClose() override;
    void onEndNow() override;
    void onButtonAction(int index) override;
    bool onFieldKeyDown(const std::string& key) override;
    void onFieldTextChange() override;
    void onFieldSelChange() override;
    void onPaint() override;

    // ---- events/ ----
    // The event-script pair: the current card's script of cardSlot with
    // "Card N" + suffix, then, while the game runs, the global script.
    void RunEventScripts(int cardSlot, const std::string& suffix, int globalSlot, const std::string& globalLocation);
    std::string CardLocation(const std::string& suffix) const;  // "Card " + Str(card) + suffix
    void HandleCA(const std::shared_ptr<KLClickArea>& ca);
    void GameButton_Action(int index);  // control index 0..7
    void HandleDoMenu(int n);
    void GameField_Open();
    bool GameField_SelectAll();
    void GameField_TextChange();
    void GameField_SelChange();
    bool GameField_KeyDown(const std::string& key);
    void MasterTimer_Action();
    void ScriptTimer_Action();
    void dietimer_Action();
    void InstallTimerActions();
    // Menu visibility from the settings and the game's own items (the
    // window's opening step; safe to call again).
    void SetUpMenus();
    void EnableMenuItems();  // while the game window is frontmost

    // ---- commands/ ----
    // The file slots FILEOUT and FILEIN, where the game may reach files, their codes.
    FileSlots Files;
    // A script's path as a file (relative to RootFolder); nothing when the
    // text cannot be a path or names a place the game may not reach (or,
    // forWriting, may only read).
    std::optional<GameFile> SpecialGetFolderItem(const std::string& path, bool forWriting = false);

    // ---- media/ ----
    void PlaySound(const std::string& name, bool wait);
    void LoopSound(const std::shared_ptr<KLSound>& s);
    void StopSound(const std::shared_ptr<KLSound>& s);            // none: every sound
    bool IsSoundPlaying(const std::shared_ptr<KLSound>& s) const;  // none: any sound
    void StopMovie();  // stops the movie control and removes its movie
    void MakeMovieControl();  // TheMovie, as the window opens
    // The movie control in the window's surface (media/MovieDrawing.cpp):
    // DrawMovie draws it where it is (and shows again what it left);
    // ServiceMovie redraws it when its frame or its bar changed.
    void DrawMovie();
    void ServiceMovie();
    // The same, once the frame of this moment is decoded (a screenshot, a
    // state record): waits a little for a movie decoded on a thread.
    void ShowSettledMovie();
    // A press on the controller bar (claimed), a drag of its slider.
    bool MovieControllerPress(int x, int y);
    void MovieControllerDrag(int x);
    void StartMovieTimer();
    void StopMovieTimer();

    // ---- net/ ----
    SocketSlots GameSockets;
    // A new socket at position n, replacing (and so dropping) any there.
    void CreateSocket(int n);
    // The three socket events of socket n: the card's and the game's
    // socket scripts (the game's runs whatever the run flag says).
    void Socket_Connected(int n);
    void Socket_CommandReceived(int n, const std::string& id, const std::string& data);
    void Socket_Error(int n, int code);

    // Window size offsets of the game's WindowSize.
    int wo() const;
    int ho() const;
};

}  // namespace kl
