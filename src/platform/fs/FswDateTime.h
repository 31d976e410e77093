#pragma once
#include <cstdint>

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
