// Graph settings come from the mixer (band parameters, rates, types) and from the window
// (canvas sizes): whatever they are, every point handed to a canvas must be finite.
//
// Input layout, read in order and padded with zeros when short:
//   x axis: min f64, max f64, canvas length f64, map type u8
//   y axis: the same
//   sampling rate i8, musical type i8
//   10 bands: on u8, filter type i8, F f64, G f64, Q f64
//   compressor: threshold f64, ratio f64, knee f64, gain f64
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/graph/CompCalc2.h"
#include "framework/graph/EqBandSet.h"
#include "framework/graph/GraphAxisMap.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    template <typename T>
    T take() {
        T v{};
        unsigned char bytes[sizeof(T)] = {};
        for (size_t i = 0; i < sizeof(T) && m_pos < m_size; ++i)
            bytes[i] = m_data[m_pos++];
        std::memcpy(&v, bytes, sizeof(T));
        return v;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void check(bool ok) {
    if (!ok)
        std::abort();
}

GraphAxisMap readAxis(Reader& in, bool reversed) {
    const double min = in.take<double>();
    const double max = in.take<double>();
    // Canvas sizes come from a window: keep them to what a screen can hold, sign included.
    const double len = std::fmod(in.take<double>(), 4096.0);
    const auto type = static_cast<GraphAxisMap::MapType>(in.take<uint8_t>() % 3);
    GraphAxisMap axis;
    axis.updateMapType(type, reversed);
    axis.updateAxisRange(min, max);
    axis.updateCanvasLen(len);
    return axis;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    const GraphAxisMap x = readAxis(in, false);
    const GraphAxisMap y = readAxis(in, true);
    EqBandSet bands;
    bands.setSamplingRate(in.take<int8_t>());
    bands.setMusicalType(in.take<int8_t>());
    for (int b = 0; b < EqBandSet::kBandCount; ++b) {
        bands.setBandOnOff(b, in.take<uint8_t>() & 1);
        bands.setBandFilterType(b, in.take<int8_t>());
        bands.setBandFilterParam(b, EqBandSet::F, in.take<double>());
        bands.setBandFilterParam(b, EqBandSet::G, in.take<double>());
        bands.setBandFilterParam(b, EqBandSet::Q, in.take<double>());
    }
    CompCalc2 comp;
    comp.setThreshold(in.take<double>());
    comp.setRatio(in.take<double>());
    comp.setKnee(in.take<double>());
    comp.setGain(in.take<double>());

    const std::vector<double> columns = x.sliceAxisRangeInCanvas(1.0);
    const std::vector<double> freqs = EqBandSet::generateFrequencyList(static_cast<int>(columns.size()));
    for (int band = 0; band <= EqBandSet::BandAll; ++band) {
        const std::vector<double> gains = bands.generateGainList(band, freqs);
        check(gains.size() == freqs.size());
        for (size_t i = 0; i < freqs.size(); ++i) {
            check(std::isfinite(gains[i]));
            check(std::isfinite(x.map(freqs[i])));
            check(std::isfinite(y.map(gains[i])));
        }
    }
    for (double input : columns) {
        check(std::isfinite(input));
        check(std::isfinite(x.map(input)));
        check(std::isfinite(y.map(comp.CalcCompressor(input))));
    }
    for (double v : x.sliceAxisRange(in.take<double>()))
        check(std::isfinite(x.map(v)));
    for (double v : y.logSliceAxisRange({1, 2, 5}))
        check(std::isfinite(y.map(v)));
    check(std::isfinite(x.remap(in.take<double>())));
    return 0;
}
