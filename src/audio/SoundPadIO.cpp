/*
 * Publishes the pad sound types to QML under one uri. The anonymous types can be used there but
 * not created by name; SoundData can be created, and Utils is built on demand for each engine.
 */
#include "audio/SoundPadIO.h"

#include "audio/BinaryArray.h"
#include "audio/SoundData.h"
#include "audio/SoundDataList.h"
#include "audio/SoundPadIOUtils.h"

#include <QtQml/qqml.h>

namespace SoundPadIO {

void registerTypesInQml() {
    constexpr const char* kUri = "SoundPadIO";
    qmlRegisterAnonymousType<BinaryArray>(kUri, 1);
    qmlRegisterAnonymousType<SoundDataList>(kUri, 1);
    qmlRegisterType<SoundData>(kUri, 1, 0, "SoundData");
    qmlRegisterSingletonType<Utils>(kUri, 1, 0, "Utils", [](QQmlEngine*, QJSEngine*) -> QObject* { return new Utils; });
}

}  // namespace SoundPadIO
