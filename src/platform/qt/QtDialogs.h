#pragma once

#include "platform/Platform.h"

namespace kl {

// Real modal message boxes.
class QtDialogs : public Dialogs {
public:
    std::string messageBox(const MessageBoxRequest& req) override;
};

}  // namespace kl
