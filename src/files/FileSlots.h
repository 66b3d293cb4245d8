// The game window's files: the five output and five input slots the file
// commands reach by number, where a game may reach files, and their type and
// creator codes, and what the game may open on the desktop.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "files/FileAccess.h"
#include "files/FileCodes.h"
#include "files/LaunchPermission.h"
#include "platform/FileSystem.h"

namespace kl {

class FileSlots {
public:
    FileSlots(FileSystem& fs, const std::string& applicationFolder, const std::string& dataFolder,
              const std::string& gameName)
        : files(fs), access(fs, applicationFolder, dataFolder, gameName), codes(fs) {}
    FileSlots(const FileSlots&) = delete;
    FileSlots& operator=(const FileSlots&) = delete;

    FileSystem& files;
    FileAccess access;
    FileCodes codes;
    LaunchPermission launches;  // what GOTOURL and LAUNCH may open
    // Slot n (1 to 5) is element n; element 0 is never used. Empty or open;
    // a stream still open when the window goes reaches the disk then.
    std::array<std::unique_ptr<OutputFile>, 6> FILEOUT;
    std::array<std::unique_ptr<InputFile>, 6> FILEIN;

    // Everything written so far reaches the disk (the game is ending).
    void SyncAll() {
        for (auto& f : FILEOUT)
            if (f) f->sync();
    }
};

}  // namespace kl
