#pragma once
#include <cstdint>
#include <cstring>
#include <ctime>

// Calendar date and time as the file-system and OS wrappers exchange it. The year is the
// full year (2024, not 124) and the month counts from 1.
struct FswDateTime {
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
};

// A record as broken-down time; the fields it has no part in are zero.
inline struct tm fswDateTimeToTm(const FswDateTime& d)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = d.hour;
    t.tm_min = d.minute;
    t.tm_sec = d.second;
    return t;
}

inline void fswDateTimeFromTm(const struct tm& t, FswDateTime* out)
{
    out->year = static_cast<uint16_t>(t.tm_year + 1900);
    out->month = static_cast<uint8_t>(t.tm_mon + 1);
    out->day = static_cast<uint8_t>(t.tm_mday);
    out->hour = static_cast<uint8_t>(t.tm_hour);
    out->minute = static_cast<uint8_t>(t.tm_min);
    out->second = static_cast<uint8_t>(t.tm_sec);
}
