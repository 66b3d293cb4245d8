// kestrelite-tool: the game source format to and from game data files.
//   kestrelite-tool pack SRC -o OUT.dat
//   kestrelite-tool unpack GAME -o SRC
//   kestrelite-tool info GAME
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "formats/datafile/DataFile.h"
#include "formats/io/ByteReader.h"
#include "platform/std/ArgumentParser.h"
#include "platform/std/StdFileSystem.h"
#include "tools/Info.h"
#include "formats/datafile/DataFileWriter.h"
#include "tools/source/GameSource.h"

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "Usage:\n"
    "  kestrelite-tool pack SRC -o OUT.dat    pack a game source folder into a data file\n"
    "  kestrelite-tool unpack GAME -o SRC     write the source of a game (a kestrelite.dat,\n"
    "                                         a folder holding one, or a .app bundle)\n"
    "  kestrelite-tool info GAME              print a summary of a game\n"
    "The game source format is described in docs/game-format.md.\n";

int Usage(const std::string& error) {
    std::cerr << "kestrelite-tool: " << error << "\n" << kUsage;
    return 2;
}

// The data file of GAME, split into its records; prints the fault and gives nothing on failure.
std::optional<kl::DataFile> Load(const std::string& game, std::string& path) {
    kl::StdFileSystem files;
    path = kl::FindDataFile(files, game);
    if (path.empty()) {
        std::cerr << "kestrelite-tool: can't find kestrelite.dat in " << game << "\n";
        return std::nullopt;
    }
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
        std::string bytes = kl::EncodeDataFile(g.file);
        fs::path target(out);
        if (target.has_parent_path()) fs::create_directories(target.parent_path());
        std::ofstream o(target, std::ios::binary);
        o.write(bytes.data(), std::streamsize(bytes.size()));
        if (!o) throw std::runtime_error("cannot write " + out);
        for (const auto& [from, name] : g.besideFiles)
            fs::copy_file(from, target.parent_path() / name, fs::copy_options::overwrite_existing);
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
    std::cout << "File: " << path << "\n";
    kl::tool::PrintInfo(*f, std::cout, kl::ParentFolder(path));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << kUsage;
        return 0;
    }
    std::string command = args[0], output;
    std::vector<std::string> inputs;
    // After the command: -o OUT and one input; anything else is the input, even when it starts with '-'.
    auto failed = kl::ParseArguments({args.begin() + 1, args.end()}, {{{"-o"}, nullptr, &output}}, inputs,
                                     {.maxPositionals = 1, .rejectUnknownOptions = false});
    if (failed && failed->kind == kl::ArgumentError::Kind::MissingValue) return Usage("-o needs a value");
    if (failed) return Usage("unexpected argument " + failed->argument);
    const std::string input = inputs.empty() ? std::string() : inputs[0];
    if (input.empty()) return Usage(command + " needs an argument");
    if (command == "info") return output.empty() ? Info(input) : Usage("info takes no -o");
    if (output.empty()) return Usage(command + " needs -o");
    if (command == "pack") return Pack(input, output);
    if (command == "unpack") return Unpack(input, output);
    return Usage("unknown command " + command);
}
