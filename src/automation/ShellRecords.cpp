/*
 * Turns dialog requests and their outcomes into JSON objects with a fixed order of fields; the
 * functions only build values and write nothing themselves.
 */
#include "automation/ShellRecords.h"

namespace kl {

Json PromptRecord(const PromptRequest& req, const std::optional<std::string>& answer, bool defaulted) {
    Json o = {
        {"title", req.title}, {"message", req.message}, {"default", req.defaultText},
        {"limit", req.limit}, {"numbers", req.numbersOnly},
    };
    // Just one of "answer" and "cancelled" is present, so an empty text confirmed with OK still
    // differs from a cancel.
    if (answer) o["answer"] = *answer;
    else o["cancelled"] = true;
    o["defaulted"] = defaulted;
    return o;
}

Json AlertRecord(const MessageBoxRequest& req, const std::string& answer, bool defaulted) {
    const char* icon = req.icon == AlertIcon::Note      ? "note"
                       : req.icon == AlertIcon::Caution ? "caution"
                       : req.icon == AlertIcon::Stop    ? "stop"
                                                        : "question";
    // The action caption is listed even when empty, the other two only when they have text. Action
    // "Yes", no cancel and alternate "No" give ["Yes","No"], so a place in the list does not tell
    // which role a button had.
    Json buttons = Json::array({req.action});
    if (!req.cancel.empty()) buttons.push_back(req.cancel);
    if (!req.alternate.empty()) buttons.push_back(req.alternate);
    return {
        {"icon", icon},       {"message", req.message}, {"explanation", req.explanation},
        {"buttons", buttons}, {"answer", answer},       {"default", defaulted},
    };
}

Json FileDialogRecord(const FileDialogRequest& req, const std::string& answer, bool defaulted) {
    return {
        {"dialog", req.mode == FileDialogRequest::Save ? "save" : "open"},
        {"kinds", req.kinds},
        {"name", req.name},
        {"answer", answer},
        {"default", defaulted},
    };
}

Json SoundRecord(const std::string& action, const std::string& name) {
    return {{"action", action}, {"name", name}};
}

Json TextWindowRecord(const std::string& title, const std::string& text, int width, int height) {
    return {{"title", title}, {"text", text}, {"width", width}, {"height", height}};
}

}  // namespace kl
