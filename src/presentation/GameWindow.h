// The one game window: owner of the game model for the whole run, holder
// of the script engine's shared fields, receiver of every user event.
// Its routines live in the folder of the subsystem that owns them:
// presentation/ (opening, card change, drawing), script/ (the engine),
// events/ (window, control, timer and menu events), media/, net/.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Game.h"
#include "formats/datafile/Records.h"
#include "platform/Platform.h"
#include "script/Variant.h"

namespace kl {

struct KLSprite;
struct KLSound;
struct VariableStores;
struct ScriptCaches;

class GameWindow : public WindowEvents {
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
    std::vector<std::shared_ptr<KLSound>> Sounds = std::vector<std::shared_ptr<KLSound>>(1);
    std::vector<std::shared_ptr<KLSprite>> Sprites = std::vector<std::shared_ptr<KLSprite>>(1);
    std::vector<std::shared_ptr<KLSprite>> GameSprites = std::vector<std::shared_ptr<KLSprite>>(1);
    PicturePtr BlankPicture;
    std::string ScriptLocation;
    std::string TimerScript;
    bool MayDrawpicture = false;
    int PictureWidth = 267;
    std::string RootFolder;
    std::string DeathLoc;
    int PictureHeight = 291;
    std::string ScriptLine;
    int EditFix = 0;
    bool StopFOR = false;
    std::shared_ptr<KLClickArea> CurrentCA;
    std::shared_ptr<KLSound> LastSound;
    int LastGoodEditableSelStart = 0;
    std::string FieldGoodText;
    std::string FieldGoodStyl;
    int HighestSprite = 0;
    bool mayDoMoved = false;
    int screenchanges = 0;
    bool drawsmart = false;
    std::array<int, 4> smartbounds{0, 0, 0, 0};
    std::unique_ptr<VariableStores> vars;  // numvars, strvars, numarrays

    // Timers of the window.
    std::unique_ptr<Timer> MasterTimer;
    std::unique_ptr<Timer> ScriptTimer;
    std::unique_ptr<Timer> dietimer;

    // ---- presentation/ ----
    void Open();
    std::shared_ptr<KLCard> CurrentCard() const;
    void ChangeCard(int n);
    void MakeNewScrap();
    void FixButtons(int count);
    void DrawBoxes();
    void DrawPicture();
    void Paint();
    int SpriteCount() const { return int(Sprites.size()) - 1; }
    std::shared_ptr<KLSprite> GetSprite(const std::string& name) const;

    // ---- script/ ----
    Variant ExecuteScript(const std::string& script, const std::string& location);
    std::string ProcessString(const std::string& expression);
    double Math(const std::string& expression);
    double GetVariable(const std::string& operand);
    void SetVariable(const std::string& name, double value);
    void SetStringVariable(const std::string& name, const std::string& value);
    // Engine state: parsed scripts and expressions (made on first use), the
    // nesting of runs and evaluations, the random numbers of RANDOM.
    std::shared_ptr<ScriptCaches> caches;
    ScriptCaches& Caches();
    Variant RunLines(std::shared_ptr<struct ScriptPlan> plan, const std::string& location);  // ExecuteScript's loop
    int runDepth = 0;
    std::mt19937_64 Random{platform.randomSeed()};

    // ---- script/: numeric functions of other subsystems ----
    // GetVariable recognises these rows in their place of its order and hands
    // over the operand as written and its inner text (the argument list). The
    // owning subsystems define them; until then script/PendingFunctions.cpp
    // reports "Unknown integer function.".
    double SoundPlayingFunction(const std::string& op, const std::string& inner);  // SOUNDPLAYING
    double PromptFunction(const std::string& op, const std::string& inner);        // PROMPT
    // SPRITEVALID ... SPRITETOUCHINGXY; name is the function's name as listed.
    double SpriteFunction(const std::string& name, const std::string& op, const std::string& inner);
    // FILEEXISTS, FILEDATALENGTH
    double FileFunction(const std::string& name, const std::string& op, const std::string& inner);

    // ---- commands/ ----
    std::string GetStringVariable(const std::string& operand);

    // ---- string functions answered by other subsystems ----
    // GetStringVariable recognises these in its order and calls them with the
    // trimmed operand and its argument text (the text after the call's "("
    // without the closing ")"). commands/PendingStringFunctions.cpp answers
    // them as unknown functions until the owning subsystem defines them (and
    // deletes the stand-in).
    std::string SocketListenFunction(const std::string& operand, const std::string& args);       // SOCKETLISTEN$
    std::string PromptStringFunction(const std::string& operand, const std::string& args);       // PROMPT$
    std::string FileReadLineFunction(const std::string& operand, const std::string& args);       // FILEREADLINE$
    std::string OpenFileFunction(const std::string& operand, const std::string& args);           // OPENFILE$
    std::string SaveFileFunction(const std::string& operand, const std::string& args);           // SAVEFILE$
    std::string FileTypeFunction(const std::string& operand, const std::string& args);           // FILETYPE$
    std::string FileCreatorFunction(const std::string& operand, const std::string& args);        // FILECREATOR$
    std::string SystemFolderFunction(const std::string& operand, const std::string& args);       // SYSTEMFOLDER$
    std::string PreferencesFolderFunction(const std::string& operand, const std::string& args);  // PREFERENCESFOLDER$
    std::string FileReadFunction(const std::string& operand, const std::string& args);           // FILEREAD$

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
    bool restoringField = false;  // the input guard is putting the field back
    bool Waiting = false;         // a WAIT holds the game: menus take only Quit
    bool QuitAfterWait = false;   // Quit was chosen during a WAIT

    // ---- media/ ----
    int SoundCount() const { return int(Sounds.size()) - 1; }
    std::shared_ptr<KLSound> GetSound(const std::string& name) const;
    void PlaySound(const std::string& name, bool wait);
    void LoopSound(const std::shared_ptr<KLSound>& s);
    void StopSound(const std::shared_ptr<KLSound>& s);            // none: every sound
    bool IsSoundPlaying(const std::shared_ptr<KLSound>& s) const;  // none: any sound
    void PollMovies();
    void StopMovie();  // stops the movie control and removes its movie

    // Window size offsets of the game's WindowSize.
    int wo() const;
    int ho() const;
};

}  // namespace kl
