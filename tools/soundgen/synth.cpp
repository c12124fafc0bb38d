/*
 * Mixes tones and noise bursts into one mono float buffer, then treats the result as a whole. Both
 * add overloads walk their sound frame by frame, scale a waveform or held random value by the
 * envelope, and pass it to put, which sums it into s_. echo, soften, fade_out and normalise change
 * whatever s_ holds at that moment, so their order matters: a sound added after normalise can
 * exceed the requested peak.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {
constexpr double k_pi = 3.14159265358979323846;

// Smooths the step of a naive waveform at a phase wrap (polyBLEP), to keep high notes clean.
double blep(double t, double dt) {
  // Only samples within one phase step of the wrap change: the result climbs from 0 to 1 before it
  // and from -1 to 0 after it, so a saw passes through 0 there.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double oscillator(wave w, double phase, double dt, double duty) {
  switch (w) {
    case wave::sine:
      return std::sin(2 * k_pi * phase);
    case wave::triangle:
      return 1 - 4 * std::abs(phase - 0.5);
    case wave::saw:
      return 2 * phase - 1 - blep(phase, dt);
    case wave::square: {
      double v = phase < duty ? 1 : -1;
      v += blep(phase, dt);
      // The falling edge sits at duty, so the phase is shifted to make that edge look like a wrap;
      // adding 1 keeps fmod's argument from going negative.
      v -= blep(std::fmod(phase + 1 - duty, 1.0), dt);
      // Keep a narrow pulse centred on zero.
      return v - (2 * duty - 1);
    }
  }
  return 0;
}

double envelope(double t, double length, double attack, double release, double decay) {
  if (t < 0) return 0;
  double e = attack > 0 && t < attack ? t / attack : 1;
  // Decay stops at length, so the release fades linearly from the level reached there.
  if (decay > 0) e *= std::exp(-decay * std::min(t, length));
  if (t > length) e *= release > 0 ? std::max(0.0, 1 - (t - length) / release) : 0;
  return e;
}
}  // namespace

double midi_hz(double note) { return 440 * std::pow(2.0, (note - 69) / 12); }

buffer::buffer(double seconds, bool looping)
    : s_(std::size_t(std::llround(seconds * k_rate)), 0.0f), looping_(looping) {}

void buffer::put(long long i, double v) {
  const long long n = (long long)s_.size();
  if (looping_) {
    // The remainder keeps the sign of i: with n = 10, -1 stays -1 and becomes 9 below.
    i %= n;
    if (i < 0) i += n;
  } else if (i < 0 || i >= n) {
    return;
  }
  s_[std::size_t(i)] += float(v);
}

void buffer::add(const tone& t) {
  const long long first = std::llround(t.start * k_rate);
  const long long count = std::llround((t.length + t.release) * k_rate);
  // Glide is a rate per second in log frequency: 440 to 880 Hz over 0.5 s gives about 1.386,
  // passing 622 Hz halfway.
  const double glide = t.f1 > 0 ? std::log(t.f1 / t.f0) / std::max(t.length, 1e-6) : 0;
  double phase = 0;
  for (long long k = 0; k < count; ++k) {
    const double time = double(k) / k_rate;
    double f = t.f0 * std::exp(glide * std::min(time, t.length));
    if (t.vibrato > 0 && time > t.vibrato_delay)
      f *= std::pow(2.0, t.vibrato / 12 * std::sin(2 * k_pi * t.vibrato_hz * (time - t.vibrato_delay)));
    const double dt = f / k_rate;
    put(first + k,
        t.amp * envelope(time, t.length, t.attack, t.release, t.decay) * oscillator(t.shape, phase, dt, t.duty));
    // Accumulating phase, rather than computing it from time, keeps the wave continuous while the
    // pitch moves.
    phase += dt;
    phase -= std::floor(phase);
  }
}

void buffer::add(const noise& n) {
  const long long first = std::llround(n.start * k_rate);
  const long long count = std::llround((n.length + n.release) * k_rate);
  const double end_hz = n.hold_hz_end > 0 ? n.hold_hz_end : n.hold_hz;
  double held = 0;
  // Starting at 1 makes the first frame draw a value instead of playing the initial 0.
  double clock = 1;
  for (long long k = 0; k < count; ++k) {
    const double time = double(k) / k_rate;
    const double u = std::min(time / std::max(n.length, 1e-6), 1.0);
    clock += n.hold_hz * std::pow(end_hz / n.hold_hz, u) / k_rate;
    if (clock >= 1) {
      clock -= std::floor(clock);
      // xorshift32: the same noise on every run, so the clips are reproducible.
      seed_ ^= seed_ << 13;
      seed_ ^= seed_ >> 17;
      seed_ ^= seed_ << 5;
      held = double(seed_) / 2147483648.0 - 1;
    }
    put(first + k, n.amp * envelope(time, n.length, n.attack, n.release, n.decay) * held);
  }
}

void buffer::echo(double delay, double gain, int repeats) {
  // Repeats read this copy, so they never echo each other; gain 0.5 gives 0.5, 0.25, 0.125.
  const std::vector<float> dry = s_;
  const long long step = std::llround(delay * k_rate);
  double g = gain;
  for (int r = 1; r <= repeats; ++r, g *= gain)
    for (std::size_t i = 0; i < dry.size(); ++i) put((long long)i + step * r, g * dry[i]);
}

void buffer::soften(double cutoff_hz) {
  const double a = 1 - std::exp(-2 * k_pi * cutoff_hz / k_rate);
  // A looping buffer is filtered twice round, so the filter's state at the loop point matches.
  double y = 0;
  const int passes = looping_ ? 2 : 1;
  // A separate output lets the second pass read unfiltered samples again, carrying over only y.
  std::vector<float> out(s_.size());
  for (int p = 0; p < passes; ++p)
    for (std::size_t i = 0; i < s_.size(); ++i) {
      y += a * (s_[i] - y);
      out[i] = float(y);
    }
  s_ = std::move(out);
}

void buffer::fade_out(double seconds) {
  const std::size_t n = std::min(s_.size(), std::size_t(std::llround(seconds * k_rate)));
  // Counts back from the last sample, which becomes 0; with n = 4 the one before it is scaled by
  // 0.25.
  for (std::size_t i = 0; i < n; ++i) s_[s_.size() - 1 - i] *= float(i) / float(n);
}

void buffer::normalise(double peak) {
  float m = 0;
  for (float v : s_) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  const float k = float(peak / m);
  for (float& v : s_) v *= k;
}

}  // namespace soundgen
