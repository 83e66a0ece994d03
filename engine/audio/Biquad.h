#pragma once
/// Second-order low-pass filter (the usual cookbook biquad), transposed direct form II.
#include <algorithm>
#include <cmath>

namespace isles {

/// Normalised coefficients of one biquad.
struct BiquadCoeffs {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    /// Low-pass at `cutoff` Hz with resonance `q`, for a stream at `sampleRate` Hz.
    static BiquadCoeffs LowPass(float cutoff, float q, float sampleRate) {
        // Kept below Nyquist, where the formula degenerates.
        float fc = std::clamp(cutoff, 10.f, 0.45f * sampleRate);
        float w0 = 2.f * 3.14159265358979f * fc / sampleRate;
        float cosw = std::cos(w0);
        float alpha = std::sin(w0) / (2.f * std::max(q, 0.1f));
        float a0 = 1.f + alpha;
        BiquadCoeffs c;
        c.b0 = (1.f - cosw) * 0.5f / a0;
        c.b1 = (1.f - cosw) / a0;
        c.b2 = c.b0;
        c.a1 = -2.f * cosw / a0;
        c.a2 = (1.f - alpha) / a0;
        return c;
    }
};

/// The running state of one biquad on one channel.
struct BiquadState {
    float z1 = 0, z2 = 0;

    /// Filters one sample.
    float Process(const BiquadCoeffs& c, float x) {
        float y = c.b0 * x + z1;
        z1 = c.b1 * x - c.a1 * y + z2;
        z2 = c.b2 * x - c.a2 * y;
        return y;
    }
    /// Clears denormal-sized leftovers so a silent tail costs nothing.
    void Flush() {
        if (std::fabs(z1) < 1e-15f) z1 = 0;
        if (std::fabs(z2) < 1e-15f) z2 = 0;
    }
};

}  // namespace isles
