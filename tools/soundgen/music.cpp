// The music loop: 16 bars at 135 beats per minute in C major, a square-wave lead over a triangle
// bass, an arpeggio in the second half, and noise drums. Every note's tail wraps round the end, so
// the loop is seamless.
#include "tools/soundgen/clips.h"

namespace soundgen {

namespace {

constexpr double k_step = 2450.0 / k_rate;  // one sixteenth note at 135 bpm, exactly 2450 frames
constexpr int k_bars = 16;
constexpr int k_steps_per_bar = 16;

// A note of a melody: MIDI number (0: rest) and length in sixteenths.
struct note {
  int midi;
  int steps;
};

// Chord roots (MIDI, bass octave) bar by bar: C G Am F C G F G | Am F C G Am F G G.
constexpr int k_roots[k_bars] = {36, 43, 45, 41, 36, 43, 41, 43, 45, 41, 36, 43, 45, 41, 43, 43};
// Whether each bar's chord is minor (the arpeggio's third).
constexpr bool k_minor[k_bars] = {false, false, true,  false, false, false, false, false,
                                  true,  false, false, false, true,  false, false, false};

// Sixteen bars of lead; each bar's lengths add up to 16.
constexpr note k_lead[] = {
    {76, 4}, {79, 2}, {76, 2}, {72, 4}, {74, 2}, {76, 2},  // C
    {74, 4}, {71, 2}, {74, 2}, {79, 6}, {0, 2},            // G
    {72, 4}, {76, 2}, {81, 2}, {79, 4}, {76, 4},           // Am
    {77, 4}, {76, 2}, {74, 2}, {72, 6}, {0, 2},            // F
    {76, 2}, {79, 2}, {84, 4}, {83, 2}, {79, 2}, {76, 4},  // C
    {74, 4}, {79, 4}, {83, 4}, {81, 2}, {79, 2},           // G
    {81, 4}, {79, 2}, {77, 2}, {76, 4}, {74, 4},           // F
    {74, 6}, {76, 2}, {74, 4}, {0, 4},                     // G
    {69, 2}, {72, 2}, {76, 4}, {81, 4}, {79, 4},           // Am
    {77, 4}, {81, 2}, {79, 2}, {77, 4}, {72, 4},           // F
    {76, 4}, {79, 4}, {84, 6}, {0, 2},                     // C
    {83, 4}, {81, 2}, {79, 2}, {74, 8},                    // G
    {84, 4}, {83, 2}, {81, 2}, {76, 4}, {81, 4},           // Am
    {81, 4}, {79, 2}, {77, 2}, {72, 8},                    // F
    {74, 2}, {79, 2}, {83, 2}, {86, 2}, {83, 4}, {79, 4},  // G
    {81, 4}, {83, 4}, {86, 4}, {0, 4},                     // G
};

double at(int bar, int step) { return (bar * k_steps_per_bar + step) * k_step; }

void add_drums(buffer& b, int bar) {
  const bool busy = bar >= 8;
  for (int s : {0, 8}) {
    b.add(tone{.start = at(bar, s),
               .length = 0.12,
               .f0 = 150,
               .f1 = 45,
               .shape = wave::sine,
               .amp = 0.55,
               .attack = 0.001,
               .release = 0.03,
               .decay = 14});
  }
  if (busy)
    b.add(tone{.start = at(bar, 10),
               .length = 0.1,
               .f0 = 140,
               .f1 = 45,
               .shape = wave::sine,
               .amp = 0.4,
               .attack = 0.001,
               .release = 0.03,
               .decay = 16});
  for (int s : {4, 12}) {
    b.add(noise{.start = at(bar, s),
                .length = 0.12,
                .amp = 0.3,
                .hold_hz = 9000,
                .hold_hz_end = 5000,
                .release = 0.03,
                .decay = 22});
    b.add(tone{.start = at(bar, s),
               .length = 0.05,
               .f0 = 200,
               .f1 = 160,
               .shape = wave::triangle,
               .amp = 0.2,
               .release = 0.02,
               .decay = 30});
  }
  for (int s = busy ? 0 : 2; s < k_steps_per_bar; s += busy ? 2 : 4)
    b.add(noise{.start = at(bar, s), .length = 0.03, .amp = 0.09, .hold_hz = 11025, .release = 0.01, .decay = 60});
}

void add_bass(buffer& b, int bar) {
  // Root, octave and fifth in eighths: a driving but simple line.
  const int pattern[8] = {0, 0, 12, 0, 7, 0, 12, 7};
  for (int i = 0; i < 8; ++i)
    b.add(tone{.start = at(bar, 2 * i),
               .length = k_step * 1.6,
               .f0 = midi_hz(k_roots[bar] + pattern[i]),
               .shape = wave::triangle,
               .amp = 0.42,
               .attack = 0.004,
               .release = 0.03,
               .decay = 3});
}

void add_arpeggio(buffer& b, int bar) {
  const int third = k_minor[bar] ? 3 : 4;
  const int chord[4] = {0, third, 7, 12};
  for (int s = 0; s < k_steps_per_bar; ++s)
    b.add(tone{.start = at(bar, s),
               .length = k_step * 0.6,
               .f0 = midi_hz(k_roots[bar] + 24 + chord[s % 4]),
               .duty = 0.125,
               .amp = 0.07,
               .attack = 0.002,
               .release = 0.02,
               .decay = 10});
}

void add_lead(buffer& b) {
  int step = 0;
  for (const note& n : k_lead) {
    if (n.midi > 0) {
      b.add(tone{.start = step * k_step,
                 .length = n.steps * k_step * 0.9,
                 .f0 = midi_hz(n.midi),
                 .duty = 0.25,
                 .amp = 0.2,
                 .attack = 0.006,
                 .release = 0.05,
                 .decay = 1.2,
                 .vibrato_hz = 5.5,
                 .vibrato = 0.15,
                 .vibrato_delay = 0.18});
    }
    step += n.steps;
  }
}

}  // namespace

buffer make_music() {
  buffer lead(k_bars * k_steps_per_bar * k_step, true);
  add_lead(lead);
  // A dotted-eighth echo gives the lead some room.
  lead.echo(3 * k_step, 0.3, 2);

  buffer b(k_bars * k_steps_per_bar * k_step, true);
  for (int bar = 0; bar < k_bars; ++bar) {
    add_drums(b, bar);
    add_bass(b, bar);
    if (bar >= 4) add_arpeggio(b, bar);
  }
  auto& s = b.samples();
  for (std::size_t i = 0; i < s.size(); ++i) s[i] += lead.samples()[i];
  b.soften(8000);
  b.normalise(0.7);
  return b;
}

}  // namespace soundgen
