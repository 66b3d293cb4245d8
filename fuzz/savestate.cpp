// The save state loader: any JSON put back into a running game of six cards
// and three library sprites. The game's fingerprint and the format are set on
// every object so that the mutations reach the state itself; the loader must
// refuse what does not fit, and a state it takes must leave a game that runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "automation/SaveState.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    kl::Json j = kl::Json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    kl::HeadlessPlatform platform;
    kl::Game game(platform);
    game.settings.numcards = 6;
    game.window = std::make_unique<kl::GameWindow>(game);
    kl::GameWindow& w = *game.window;
    for (int i = 1; i <= 6; ++i) {
        auto c = std::make_shared<kl::KLCard>();
        for (int b = 1; b <= 8; ++b) c->Buttons[size_t(b)] = std::make_shared<kl::KLButton>();
        c->NumButtons = i % 3;
        w.Cards.push_back(c);
    }
    for (const char* name : {"A", "B", "C"}) {
        auto s = std::make_shared<kl::KLSprite>();
        s->Name = name;
        s->MyPicture = std::make_shared<kl::Picture>(4, 4);
        w.sprites.Sprites.push_back(s);
    }
    w.Open();
    game.Running = true;
    w.ChangeCard(1);
    if (j.is_object()) {
        j["format"] = "kestrelite-save-state";
        j["version"] = kl::kSaveStateVersion;
        j["game"] = {{"fingerprint", kl::GameFingerprint(game)}};
    }
    std::string notice;
    if (kl::RestoreSaveState(game, j, notice).empty()) {
        // What was put back is a game that saves and runs on.
        (void)kl::CaptureSaveState(game);
        w.ExecuteScript("PRINT \"on\"\rGOTOCARD 2", "Fuzz");
    }
    game.window.reset();
    return 0;
}
