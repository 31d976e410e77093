#pragma once
#include <QObject>

namespace AudioKit {

class AudioClip;
class SampleView;

// QML singleton "NewSampleView": makes sample views of clips. No state.
class SampleViewProvider : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("audio/AudioClip.h")
    Q_MOC_INCLUDE("audio/SampleView.h")

public:
    using QObject::QObject;
    // A parentless view of the clip with its format's decoder; null for a null clip or a
    // format without a decoder (Int32, or unusable).
    Q_INVOKABLE AudioKit::SampleView* fromClip(AudioKit::AudioClip* clip) const;
};

}  // namespace AudioKit
