// The transcript records of the dialogs and the text window: one function a
// record type, so that both platforms write the same fields.
#pragma once

#include <optional>
#include <string>

#include "automation/Transcript.h"
#include "platform/Platform.h"

namespace kl {

// "prompt": the request, and the answer given or "cancelled"; "defaulted"
// when no answer was queued and OK took the default text.
Json PromptRecord(const PromptRequest& req, const std::optional<std::string>& answer, bool defaulted);

// "alert": the box as asked for, the button that answered it, and whether
// that was the default button because no answer was queued.
Json AlertRecord(const MessageBoxRequest& req, const std::string& answer, bool defaulted);

// "file": an open or save dialog and the path chosen ("" when cancelled).
Json FileDialogRecord(const FileDialogRequest& req, const std::string& answer, bool defaulted);

// "sound": play, loop or stop of the game's sound name.
Json SoundRecord(const std::string& action, const std::string& name);

// "textwindow": what the window shows after a TEXTWINDOW.
Json TextWindowRecord(const std::string& title, const std::string& text, int width, int height);

}  // namespace kl
