// The data file's reader and the loader behind it: a damaged file is a
// DataError (or, for a card of more than 8 buttons, out_of_range), nothing
// else. A file that splits into its records is loaded into a game model on
// the headless platform, pictures and records decoded as at start-up.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/App.h"
#include "formats/datafile/DataFile.h"
#include "formats/io/ByteReader.h"
#include "platform/headless/HeadlessPlatform.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kl::DataFile f;
    try {
        f = kl::ParseDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const kl::DataError&) {
        return 0;
    }
    kl::HeadlessPlatform platform;
    kl::Game game(platform);
    game.dataFolder = "/nonexistent-kl-fuzz";
    try {
        kl::App::LoadModel(game, f);
    } catch (const kl::DataError&) {
    } catch (const std::out_of_range&) {
    }
    game.window.reset();
    return 0;
}
