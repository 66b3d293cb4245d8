// The open and save dialogs of the headless platform: answered from the
// queue, each one a "file" record of the transcript.
#include "backends/headless/HeadlessPlatform.h"

#include "automation/ShellRecords.h"
#include "base/Paths.h"

namespace kl {

std::string HeadlessDialogs::fileDialog(const FileDialogRequest& req) {
    const bool save = req.mode == FileDialogRequest::Save;
    DialogAnswer a;
    const bool defaulted = !takeAnswer(a);
    std::string answer;
    if (defaulted || a.kind == DialogAnswer::Ok) {
        if (save && !req.name.empty()) answer = ChildPath(req.folder, req.name);
    } else if (a.kind == DialogAnswer::File || a.kind == DialogAnswer::Text) {
        if (auto item = ItemPath(req.folder, a.value)) answer = *item;
        if (!save && !(p_.files().exists(answer) && !p_.files().isDirectory(answer))) answer.clear();
    }
    p_.record("file", FileDialogRecord(req, answer, defaulted));
    return answer;
}

}  // namespace kl
