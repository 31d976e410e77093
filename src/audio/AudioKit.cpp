#include "audio/AudioKit.h"

#include "audio/AudioClip.h"
#include "audio/AudioDecoder.h"
#include "audio/AudioLog.h"
#include "audio/AudioRecorder.h"
#include "audio/PeakExtractor.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SampleView.h"
#include "audio/SampleViewProvider.h"
#include "audio/Trimmer.h"
#include "audio/WaveLoader.h"
#include "audio/WaveWriter.h"

#include <QtQml/qqml.h>

namespace AudioKit {

namespace {

constexpr const char* kUri = "AudioKit";

// The singletons hold no state: each engine gets its own, made on first use and owned by it.
template <class T>
void registerStateless(const char* name) {
    qmlRegisterSingletonType<T>(kUri, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* { return new T; });
}

}  // namespace

void registerTypesInQml() {
    qmlRegisterAnonymousType<AudioClip>(kUri, 1);
    qmlRegisterAnonymousType<SampleView>(kUri, 1);
    // The value type itself travels by its gadget; the name gives QML its enumeration
    // (AudioFormat.Int16).
    qmlRegisterUncreatableMetaObject(QuickAudioFormat::staticMetaObject, kUri, 1, 0, "AudioFormat",
                                     QStringLiteral("AudioFormat is a value type"));
    qmlRegisterType<AudioDecoder>(kUri, 1, 0, "AudioDecoder");
    qmlRegisterType<AudioRecorder>(kUri, 1, 0, "AudioRecorder");
    registerStateless<SampleViewProvider>("NewSampleView");
    registerStateless<PeakExtractor>("PeakExtractor");
    registerStateless<WaveLoader>("WaveLoader");
    registerStateless<WaveWriter>("WaveWriter");
    registerStateless<Trimmer>("Trimmer");
}

}  // namespace AudioKit
