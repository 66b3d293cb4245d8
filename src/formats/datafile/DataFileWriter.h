// Writes the game data file and its records: the inverse of ParseDataFile
// and of the record parses, byte for byte. Used by kestrelite-tool and by
// tests that build data files in memory.
#pragma once

#include <string>

#include "formats/datafile/DataFile.h"
#include "formats/datafile/RecordFormat.h"
#include "formats/datafile/Settings.h"
#include "formats/io/ByteWriter.h"

namespace kl {

// Something that the stored form cannot hold (a name longer than 255 bytes,
// more than 15 buttons ...) raises WriteError, whose what() names it.

// A full settings record; flags are written "1" and "0".
std::string EncodeSettings(const Settings& s);
// The button count of the flags is taken from buttons.size(), the script
// count from scripts.size() (at least one script is written).
std::string EncodeCardRecord(const CardRecord& c);
std::string EncodeButtonRecord(const ButtonRecord& b, bool flag = true);
std::string EncodeClickAreaRecord(const ClickAreaRecord& a, bool flag = true);
// The card count of the settings record must equal cards.size().
std::string EncodeDataFile(const DataFile& f);

}  // namespace kl
