/*
 * Pins the numbers and the completeness of the framework's enumerations as Qt's meta-object data
 * reports them. One helper turns an enumeration name and a key into a number. The first test
 * compares a table of chosen keys with it, largely the ends of each range, and the second takes
 * the count from it to walk the two long identifier lists. The tests share no state and use no
 * device backend, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <QMetaEnum>

#include "framework/interfaces/RQDeviceEnums.h"
#include "framework/interfaces/RQDeviceEventID.h"
#include "framework/interfaces/RQFirmwareUpdaterEnums.h"
#include "framework/interfaces/RQMeterDataAccessorEnums.h"
#include "framework/interfaces/RQMeterID.h"
#include "framework/interfaces/RQParamID.h"
#include "framework/interfaces/RQParameterAccessorEnums.h"
#include "framework/interfaces/RQSystemEventID.h"
#include "framework/interfaces/RQSystemStatus.h"

namespace {

// The enumerations cross into QML by name, so check them through the meta-object, which is
// what QML sees, not only through the C++ constants.
int valueOf(const QMetaObject& mo, const char* enumName, const char* key) {
    // An unknown enumeration name gives index -1 and from that an invalid QMetaEnum, whose lookup
    // fails like that of an unknown key. A misspelt name therefore shows up as a failed
    // comparison, not as a crash.
    const QMetaEnum e = mo.enumerator(mo.indexOfEnumerator(enumName));
    bool ok = false;
    const int v = e.keyToValue(key, &ok);
    // A failed lookup also returns -1, which is the real value of keys such as InvalidID. Only the
    // flag tells the two apart, so a missing key becomes the largest int, a number no row expects.
    return ok ? v : 0x7fffffff;
}

TEST(FrameworkEnums, ValuesAsQmlSeesThem) {
    struct Row { const QMetaObject* mo; const char* enumName; const char* key; int value; };
    // The last id and the count are pinned together where both are listed: 417 and 418 for
    // parameters, 52 and 53 for meters. An id inserted in the middle shifts everything after it,
    // so the later rows fail. Device events differ from the other lists: their InvalidID is 0, not
    // -1.
    const Row rows[] = {
        {&RQParamID::staticMetaObject, "ID", "InvalidID", -1},
        {&RQParamID::staticMetaObject, "ID", "MIC1_P48V", 0},
        {&RQParamID::staticMetaObject, "ID", "MIC1_LEVEL", 2},
        {&RQParamID::staticMetaObject, "ID", "SNDPD6_REVSND_LVL", 237},
        {&RQParamID::staticMetaObject, "ID", "MONITOR2_SOUNDPAD_LEVEL", 417},
        {&RQParamID::staticMetaObject, "ID", "NumberOfIDs", 418},
        {&RQMeterID::staticMetaObject, "ID", "InvalidID", -1},
        {&RQMeterID::staticMetaObject, "ID", "Input_Ch1", 0},
        {&RQMeterID::staticMetaObject, "ID", "Monitor2PostR", 52},
        {&RQMeterID::staticMetaObject, "ID", "NumberOfIDs", 53},
        {&RQDeviceEventID::staticMetaObject, "ID", "InvalidID", 0},
        {&RQDeviceEventID::staticMetaObject, "ID", "NumberOfIDs", 1},
        {&RQSystemEventID::staticMetaObject, "ID", "InvalidID", -1},
        {&RQSystemEventID::staticMetaObject, "ID", "NumberOfIDs", 0},
        {&RQSystemStatus::staticMetaObject, "Status", "InvalidStatus", -1},
        {&RQSystemStatus::staticMetaObject, "Status", "FirmwareUpdateMode", 3},
        {&RQSystemStatus::staticMetaObject, "Status", "NumberOfStatus", 4},
        {&RQParameterAccessorEnums::staticMetaObject, "ExpressionType", "Index", 0},
        {&RQParameterAccessorEnums::staticMetaObject, "ExpressionType", "Value", 2},
        {&RQParameterAccessorEnums::staticMetaObject, "ExpressionType", "ExpressionTypeMax", 3},
        {&RQMeterDataAccessorEnums::staticMetaObject, "ExpressionType", "InvalidExpressionType", -1},
        {&RQMeterDataAccessorEnums::staticMetaObject, "ExpressionType", "Text", 3},
        {&RQMeterDataAccessorEnums::staticMetaObject, "ExpressionType", "NumberOfExpressionTypes", 4},
        {&RQDeviceEnums::staticMetaObject, "DeviceStatus", "InvalidDeviceStatus", -1},
        {&RQDeviceEnums::staticMetaObject, "DeviceStatus", "Connected", 3},
        {&RQDeviceEnums::staticMetaObject, "DeviceStatus", "NumberOfDeviceStatus", 4},
        {&RQFirmwareUpdaterEnums::staticMetaObject, "UpdateResult", "InvalidUpdateResult", -1},
        {&RQFirmwareUpdaterEnums::staticMetaObject, "UpdateResult", "UpdateUnavailable", 2},
        {&RQFirmwareUpdaterEnums::staticMetaObject, "UpdateResult", "NumberOfUpdateResults", 3},
    };
    for (const Row& r : rows)
        EXPECT_EQ(valueOf(*r.mo, r.enumName, r.key), r.value) << r.mo->className() << "::" << r.key;
}

TEST(FrameworkEnums, IdentifierListsAreDenseAndComplete) {
    // Every id from 0 to count-1 has exactly one name, plus InvalidID and the count.
    for (const QMetaObject* mo : {&RQParamID::staticMetaObject, &RQMeterID::staticMetaObject}) {
        const QMetaEnum e = mo->enumerator(mo->indexOfEnumerator("ID"));
        const int count = valueOf(*mo, "ID", "NumberOfIDs");
        // The key count includes every name, even two names for one number. With 418 parameters
        // there must be 420 names. InvalidID and NumberOfIDs lie outside 0 to count-1, so once the
        // loop finds a name for each id there is none left over for a duplicate.
        ASSERT_EQ(e.keyCount(), count + 2) << mo->className();
        for (int id = 0; id < count; ++id)
            EXPECT_NE(e.valueToKey(id), nullptr) << mo->className() << " " << id;
    }
}

}  // namespace
