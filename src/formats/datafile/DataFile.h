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

struct SpriteRecord {
    std::string name;
    std::string picture;  // PICT picture data
    std::string mask;     // PICT picture data; empty when the sprite has no mask
};

struct SoundRecord {
    std::string name;
    std::string data;      // the stored sound; empty for a separate file
    std::string fileName;  // the separate file beside the data file (only when data is empty)
};

struct MethodRecord {
    std::string name;
    std::string parameters;
    uint8_t returnType = 0;
    std::string script;
};

struct MenuItemRecord {
    std::string text;
    std::string commandKey;
    std::string script;
};

struct DataFile {
    std::string settings;                    // the settings record
    std::vector<std::string> globalScripts;  // slots 0 to G (1 to 256 of them)
    std::vector<SpriteRecord> sprites;
    std::vector<SoundRecord> sounds;
    std::vector<std::string> cards;          // card records; as many as the settings' card count
    std::vector<MethodRecord> methods;
    std::vector<MenuItemRecord> menuItems;
    std::string trailing;                    // bytes after the last menu item (the player ignores them)
};

// Counts are unsigned: an 8-bit count is 0 to 255, a 16-bit one 0 to 65535.
// Throws DataError naming the item when the file ends before it.
DataFile ParseDataFile(std::string_view bytes);

class FileSystem;
// The path of kestrelite.dat for a GAME argument: the file itself, a folder
// holding one, or a .app bundle (its Contents/Resources). With no argument:
// the folder Resources two levels above the executable. Empty when none found.
std::string FindDataFile(const FileSystem& fs, const std::string& gameArg);

// The data of a stored QuickTime sound opens with a 32-byte "ftyp" box of brand "qt".
bool IsQuickTimeSoundData(std::string_view data);

}  // namespace kl
