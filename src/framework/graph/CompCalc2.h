#pragma once

// The static curve of a compressor: output level in dB for an input level in dB.
//   threshold  centre of the knee (dB)
//   ratio      slope reduction above the threshold, 0..1 (R:1 is given as 1 - 1/R)
//   knee       half-width of the soft knee (dB); 0 is a hard knee
//   gain       make-up gain added to every output (dB)
class CompCalc2 {
public:
    bool setThreshold(double threshold);
    // Clamped to 0..1; a NaN is taken as 0 (no compression).
    bool setRatio(double ratio);
    bool setKnee(double knee);
    bool setGain(double gain);

    double threshold() const { return m_threshold; }
    double ratio() const { return m_ratio; }
    double knee() const { return m_knee; }
    double gain() const { return m_gain; }

    // Continuous in value and slope: slope 1 below the knee, 1 - ratio above it, and a
    // parabola between threshold - knee and threshold + knee. A negative knee gives 0.
    double CalcCompressor(double input) const;

private:
    double m_threshold = 0.0;
    double m_ratio = 0.0;
    double m_knee = 0.0;
    double m_gain = 0.0;
};
