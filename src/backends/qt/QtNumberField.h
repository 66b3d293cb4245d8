// The prompt's answer field: a line edit that applies the number field's key
// filter to typed keys and its paste filter to every other change.
#pragma once

#include <QLineEdit>

#include "shell/NumberField.h"

namespace kl {

class QtNumberField : public QLineEdit {
    Q_OBJECT
public:
    explicit QtNumberField(QWidget* parent = nullptr);
    NumberField& rules() { return rules_; }
    // Applies rules().LimitText (0: no limit).
    void applyLimit();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void filterChange();
    NumberField rules_;
    bool filtering_ = false;
};

}  // namespace kl
