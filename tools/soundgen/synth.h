#pragma once
// A tiny chiptune synthesiser: oscillators with pitch sweeps and envelopes, sample-and-hold noise,
// echoes, written into a float buffer. A looping buffer wraps tails around its end, so that the
// loop point is seamless.
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int k_rate = 22050;  // frames per second of every clip

enum class wave { square, triangle, saw, sine };

// One note or sweep.
struct tone {
  double start = 0;     // seconds from the start of the buffer
  double length = 0.1;  // seconds the note is held (the release comes after)
  double f0 = 440;      // Hz at the start
  double f1 = 0;        // Hz at the end of `length` (exponential glide); 0: no glide
  wave shape = wave::square;
  double duty = 0.5;         // square pulse width, 0..1
  double amp = 0.5;          // peak amplitude
  double attack = 0.005;     // seconds
  double release = 0.03;     // seconds of fade after `length`
  double decay = 0;          // exponential fall while held, 1/seconds (0: flat)
  double vibrato_hz = 0;     // vibrato rate
  double vibrato = 0;        // vibrato depth, semitones
  double vibrato_delay = 0;  // seconds before the vibrato starts
};

// A burst of noise; `hold_hz` sets its colour (the rate of new random values).
struct noise {
  double start = 0;
  double length = 0.1;
  double amp = 0.5;
  double hold_hz = 11025;  // at the start; lower sounds darker and crunchier
  double hold_hz_end = 0;  // at the end (0: unchanged)
  double attack = 0.001;
  double release = 0.02;
  double decay = 0;
};

class buffer {
 public:
  // A buffer of `seconds`; `looping` wraps writes past the end to the start.
  buffer(double seconds, bool looping);
  void add(const tone& t);
  void add(const noise& n);
  // Mixes in a copy of the buffer `delay` seconds later at `gain`, `repeats` times.
  void echo(double delay, double gain, int repeats);
  // A gentle one-pole low-pass (cutoff Hz) that takes the edge off naive waveforms.
  void soften(double cutoff_hz);
  // Fades the last `seconds` to silence, so that a cut tail does not click.
  void fade_out(double seconds);
  // Scales the whole buffer so that its loudest sample is `peak`.
  void normalise(double peak);
  std::vector<float>& samples() { return s_; }
  const std::vector<float>& samples() const { return s_; }
  bool looping() const { return looping_; }

 private:
  void put(long long i, double v);
  std::vector<float> s_;
  bool looping_;
  std::uint32_t seed_ = 0x9e3779b9u;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midi_hz(double note);

}  // namespace soundgen
