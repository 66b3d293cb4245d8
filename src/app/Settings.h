// The settings record, the first item of the data file.
#pragma once

#include <string_view>

#include "app/Game.h"

namespace kl {

// Decodes a settings record by position. A flag is true only for the byte "1";
// texts and numbers past the end of the record are empty and 0; a missing
// window size byte gives 1; a start card outside 1..numcards gives 1.
Settings DecodeSettings(std::string_view record);

}  // namespace kl
