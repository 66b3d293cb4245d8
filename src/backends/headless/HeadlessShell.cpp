/*
 * Works out the height of the About box's text by counting wrapped lines in characters, with no
 * font measured.
 */
#include "backends/headless/HeadlessShell.h"

#include "formats/text/Utf8.h"

namespace kl {

int HeadlessAboutBox::textHeight(const std::string& text, int width) {
    // At least 1: with 0 the loop that splits long words would subtract nothing and never end.
    const int perLine = std::max(1, width / 7);
    int lines = 0;
    // Paragraphs end at carriage returns or line feeds; each wraps on its own.
    size_t start = 0;
    // The <= gives empty text, or text ending in a break, one last empty line.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int col = 0, n = 1;
        size_t i = 0;
        while (i < para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            int w = int(utf8::Length(word));
            // At width 70 a line holds 10, so "hello world" (5 + 1 + 5 = 11) wraps.
            if (col > 0 && col + 1 + w > perLine) {
                ++n;
                col = 0;
            }
            col += (col > 0 ? 1 : 0) + w;
            // At 10 a line, 25 characters leave 15, then 5: two more lines.
            while (col > perLine) {  // a word longer than a line breaks inside
                ++n;
                col -= perLine;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines += n;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines * 16;
}

}  // namespace kl
