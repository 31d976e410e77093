/*
 * Starts a sound with no bytes; the byte array is a child and is deleted with it.
 */
#include "audio/SoundData.h"

namespace SoundPadIO {

SoundData::SoundData(QObject* parent) : QObject(parent), m_pcm(new BinaryArray(this)) {
    m_format.setChannelConfig(QAudioFormat::ChannelConfigUnknown);
}

}  // namespace SoundPadIO
