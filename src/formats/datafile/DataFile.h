// The game data file kestrelite.dat as stored: a plain sequence of items
// with no header. ParseDataFile splits it into its records, checking every
// length against the bytes that are left; the loader then builds the game
// model from the records, and kestrelite-tool unpacks them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// The records come in two forms: owning their bytes (DataFile, what
// kestrelite-tool builds and writes), or as views into the bytes of the file
// they were parsed from (DataFileView, what the player loads from, so that a
// big file is not copied record by record).
template <class Bytes>
struct BasicSpriteRecord {
    Bytes name;
    Bytes picture;  // PICT picture data
    Bytes mask;     // PICT picture data; empty when the sprite has no mask
};

template <class Bytes>
struct BasicSoundRecord {
    Bytes name;
    Bytes data;      // the stored sound; empty for a separate file
    Bytes fileName;  // the separate file beside the data file (only when data is empty)
};

template <class Bytes>
struct BasicMethodRecord {
    Bytes name;
    Bytes parameters;
    uint8_t returnType = 0;
    Bytes script;
};

template <class Bytes>
struct BasicMenuItemRecord {
    Bytes text;
    Bytes commandKey;
    Bytes script;
};

template <class Bytes>
struct BasicDataFile {
    Bytes settings;                                // the settings record
    std::vector<Bytes> globalScripts;              // slots 0 to G (1 to 256 of them)
    std::vector<BasicSpriteRecord<Bytes>> sprites;
    std::vector<BasicSoundRecord<Bytes>> sounds;
    std::vector<Bytes> cards;                      // card records; as many as the settings' card count
    std::vector<BasicMethodRecord<Bytes>> methods;
    std::vector<BasicMenuItemRecord<Bytes>> menuItems;
    Bytes trailing;                                // bytes after the last menu item (the player ignores them)
};

using SpriteRecord = BasicSpriteRecord<std::string>;
using SoundRecord = BasicSoundRecord<std::string>;
using MethodRecord = BasicMethodRecord<std::string>;
using MenuItemRecord = BasicMenuItemRecord<std::string>;
struct DataFile : BasicDataFile<std::string> {};
struct DataFileView : BasicDataFile<std::string_view> {};

// Counts are unsigned: an 8-bit count is 0 to 255, a 16-bit one 0 to 65535.
// Throws DataError naming the item when the file ends before it.
// The view's records point into bytes, which must outlive it.
DataFileView ParseDataFileView(std::string_view bytes);
DataFile ParseDataFile(std::string_view bytes);

class FileSystem;
// The path of kestrelite.dat for a GAME argument: the file itself, a folder
// holding one, or a .app bundle (its Contents/Resources). With no argument:
// the folder Resources two levels above the executable. Empty when none found.
std::string FindDataFile(const FileSystem& fs, const std::string& gameArg);

// The data of a stored QuickTime sound opens with a 32-byte "ftyp" box of brand "qt".
bool IsQuickTimeSoundData(std::string_view data);

}  // namespace kl
