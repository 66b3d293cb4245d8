/*
 * Checks the texts QtPlatform gives for the present date and time: the long date must equal what
 * Qt's system locale writes, the two short forms need only have some text, and the long time is
 * judged by its shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <QDate>
#include <QLocale>

#include "backends/qt/QtPlatform.h"

using namespace kl;

TEST(QtDates, GivesTheLocaleFormsOfNow) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QtPlatform p(argc, argv);
    std::string longDate = p.dateTimeText(DateTimeForm::LongDate);
    EXPECT_EQ(longDate, QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString());
    EXPECT_FALSE(p.dateTimeText(DateTimeForm::ShortDate).empty());
    EXPECT_FALSE(p.dateTimeText(DateTimeForm::ShortTime).empty());
    // The long time has its seconds and no time zone name after them.
    std::string longTime = p.dateTimeText(DateTimeForm::LongTime);
    EXPECT_EQ(std::count(longTime.begin(), longTime.end(), ':'), 2) << longTime;
    // back() below is undefined on an empty string, so the test stops here.
    ASSERT_FALSE(longTime.empty());
    char last = longTime.back();
    // A twelve-hour time ends in AM or PM, hence the M.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(last)) || last == 'M') << longTime;
}
