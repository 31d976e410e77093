#pragma once
#include <QList>
#include <QVariantList>

#include "framework/RQGraphCalc.h"
#include "framework/graph/EqBandSet.h"

// The EQ graph's calculator: up to ten bands (on/off, filter type, F, G, Q), designed as the
// mixer designs them and drawn as one band's curve or the sum of all. Frequency on a
// logarithmic x axis, gain on a linear y axis. QML type of ruvaka.rqframework. GUI thread only.
// None of the setters emits or recomputes anything: the caller repaints.
class RQEQGraphCalc : public RQGraphCalc {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double freqMin READ graphXMin WRITE setGraphXMin NOTIFY graphXMinChanged)
    Q_PROPERTY(double freqMax READ graphXMax WRITE setGraphXMax NOTIFY graphXMaxChanged)
    Q_PROPERTY(double gainMin READ graphYMin WRITE setGraphYMin NOTIFY graphYMinChanged)
    Q_PROPERTY(double gainMax READ graphYMax WRITE setGraphYMax NOTIFY graphYMaxChanged)
    Q_PROPERTY(QVariantList bandIds READ bandIds NOTIFY bandIdsChanged)

public:
    enum BandID {
        InvalidBandID = -1,
        Band1 = 0, Band2 = 1, Band3 = 2, Band4 = 3, Band5 = 4,
        Band6 = 5, Band7 = 6, Band8 = 7, Band9 = 8, Band10 = 9,
        BandAll = 10,
        NumberOfBandIDs = 11
    };
    Q_ENUM(BandID)
    enum FilterType {
        InvalidFilterType = -1,
        PEQ = 0, BandPass = 1, LowShelf = 2, HighShelf = 3,
        HPF_6dBSlope = 4, HPF_12dBSlope = 5, HPF_18dBSlope = 6, HPF_24dBSlope = 7,
        LPF_6dBSlope = 8, LPF_12dBSlope = 9,
        FilterNone = 10,
        NumberOfFilterTypes = 11
    };
    Q_ENUM(FilterType)
    enum ParamType { InvalidParamType = -1, F = 0, G = 1, Q = 2, NumberOfParamTypes = 3 };
    Q_ENUM(ParamType)
    enum SamplingRate {
        InvalidSamplingRate = -1,
        Rate44100Hz = 0, Rate48000Hz = 1, Rate88200Hz = 2, Rate96000Hz = 3,
        NumberOfSamplingRates = 4
    };
    Q_ENUM(SamplingRate)
    enum MusicalType {
        InvalidSMusicalType = -1,
        Precise = 0, Aggressive = 1, Smooth = 2, Legacy = 3,
        NumberOfMusicalTypes = 4
    };
    Q_ENUM(MusicalType)

    explicit RQEQGraphCalc(QObject* parent = nullptr);
    ~RQEQGraphCalc() override;

    QVariantList bandIds() const { return m_bandIds; }

    Q_INVOKABLE QVariantList xScaleLines(QVariant interval, bool dispMinus = false, bool dispPlus = false,
                                         bool useUnitPrefix = true) const;
    Q_INVOKABLE QVariantList yScaleLines(QVariant interval, bool dispMinus = false, bool dispPlus = false,
                                         bool useUnitPrefix = false) const;

    Q_INVOKABLE double canvasXFromFreq(double freq) const { return canvasXFromGraphXVal(freq); }
    Q_INVOKABLE double canvasYFromGain(double gain) const { return canvasYFromGraphYVal(gain); }
    Q_INVOKABLE double freqFromCanvasX(double canvasX) const { return graphXValFromCanvasX(canvasX); }
    Q_INVOKABLE double gainFromCanvasY(double canvasY) const { return graphYValFromCanvasY(canvasY); }

    Q_INVOKABLE bool setBandOnOff(RQEQGraphCalc::BandID bandId, bool isBandOn);
    Q_INVOKABLE bool setBandFilterType(RQEQGraphCalc::BandID bandId, RQEQGraphCalc::FilterType filterType);
    Q_INVOKABLE bool setBandFilterParam(RQEQGraphCalc::BandID bandId, RQEQGraphCalc::ParamType paramType,
                                        double paramVal);
    Q_INVOKABLE void setSamplingRate(RQEQGraphCalc::SamplingRate samplingRate);
    Q_INVOKABLE void setMusicalType(RQEQGraphCalc::MusicalType musicalType);

    // QPointF per canvas column for one band (0..9) or the sum of all (BandAll); empty for
    // any other band and while the x axis has no valid setting.
    Q_INVOKABLE QVariantList generateGraphPath(RQEQGraphCalc::BandID bandId) const;

    static QList<double> generateFrequencyList(int count);
    // dB per frequency; BandAll sums the ten bands.
    QList<double> generateGainList(BandID band, const QList<double>& freqs) const;

    const EqBandSet& bands() const { return m_bands; }

signals:
    // Declared for QML bindings; the band ids never change.
    void bandIdsChanged();

private:
    QVariantList m_bandIds;
    EqBandSet m_bands;
};
