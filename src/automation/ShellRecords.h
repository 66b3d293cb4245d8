// The transcript records of the prompt and the text window: one function a
// record type, so that the records' fields are written down in one place.
#pragma once

#include <optional>
#include <string>

#include "automation/Transcript.h"
#include "platform/Platform.h"

namespace kl {

// "prompt": the request, and the answer given or "cancelled"; "defaulted"
// when no answer was queued and OK took the default text.
Json PromptRecord(const PromptRequest& req, const std::optional<std::string>& answer, bool defaulted);

// "textwindow": what the window shows after a TEXTWINDOW.
Json TextWindowRecord(const std::string& title, const std::string& text, int width, int height);

}  // namespace kl
