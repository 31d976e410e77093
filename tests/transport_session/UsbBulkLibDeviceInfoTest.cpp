/*
 * Checks how a UsbBulkLibDeviceInfo reads a raw tagUBDEVINFO record: which field feeds which
 * getter, and how the fixed-size UTF-16 strings become UTF-8. Both tests zero a record, fill its
 * strings through putString() and compare what the getters return.
 */
#include "platform/transport/UsbBulkLibDeviceInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using PexaUsbBulkLib::UsbBulkLibDeviceInfo;

namespace {

// Cuts text to the size of the field. Text that fills it leaves no terminating zero, which the
// bounded-string case below relies on.
void putString(uint16_t& present, uint16_t* units, std::u16string const& text, uint16_t flag = 1)
{
    present = flag;
    std::memset(units, 0, kUbDevInfoStringUnits * sizeof(uint16_t));
    std::memcpy(units, text.data(), std::min<size_t>(text.size(), kUbDevInfoStringUnits) * sizeof(uint16_t));
}

// The values all differ, so a getter that reads the wrong field is noticed. U+00E9 has to come out
// as the two UTF-8 bytes C3 A9, and the record handed back must match the input byte for byte.
TEST(UsbBulkLibDeviceInfo, DescribesTheRecord)
{
    auto record = std::make_unique<tagUBDEVINFO>();
    std::memset(record.get(), 0, sizeof(tagUBDEVINFO));
    record->vendorId = 0x1234;
    record->productId = 0x5678;
    record->value = 0xBEEF;
    putString(record->str1Present, record->str1, u"Maker");
    putString(record->str2Present, record->str2, u"Mixer \u00e9");
    putString(record->str3Present, record->str3, u"dev-1");

    const UsbBulkLibDeviceInfo info(*record);
    EXPECT_EQ(Pexa::Communication::InterfaceType::UsbBulk, info.getInterfaceType());
    EXPECT_EQ("dev-1", info.getDeviceId());
    EXPECT_EQ(0xBEEF, info.getValue());
    EXPECT_EQ("Mixer \xC3\xA9", info.getSecondText());
    EXPECT_EQ("Maker", info.getFirstText());
    EXPECT_EQ(0, std::memcmp(record.get(), &info.getDeviceRecord(), sizeof(tagUBDEVINFO)));
    EXPECT_EQ(0x1234, info.getVendorId());
    EXPECT_EQ(0x5678, info.getProductId());
}

TEST(UsbBulkLibDeviceInfo, RecordStringsAreLenientAndBounded)
{
    struct Case {
        const char* name;
        std::u16string units;
        uint16_t present;
        std::string expected;
    };
    // A zero flag hides the text, and a leading zero unit ends it at once. That zero is added
    // through a separate string because a literal starting with it would be read as empty. An
    // unpaired surrogate becomes U+FFFD, the bytes EF BF BD, and the x after it survives.
    const Case cases[] = {
        {"not present", u"abc", 0, ""},
        {"starts with 0", std::u16string(1, u'\0') + u"abc", 1, ""},
        {"any non-zero flag counts", u"abc", 7, "abc"},
        {"lone low surrogate", std::u16string(1, char16_t(0xDC00)) + u"x", 1, "\xEF\xBF\xBDx"},
        {"all 256 units, no terminator", std::u16string(256, u'z'), 1, std::string(256, 'z')},
    };
    for (Case const& c : cases) {
        // Heap-allocated on its own so that reading past the last string is caught.
        auto record = std::make_unique<tagUBDEVINFO>();
        std::memset(record.get(), 0, sizeof(tagUBDEVINFO));
        putString(record->str3Present, record->str3, c.units, c.present);
        EXPECT_EQ(c.expected, UsbBulkLibDeviceInfo(*record).getDeviceId()) << c.name;
    }
}

} // namespace
