// Card, button and click-area records. (Being built.)
#include "app/Records.h"

#include "platform/Window.h"

namespace kl {

void KLButton::ImportFromString(const std::string&, bool) {}
void KLClickArea::ImportFromString(const std::string&, bool) {}
void KLCard::ImportFromString(const std::string&, bool, bool) {}

void KLButton::PosessPushButton(PushButton& pb, bool) const {
    pb.setEnabled(Enabled);
    // A caption of one blank hides the button even when Visible is true, and EventPlayer then
    // answers a button event for it with a warning instead of a click.
    pb.setVisible(Caption == "" || Caption == " " ? false : Visible);
    pb.setBold(Bold);
    pb.setUnderline(Underline);
    pb.setItalic(Italic);
    pb.setCaption(Caption);
}

}  // namespace kl
