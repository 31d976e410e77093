#pragma once
// Enumerations the screens use as values, with their final numbering. They live beside the
// stand-in models until the data-file and preset work brings its own headers.

#include <QObject>

namespace PresetManagement {
class PresetListOperation : public QObject {
    Q_OBJECT
public:
    enum Operation { Add = 0, Remove = 1, Modify = 2, Refresh = 3 };
    Q_ENUM(Operation)
};

class PresetCategoryID : public QObject {
    Q_OBJECT
public:
    enum ID {
        Invalid = -1,
        CH1Simple = 0,
        CH1VoiceWithoutVT = 1,
        CH1VoiceWithVT = 2,
        CH1MuscialInstruments = 3,
        CH2Voice = 4,
        CH2MusicalInstrumentsWithoutAmpSim = 5,
        CH2MusicalInstrumentsWithAmpSim = 6,
        FX1 = 7,
        FX2 = 8,
        SNDPD_FX = 9,
    };
    Q_ENUM(ID)
};

class PresetCategoryMask : public QObject {
    Q_OBJECT
public:
    enum Mask {
        None = 0,
        CH1Simple = 0x100,
        CH1Voice = 0x200,
        CH1VoiceVT = 0x400,
        CH1MI = 0x800,
        CH2Voice = 0x1000,
        CH2MI = 0x2000,
        CH2MIAmp = 0x4000,
        FX1 = 0x8000,
        FX2 = 0x10000,
        SNDPD_FX = 0x20000,
        All = -1,
    };
    Q_ENUM(Mask)
};
}  // namespace PresetManagement
