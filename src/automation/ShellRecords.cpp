#include "automation/ShellRecords.h"

namespace kl {

Json PromptRecord(const PromptRequest& req, const std::optional<std::string>& answer, bool defaulted) {
    Json o = {
        {"title", req.title}, {"message", req.message}, {"default", req.defaultText},
        {"limit", req.limit}, {"numbers", req.numbersOnly},
    };
    if (answer) o["answer"] = *answer;
    else o["cancelled"] = true;
    o["defaulted"] = defaulted;
    return o;
}

Json TextWindowRecord(const std::string& title, const std::string& text, int width, int height) {
    return {{"title", title}, {"text", text}, {"width", width}, {"height", height}};
}

}  // namespace kl
