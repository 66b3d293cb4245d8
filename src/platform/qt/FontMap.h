// Mac font family numbers of style data mapped to installed fonts.
#pragma once

#include <QFont>
#include <QTextCharFormat>

#include "platform/StyleRuns.h"

namespace kl {

// 0 system, 1 application, 2 New York, 3 Geneva, 4 Monaco, 20 Times,
// 21 Helvetica, 22 Courier, 16 Palatino ...: see FontMap.cpp for the table.
QFont MacFont(int family, int points);
QTextCharFormat MacCharFormat(const StyleRun& run);

}  // namespace kl
