// kestrelite-tool: the game source format to and from game data files.
//   kestrelite-tool pack SRC -o OUT.dat
//   kestrelite-tool unpack GAME -o SRC
//   kestrelite-tool info GAME
//   kestrelite-tool check GAME [--json]
//   kestrelite-tool test GAME DIR [--update]
//   kestrelite-tool picture FILE.pict -o OUT.png
//   kestrelite-tool picture GAME --card N | --sprite N -o OUT.png
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Paths.h"
#include "formats/datafile/DataFile.h"
#include "formats/pict/Pict.h"
#include "formats/png/Png.h"
#include "formats/io/ByteReader.h"
#include "formats/io/OpenBeneath.h"
#include "base/ArgumentParser.h"
#include "backends/std/StdFileSystem.h"
#include "tools/Info.h"
#include "formats/datafile/DataFileWriter.h"
#include "formats/gamesource/GameSource.h"
#include "formats/gamesource/SourceCheck.h"
#include "tools/check/CheckReport.h"
#include "app/GameCheck.h"
#include "tools/golden/GoldenTests.h"
#include "tools/NewGame.h"
#include "backends/headless/HeadlessPlatform.h"
#include "app/App.h"
#include "presentation/Game.h"
#include "presentation/GameWindow.h"
#include "presentation/Sprite.h"
#include "formats/wav/WavFile.h"
#include "media/MovieSound.h"
#include "media/Sound.h"

namespace fs = std::filesystem;

