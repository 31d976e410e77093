/*
 * Computes equalizer curves for QML from band settings held in m_bands. The setters pass straight
 * through to it, and the generators convert between Qt lists and the standard vectors it works
 * with. generateGraphPath joins the two sides: frequencies and gains come from EqBandSet, their
 * canvas positions from the base class.
 */
#include "framework/RQEQGraphCalc.h"

#include <QPointF>
#include <vector>

// Both classes declare these enums and values cross over by number, so a new enumerator needs the
// same place in both. One value of each enum is checked here.
static_assert(int(RQEQGraphCalc::BandAll) == int(EqBandSet::BandAll));
static_assert(int(RQEQGraphCalc::FilterNone) == int(EqBandSet::FilterNone));
static_assert(int(RQEQGraphCalc::LPF_12dBSlope) == int(EqBandSet::LPF_12dBSlope));
static_assert(int(RQEQGraphCalc::Q) == int(EqBandSet::Q));
static_assert(int(RQEQGraphCalc::Rate96000Hz) == int(EqBandSet::Rate96000Hz));
static_assert(int(RQEQGraphCalc::Legacy) == int(EqBandSet::Legacy));

RQEQGraphCalc::RQEQGraphCalc(QObject* parent) : RQGraphCalc(parent) {
    // Relies on Band1 to Band10 being consecutive values.
    for (int band = Band1; band <= Band10; ++band)
        m_bandIds.append(band);
    setXMapType(GraphAxisMap::Logarithmic);
    setYMapType(GraphAxisMap::Linear);
}

RQEQGraphCalc::~RQEQGraphCalc() = default;

QVariantList RQEQGraphCalc::xScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const {
    return scaleLines(interval, xAxis(), dispMinus, dispPlus, useUnitPrefix);
}

QVariantList RQEQGraphCalc::yScaleLines(QVariant interval, bool dispMinus, bool dispPlus, bool useUnitPrefix) const {
    return scaleLines(interval, yAxis(), dispMinus, dispPlus, useUnitPrefix);
}

bool RQEQGraphCalc::setBandOnOff(BandID bandId, bool isBandOn) {
    return m_bands.setBandOnOff(bandId, isBandOn);
}

bool RQEQGraphCalc::setBandFilterType(BandID bandId, FilterType filterType) {
    return m_bands.setBandFilterType(bandId, filterType);
}

bool RQEQGraphCalc::setBandFilterParam(BandID bandId, ParamType paramType, double paramVal) {
    return m_bands.setBandFilterParam(bandId, paramType, paramVal);
}

void RQEQGraphCalc::setSamplingRate(SamplingRate samplingRate) {
    m_bands.setSamplingRate(samplingRate);
}

void RQEQGraphCalc::setMusicalType(MusicalType musicalType) {
    m_bands.setMusicalType(musicalType);
}

QList<double> RQEQGraphCalc::generateFrequencyList(int count) {
    const std::vector<double> freqs = EqBandSet::generateFrequencyList(count);
    return QList<double>(freqs.begin(), freqs.end());
}

QList<double> RQEQGraphCalc::generateGainList(BandID band, const QList<double>& freqs) const {
    // The result is matched to the frequencies by index, as generateGraphPath also relies on.
    const std::vector<double> gains = m_bands.generateGainList(band, std::vector<double>(freqs.begin(), freqs.end()));
    return QList<double>(gains.begin(), gains.end());
}

QVariantList RQEQGraphCalc::generateGraphPath(BandID bandId) const {
    // The cast makes a negative id huge, so one comparison refuses both ends: -1 becomes
    // 4294967295 with a 32-bit unsigned.
    if (static_cast<unsigned>(bandId) >= static_cast<unsigned>(NumberOfBandIDs))
        return {};
    // Only the number of plot positions is used. The frequencies depend on that count alone, not
    // on the limits of the x axis.
    const int n = static_cast<int>(plotXPositions().size());
    const std::vector<double> freqs = EqBandSet::generateFrequencyList(n);
    const std::vector<double> gains = m_bands.generateGainList(bandId, freqs);
    QVariantList points;
    points.reserve(n);
    // Each point pairs freqs[i] with gains[i], so the gain list must be at least as long as the
    // frequency list.
    for (std::size_t i = 0; i < freqs.size(); ++i)
        points.append(QPointF(canvasXFromGraphXVal(freqs[i]), canvasYFromGraphYVal(gains[i])));
    return points;
}
