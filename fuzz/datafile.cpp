// The data file as the player loads it: split into views of its records,
// then the game model built on the headless platform and every card's
// picture decoded as a card change would. A damaged file is a DataError (or,
// for a card of more than 8 buttons, out_of_range), nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/App.h"
#include "formats/datafile/DataFile.h"
#include "formats/datafile/Records.h"
#include "formats/io/ByteReader.h"
#include "backends/headless/HeadlessPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    kl::DataFileView f;
    try {
        f = kl::ParseDataFileView(*bytes);
    } catch (const kl::DataError&) {
        return 0;
    }
    kl::HeadlessPlatform platform;
    kl::Game game(platform);
    game.dataFolder = "/nonexistent-kl-fuzz";
    try {
        kl::App::LoadModel(game, f, bytes);
        for (const auto& card : game.window->Cards)
            if (card) (void)card->ShownPicture();
    } catch (const kl::DataError&) {
    } catch (const std::out_of_range&) {
    }
    game.window.reset();
    return 0;
}
