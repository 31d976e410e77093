#pragma once
#include <QAudioFormat>

namespace AudioKit::SampleDecoding {

// Turns the bytes of one little-endian sample into a value around [-1, 1].
using SampleDecoder = double (*)(const char* sample);

double decodeSample8LE(const char* sample);        // (byte - 128) / 127
double decodeSample16LE(const char* sample);       // value / 32767
double decodeSample32floatLE(const char* sample);  // the float itself

// The decoder for a format's samples, or null for an unusable format or one without a
// decoder (Int32).
SampleDecoder getPreferredSampleDecoder(const QAudioFormat& format);

}  // namespace AudioKit::SampleDecoding
