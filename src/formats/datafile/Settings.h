// The settings record, the first item of the data file.
#pragma once

#include <string>
#include <string_view>

namespace kl {

// The game's settings.
struct Settings {
    int numcards = 0;           // Tools.numcards
    std::string thegamename;
    bool HideDesk = false;      // Tools.HideDesk
    bool Centered = false;
    bool Fullscreen = false;
    std::string AboutTXT;
    int WindowSize = 1;
    int begincard = 1;
    bool HasNewMenu = false, HasOpenSaveMenus = false, HasGameMenu = false;
    std::string GameMenuName;
    bool hidetitlebar = false;
};


// Decodes a settings record by position. A flag is true only for the byte "1";
// texts and numbers past the end of the record are empty and 0; a missing
// window size byte gives 1; a start card outside 1..numcards gives 1.
Settings DecodeSettings(std::string_view record);

}  // namespace kl
