#include "automation/ShellRecords.h"

namespace kl {

JsonObject PromptRecord(const PromptRequest& req, const std::optional<std::string>& answer, bool defaulted) {
    JsonObject o;
    o.add("title", req.title)
        .add("message", req.message)
        .add("default", req.defaultText)
        .add("limit", req.limit)
        .add("numbers", req.numbersOnly);
    if (answer) o.add("answer", *answer);
    else o.add("cancelled", true);
    o.add("defaulted", defaulted);
    return o;
}

JsonObject TextWindowRecord(const std::string& title, const std::string& text, int width, int height) {
    return JsonObject().add("title", title).add("text", text).add("width", width).add("height", height);
}

}  // namespace kl
