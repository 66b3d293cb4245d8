// The virtual calendar of the headless platform: deterministic dates and
// times that move with virtual time, in the US English forms.
#include <chrono>
#include <cstdio>

#include "backends/headless/HeadlessPlatform.h"

namespace kl {

namespace {
// Indexed by weekday::c_encoding(), which counts from Sunday as 0, so the order must stay.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr int64_t kStartSeconds = 9 * 3600;  // 9:00:00 AM on the first day
}  // namespace

std::string HeadlessPlatform::dateTimeText(DateTimeForm form) const {
    using namespace std::chrono;
    // Whole seconds only: at 90,500,000 microseconds the half second is dropped, and 32,400 + 90
    // gives 9:01:30.
    int64_t secs = kStartSeconds + nowUs_ / 1000000;
    // The date moves on at midnight, not after a full day of running: 15 hours in, 32,400 + 54,000
    // makes 86,400, which is January 2 at 12:00:00 AM.
    sys_days day = sys_days(year(2001) / January / 1) + days(secs / 86400);
    int64_t inDay = secs % 86400;
    year_month_day ymd(day);
    int hour = int(inDay / 3600), minute = int(inDay / 60 % 60), second = int(inDay % 60);
    // Hours 0 and 12 both read as 12, and 13 reads as 1.
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    const char* ampm = hour < 12 ? "AM" : "PM";
    char buf[96];
    switch (form) {
        case DateTimeForm::LongDate:
            // The first day gives "Monday, January 1, 2001". month() counts from 1, the table from
            // 0.
            std::snprintf(buf, sizeof buf, "%s, %s %u, %d", kWeekdays[weekday(day).c_encoding()],
                          kMonths[unsigned(ymd.month()) - 1], unsigned(ymd.day()), int(ymd.year()));
            break;
        case DateTimeForm::ShortDate:
            // The year keeps two digits, so the first day is "1/1/01".
            std::snprintf(buf, sizeof buf, "%u/%u/%02d", unsigned(ymd.month()), unsigned(ymd.day()),
                          int(ymd.year()) % 100);
            break;
        case DateTimeForm::LongTime:
            std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", hour12, minute, second, ampm);
            break;
        case DateTimeForm::ShortTime:
            std::snprintf(buf, sizeof buf, "%d:%02d %s", hour12, minute, ampm);
            break;
    }
    return buf;
}

}  // namespace kl