namespace {

// Goes to standard output when help is asked for, and to standard error below the message when the
// command line is wrong.
const char* const kUsage =
    "Usage:\n"
    "  kestrelite-tool pack SRC -o OUT.dat    pack a game source folder into a data file\n"
    "  kestrelite-tool unpack GAME -o SRC     write the source of a game (a kestrelite.dat,\n"
    "                                         a folder holding one, or a .app bundle)\n"
    "  kestrelite-tool info GAME              print a summary of a game\n"
    "  kestrelite-tool check GAME [--json]    read every script without running it and list what\n"
    "                                         the player would report or pass over (exit 1 if any)\n"
    "  kestrelite-tool sound GAME NAME -o OUT.wav\n"
    "  kestrelite-tool sound FILE -o OUT.wav  write the samples the player plays for the game's\n"
    "                                         sound NAME, or for a QuickTime movie's sound track\n"
    "  kestrelite-tool test GAME DIR [--update]\n"
    "                                         play each DIR/NAME.events headless and compare with\n"
    "                                         NAME.transcript (written when missing; --update rewrites)\n"
    "  kestrelite-tool picture FILE.pict -o OUT.png\n"
    "                                         draw a QuickDraw picture (a PICT file, or picture data\n"
    "                                         without the file's 512-byte header) as the player does\n"
    "  kestrelite-tool picture GAME --card N -o OUT.png\n"
    "  kestrelite-tool picture GAME --sprite N -o OUT.png\n"
    "                                         the picture of card N, or sprite N of the sprite library\n"
    "                                         (its mask as alpha), as the player draws it\n"
    "  kestrelite-tool new NAME               write a skeleton game source into the folder NAME:\n"
    "                                         one card, one method and one golden test\n"
    "GAME may also be a game source folder (holding game.json): it is packed in memory.\n"
    "The game source format is described in docs/game-format.md.\n";

// The 2 is handed on as the exit status, so callers can write "return Usage(...)".
int Usage(const std::string& error) {
    std::cerr << "kestrelite-tool: " << error << "\n" << kUsage;
    return 2;
}

// The data file of GAME, split into its records; prints the fault and gives nothing on failure.
std::optional<kl::DataFile> Load(const std::string& game, std::string& path) {
    if (kl::source::IsGameSource(game)) {
        // A source folder, packed in memory as the player plays it.
        try {
            // No such file is made here. The path is set so that callers can take its parent
            // folder in the same way for a source folder as for a real data file.
            path = kl::ChildPath(kl::source::BesideFolder(game), "kestrelite.dat");
            return kl::source::PackSource(game).file;
        } catch (const std::exception& e) {
            std::cerr << "kestrelite-tool: " << game << ": " << e.what() << "\n";
            return std::nullopt;
        }
    }
    kl::StdFileSystem files;
    // An empty path means that no data file was found.
    path = kl::FindDataFile(files, game);
    if (path.empty()) {
        std::cerr << "kestrelite-tool: can't find kestrelite.dat in " << game << "\n";
        return std::nullopt;
    }
    // The largest 64-bit number as the limit means the size of the file is in effect not limited.
    auto bytes = files.readFile(path, UINT64_MAX);
    if (!bytes) {
        std::cerr << "kestrelite-tool: can't open " << path << "\n";
        return std::nullopt;
    }
    try {
        return kl::ParseDataFile(*bytes);
    } catch (const kl::DataError& e) {
        std::cerr << "kestrelite-tool: " << e.message() << "\n";
        return std::nullopt;
    }
}

int Pack(const std::string& src, const std::string& out) {
    try {
        kl::source::PackedGame g = kl::source::PackSource(src);
        // Warnings do not stop the packing or change the exit status.
        for (const auto& n : kl::source::CheckSource(src))
            std::cerr << "kestrelite-tool: warning: game.json" << (n.path.empty() ? "" : ": " + n.path) << ": " << n.message << "\n";
        // The whole file is encoded in memory before anything is written, so a source that fails
        // to pack leaves an existing output untouched.
        std::string bytes = kl::EncodeDataFile(g.file);
        fs::path target(out);
        // For "build/game.dat" this makes "build"; a bare "game.dat" has no parent path, and there
        // is nothing to make.
        if (target.has_parent_path()) fs::create_directories(target.parent_path());
        // Written beside the target, then put in its place: a player that
        // has the old file open keeps it whole, and a failed write leaves
        // the old file as it was.
        fs::path temp = target;
        // Added to the whole name, so "game.dat" gives "game.dat.partial". Being in the same
        // folder as the target lets the rename below replace it in one step.
        temp += ".partial";
        {
            std::ofstream o(temp, std::ios::binary | std::ios::trunc);
            o.write(bytes.data(), std::streamsize(bytes.size()));
            // Closing writes out what is still buffered, so the check after it also sees a disk
            // that filled up at the end. It has to come before the rename.
            o.close();
            if (!o) {
                // With an error code the removal does not throw, so the message about the failed
                // write is the one that is reported.
                std::error_code ignored;
                fs::remove(temp, ignored);
                throw std::runtime_error("cannot write " + out);
            }
        }
        fs::rename(temp, target);
        // These files go into the folder of the target, after the data file is in place. With a
        // bare target name the parent path is empty and they land in the current folder.
        for (const auto& [bytes, name] : g.besideFiles)
            if (!kl::WriteFileNotThroughLink((target.parent_path() / name).string(), bytes))
                throw std::runtime_error("cannot write " + (target.parent_path() / name).string());
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kestrelite-tool: " << src << ": " << e.what() << "\n";
        return 1;
    }
}

int Unpack(const std::string& game, const std::string& out) {
    std::string path;
    auto f = Load(game, path);
    if (!f) return 1;
    try {
        // The folder of the data file is passed along because a game can keep sounds in separate
        // files beside it.
        kl::source::UnpackToSource(*f, kl::ParentFolder(path), out);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kestrelite-tool: " << e.what() << "\n";
        return 1;
    }
}

int Info(const std::string& game) {
    std::string path;
    auto f = Load(game, path);
    if (!f) return 1;
    // For a source folder the path from Load names a file that need not exist, so the folder is
    // printed as the user gave it.
    if (kl::source::IsGameSource(game)) std::cout << "Source: " << game << "\n";
    else std::cout << "File: " << path << "\n";
    kl::tool::PrintInfo(*f, std::cout, kl::ParentFolder(path));
    return 0;
}

// The exit status tells three cases apart: 0 for no findings, 1 for findings, 2 for a game that
// could not be read or loaded.
int Check(const std::string& game, bool json) {
    std::string path;
    auto f = Load(game, path);
    if (!f) return 2;
    // Declared before the game that is built on it, so it is destroyed after the game. Sound and
    // PictureOfGame keep the same order.
    kl::HeadlessPlatform platform;
    kl::Game g(platform);
    g.dataFolder = kl::ParentFolder(path);
    try {
        kl::App::LoadModel(g, *f);
    } catch (const kl::DataError& e) {
        std::cerr << "kestrelite-tool: " << e.message() << "\n";
        return 2;
    } catch (const std::out_of_range&) {  // the player refuses it too ("An unhandled exception occurred.")
        std::cerr << "kestrelite-tool: a card holds more than 8 buttons\n";
        return 2;
    }
    // Needs the model loaded above, since the check works on the game's window and what it holds.
    // No script is run.
    auto findings = kl::CheckGame(g);
    if (kl::source::IsGameSource(game)) {
        // What the packer passed over in silence comes first, with its place in game.json.
        std::vector<kl::script::Finding> notes;
        for (auto& n : kl::source::CheckSource(game)) notes.push_back({"game.json", 0, n.path, n.message});
        findings.insert(findings.begin(), notes.begin(), notes.end());
    }
    if (json) kl::tool::WriteFindingsJson(findings, std::cout);
    else kl::tool::WriteFindings(findings, std::cout);
    // The notes on game.json count as well: a source whose scripts give no findings still ends
    // with 1 when CheckSource has something to say.
    return findings.empty() ? 0 : 1;
}

// GAME's model loaded into g as the player loads it; false (and said) when
// the game cannot be read or loaded.
bool LoadGame(const std::string& game, kl::Game& g) {
    // The caller makes g and its platform and must keep both while it uses the model. On false the
    // message is already printed and g may be partly filled, so callers return at once.
    std::string path;
    auto f = Load(game, path);
    if (!f) return false;
    g.dataFolder = kl::ParentFolder(path);
    try {
        kl::App::LoadModel(g, *f);
    } catch (const std::exception&) {
        std::cerr << "kestrelite-tool: " << game << ": the game cannot be loaded\n";
        return false;
    }
    return true;
}

// Writes a made file (empty: the encoder failed).
int WriteOut(const std::string& bytes, const std::string& out) {
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the test so that an error in writing the last buffered bytes is seen too.
    o.close();
    // Empty bytes count as a failure even when the stream is fine, which lets callers pass an
    // encoder's result straight in without a check of their own.
    if (bytes.empty() || !o) {
        std::cerr << "kestrelite-tool: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

// The samples of a game's sound (or of a movie file's sound track), decoded
// by the player's own code, as a WAVE file.
int Sound(const std::string& game, const std::string& name, const std::string& out) {
    // Platform and sound are declared outside the branches because the decoding at the end uses
    // both, whichever way the sound was found.
    kl::HeadlessPlatform platform;
    kl::KLSound sound;
    if (name.empty()) {
        // A movie file on its own.
        sound.name = game;
        sound.isQuickTimeSound = true;
        // A relative name is resolved against the current folder. The data stays empty, so the
        // test for a missing file below applies to a movie too.
        sound.soundFolderItem = fs::absolute(game).string();
    } else {
        kl::Game g(platform);
        if (!LoadGame(game, g)) return 1;
        // A game without a window is treated like one that lacks the sound, and gets the same
        // message.
        auto s = g.window ? g.window->sounds.GetSound(name) : nullptr;
        if (!s) {
            std::cerr << "kestrelite-tool: the game has no sound named \"" << name << "\"\n";
            return 1;
        }
        // The fields are copied out because g, with the window that holds the sounds, ends with
        // this block, before the samples are decoded.
        sound.name = s->name;
        sound.data = s->data;
        sound.isQuickTimeSound = s->isQuickTimeSound;
        sound.soundFolderItem = s->soundFolderItem;
        sound.fileName = s->fileName;
    }
    // Only a QuickTime sound without data in memory depends on a file, so only then is the file
    // looked for. This gives a plain "no such file" before the decoder is tried.
    if (sound.isQuickTimeSound && sound.data.empty() && !platform.files().isRegularFile(sound.soundFolderItem)) {
        // When no full path is known, the message falls back to the bare file name.
        std::cerr << "kestrelite-tool: " << (sound.soundFolderItem.empty() ? sound.fileName : sound.soundFolderItem)
                  << ": no such file\n";
        return 1;
    }
    auto pcm = kl::SoundSamples(sound, platform.files());
    if (!pcm) {
        std::cerr << "kestrelite-tool: sound \"" << sound.name << "\" cannot be decoded: " << pcm.error().text << "\n";
        return 1;
    }
    return WriteOut(kl::EncodeWav(*pcm), out);
}

int WritePng(const kl::Picture& pic, const std::string& out) { return WriteOut(kl::EncodePng(pic), out); }

// A PICT file has a 512-byte header that picture data has not: the file is
// read as either, the header first.
int PictureOfFile(const std::string& file, const std::string& out) {
    kl::StdFileSystem files;
    auto bytes = files.readFile(file, UINT64_MAX);
    if (!bytes) {
        std::cerr << "kestrelite-tool: can't open " << file << "\n";
        return 1;
    }
    // A view into bytes, not a copy: bytes has to stay alive and unchanged until both attempts at
    // decoding are done.
    const std::string_view data(*bytes);
    // A file of 2000 bytes is first decoded from byte 512 on, as 1488 bytes of picture data, and
    // from its start if that fails. A file of 512 bytes or fewer has nothing after a header, so it
    // is decoded whole at once.
    auto pic = data.size() > 512 ? kl::DecodePict(data.substr(512)) : kl::DecodePict(data);
    if (!pic && data.size() > 512) {
        auto bare = kl::DecodePict(data);
        // Replaced only when the second reading works. If both fail, the error printed below is
        // that of the reading that skips the header.
        if (bare) pic = std::move(bare);
    }
    if (!pic) {
        std::cerr << "kestrelite-tool: " << file << ": " << pic.error().text << "\n";
        return 1;
    }
    return WritePng(*pic, out);
}

// Card N's picture, or sprite N as the player renders it, of a game loaded
// as the player loads it.
int PictureOfGame(const std::string& game, const std::string& card, const std::string& sprite,
                  const std::string& out) {
    kl::HeadlessPlatform platform;
    kl::Game g(platform);
    if (!LoadGame(game, g)) return 1;
    kl::GameWindow& w = *g.window;
    // One of card and sprite is empty and the other is not; main sees to that before the call.
    const bool isCard = !card.empty();
    const std::string& number = isCard ? card : sprite;
    // The size counts entry 0, which cannot be asked for: a list of size 6 offers the numbers 1 to
    // 5. Hence the test n >= count and the "count - 1" in the message.
    const size_t count = isCard ? w.Cards.size() : w.sprites.Sprites.size();
    size_t n = 0;
    try {
        size_t used = 0;
        n = std::stoul(number, &used);
        // stoul stops at the first character that is not a digit: "3x" gives 3 with 1 of 2
        // characters used, and is turned into 0, which the range check refuses. Text without a
        // number, or a number too large, throws and ends up as 0 as well. "-1" wraps round to a
        // huge value and fails the upper bound.
        if (used != number.size()) n = 0;
    } catch (const std::exception&) {
        n = 0;
    }
    if (n < 1 || n >= count) {
        std::cerr << "kestrelite-tool: " << (isCard ? "card " : "sprite ") << number << " is not in the game (it has "
                  << count - 1 << ")\n";
        return 1;
    }
    kl::PicturePtr pic;
    if (isCard) {
        pic = w.Cards[n]->ShownPicture();
    } else {
        // As CREATESPRITE makes it: a copy at 100 percent.
        w.sprites.Sprites[n]->Decode();
        // The scales are set and the picture is prepared on this copy, so the sprite in the
        // library keeps its own scale.
        auto s = w.sprites.Sprites[n]->Clone();
        s->xScale = s->yscale = 100;
        // Has to run before Final is read, and after the scales are set, so that they apply to the
        // picture.
        s->PreparePicture(g);
        pic = s->Final;
    }
    // Covers both branches: a card that shows no picture and a sprite whose preparation left none.
    if (!pic) {
        std::cerr << "kestrelite-tool: " << (isCard ? "card " : "sprite ") << n << " has no picture it can draw\n";
        return 1;
    }
    return WritePng(*pic, out);
}

// The player beside this program.
std::string PlayerPath() {
    // Found from the place of the running program, not from the current folder or PATH: a tool in
    // "/opt/k" uses "/opt/k/kestrelite".
    kl::StdFileSystem files;
    return (fs::path(files.executablePath()).parent_path() / "kestrelite").string();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return 0;
    }
    // Card and sprite stay text here, empty when not given. PictureOfGame turns the one that is
    // set into a number and checks its range.
    std::string command = args[0], output, card, sprite;
    // A new command needs an entry here as well as a branch below. The check comes before the
    // arguments are parsed, so a mistyped command is named as such and not blamed on its flags.
    static constexpr std::string_view kCommands[] = {"pack", "unpack", "info", "check", "test", "picture", "sound", "new"};
    if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands))
        return Usage("unknown command " + command);
    bool json = false, update = false;
    std::vector<std::string> inputs;
    // After the command: -o OUT, the command's own flags and its inputs (one; two for test);
    // anything else is an input, even when it starts with '-'.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // For test both inputs are required, which is checked below. For sound the second is optional:
    // with it the first is a game, without it a movie file.
    const kl::ArgumentRules rules{.maxPositionals = command == "test" || command == "sound" ? 2u : 1u,
                                  .rejectUnknownOptions = false};
    std::optional<kl::ArgumentError> failed;
    // Each command lists its own flags. Every list has -o, also for commands that write no output
    // file, so that these can refuse it with a message of their own further down.
    if (command == "check") failed = kl::ParseArguments(rest, {{{"-o"}, nullptr, &output}, {{"--json"}, &json}}, inputs, rules);
    else if (command == "test") failed = kl::ParseArguments(rest, {{{"-o"}, nullptr, &output}, {{"--update"}, &update}}, inputs, rules);
    else if (command == "picture")
        failed = kl::ParseArguments(
            rest, {{{"-o"}, nullptr, &output}, {{"--card"}, nullptr, &card}, {{"--sprite"}, nullptr, &sprite}}, inputs,
            rules);
    else failed = kl::ParseArguments(rest, {{{"-o"}, nullptr, &output}}, inputs, rules);
    // Told apart from the other errors because here the argument itself is fine and only the value
    // after it is lacking.
    if (failed && failed->kind == kl::ArgumentError::Kind::MissingValue)
        return Usage(failed->argument + " needs a value");
    if (failed) return Usage("unexpected argument " + failed->argument);
    const std::string input = inputs.empty() ? std::string() : inputs[0];
    const std::string second = inputs.size() > 1 ? inputs[1] : std::string();
    // An empty string given as the argument counts as none, since only the text is tested.
    if (input.empty()) return Usage(command + " needs an argument");
    if (command == "check") return output.empty() ? Check(input, json) : Usage("check takes no -o");
    if (command == "test") {
        if (second.empty()) return Usage("test needs GAME and DIR");
        if (!output.empty()) return Usage("test takes no -o");
        // A game the player cannot open fails the run, before any case could
        // be written as "new" from the player's start-up alert.
        std::string path;
        // The loaded file is dropped at once: the player is started with the game's path and reads
        // it by itself. Load has already put the cause on standard error, and the FAIL line goes
        // to standard output, where the test results go.
        if (!Load(input, path)) {
            std::cout << "FAIL: the game cannot be opened\n";
            return 1;
        }
        // The braces fill GoldenRun by position: player, game, folder of the cases, update.
        // Changing the order of its fields would swap the paths without a compile error; NewGame
        // fills it the same way.
        return kl::tool::RunGoldenTests({PlayerPath(), input, second, update}, std::cout, std::cerr);
    }
    if (command == "info") return output.empty() ? Info(input) : Usage("info takes no -o");
    if (command == "new") return output.empty() ? kl::tool::NewGame(input, PlayerPath(), std::cout, std::cerr) : Usage("new takes no -o");
    // The commands that take no -o have all returned by now, so whatever gets here has to name an
    // output.
    if (output.empty()) return Usage(command + " needs -o");
    if (command == "pack") return Pack(input, output);
    // An empty second input makes Sound read the first as a movie file.
    if (command == "sound") return Sound(input, second, output);
    if (command == "unpack") return Unpack(input, output);
    if (command == "picture") {
        if (!card.empty() && !sprite.empty()) return Usage("picture takes --card or --sprite, not both");
        // Without a card or sprite number the input is a picture file and not a game, so no game
        // is loaded.
        if (card.empty() && sprite.empty()) return PictureOfFile(input, output);
        return PictureOfGame(input, card, sprite, output);
    }
    // Reached only when a command stands in kCommands but has no branch above.
    return Usage("unknown command " + command);
}
