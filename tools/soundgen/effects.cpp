// The effect clips: short, bright and distinct, so that each event reads by ear.
#include <cmath>

#include "tools/soundgen/clips.h"

namespace soundgen {

namespace {

// A boost pad: a rising double sweep with a whoosh under it.
buffer boost() {
  buffer b(0.6, false);
  b.add(tone{.length = 0.45,
             .f0 = 220,
             .f1 = 880,
             .duty = 0.5,
             .amp = 0.35,
             .release = 0.1,
             .vibrato_hz = 14,
             .vibrato = 0.4});
  b.add(tone{.start = 0.02, .length = 0.43, .f0 = 330, .f1 = 1320, .duty = 0.25, .amp = 0.2, .release = 0.1});
  b.add(noise{.length = 0.45, .amp = 0.25, .hold_hz = 1500, .hold_hz_end = 9000, .attack = 0.05, .release = 0.1});
  b.soften(7000);
  b.normalise(0.8);
  return b;
}

// A jump pad: a quick springy upward glide.
buffer jump() {
  buffer b(0.32, false);
  b.add(tone{.length = 0.22, .f0 = 260, .f1 = 780, .shape = wave::triangle, .amp = 0.6, .release = 0.08});
  b.add(tone{.length = 0.2, .f0 = 520, .f1 = 1560, .duty = 0.25, .amp = 0.18, .release = 0.08, .decay = 6});
  b.normalise(0.8);
  return b;
}

// Bumping a block or a wall: a short knock.
buffer hit1() {
  buffer b(0.18, false);
  b.add(noise{.length = 0.12, .amp = 0.5, .hold_hz = 7000, .hold_hz_end = 2500, .release = 0.03, .decay = 25});
  b.add(tone{.length = 0.1, .f0 = 140, .f1 = 70, .duty = 0.5, .amp = 0.45, .release = 0.04, .decay = 20});
  b.soften(6000);
  b.normalise(0.75);
  return b;
}

// Bumping a red block: a heavier, lower knock with a ring.
buffer hit2() {
  buffer b(0.32, false);
  b.add(noise{.length = 0.16, .amp = 0.45, .hold_hz = 4000, .hold_hz_end = 1200, .release = 0.04, .decay = 16});
  b.add(tone{.length = 0.2, .f0 = 110, .f1 = 55, .duty = 0.5, .amp = 0.5, .release = 0.06, .decay = 10});
  b.add(tone{.length = 0.22, .f0 = 392, .f1 = 370, .shape = wave::triangle, .amp = 0.25, .release = 0.06, .decay = 9});
  b.soften(5000);
  b.normalise(0.8);
  return b;
}

// Landing after air time: a soft low thud.
buffer hit3() {
  buffer b(0.28, false);
  b.add(tone{.length = 0.2, .f0 = 130, .f1 = 45, .shape = wave::sine, .amp = 0.8, .release = 0.06, .decay = 8});
  b.add(noise{.length = 0.08, .amp = 0.3, .hold_hz = 1800, .hold_hz_end = 600, .release = 0.03, .decay = 20});
  b.soften(3500);
  b.normalise(0.8);
  return b;
}

// A home run: a bright crack, then a whistle that flies away.
buffer homerun() {
  buffer b(1.05, false);
  b.add(noise{.length = 0.05, .amp = 0.7, .hold_hz = 11025, .release = 0.03, .decay = 30});
  b.add(tone{.length = 0.04, .f0 = 1400, .duty = 0.5, .amp = 0.3, .release = 0.02});
  b.add(tone{.start = 0.06,
             .length = 0.8,
             .f0 = 520,
             .f1 = 1900,
             .shape = wave::triangle,
             .amp = 0.5,
             .attack = 0.03,
             .release = 0.15,
             .decay = 1.5,
             .vibrato_hz = 9,
             .vibrato = 0.5,
             .vibrato_delay = 0.1});
  b.add(tone{.start = 0.06,
             .length = 0.8,
             .f0 = 1040,
             .f1 = 3800,
             .shape = wave::sine,
             .amp = 0.12,
             .attack = 0.05,
             .release = 0.15,
             .decay = 2});
  b.normalise(0.8);
  return b;
}

// Smashing a block while boosting: a crunch that falls apart.
buffer destroy2() {
  buffer b(0.5, false);
  b.add(noise{.length = 0.38, .amp = 0.6, .hold_hz = 9000, .hold_hz_end = 700, .release = 0.08, .decay = 6});
  b.add(tone{.length = 0.3, .f0 = 320, .f1 = 60, .duty = 0.25, .amp = 0.35, .release = 0.06, .decay = 5});
  b.add(tone{.start = 0.05, .length = 0.06, .f0 = 180, .f1 = 90, .duty = 0.5, .amp = 0.3, .release = 0.03});
  b.soften(7000);
  b.normalise(0.8);
  return b;
}

// Stage clear: an upward major arpeggio and a held top note over its chord.
buffer clear() {
  buffer b(1.45, false);
  const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 3; ++i)
    b.add(tone{.start = 0.1 * i, .length = 0.09, .f0 = midi_hz(notes[i]), .duty = 0.25, .amp = 0.35, .release = 0.03});
  b.add(tone{.start = 0.3,
             .length = 0.65,
             .f0 = midi_hz(notes[3]),
             .duty = 0.25,
             .amp = 0.35,
             .release = 0.35,
             .decay = 0.8,
             .vibrato_hz = 6,
             .vibrato = 0.25,
             .vibrato_delay = 0.15});
  b.add(tone{.start = 0.3,
             .length = 0.65,
             .f0 = midi_hz(76),
             .shape = wave::triangle,
             .amp = 0.3,
             .release = 0.35,
             .decay = 0.8});
  b.add(tone{.start = 0.3,
             .length = 0.65,
             .f0 = midi_hz(48),
             .shape = wave::triangle,
             .amp = 0.4,
             .release = 0.35,
             .decay = 0.8});
  b.echo(0.15, 0.25, 2);
  b.normalise(0.8);
  return b;
}

// Game over: three falling notes and a sagging, wobbling last one.
buffer over2() {
  buffer b(1.6, false);
  const double notes[] = {67, 64, 60};  // G4 E4 C4
  for (int i = 0; i < 3; ++i)
    b.add(tone{.start = 0.2 * i, .length = 0.17, .f0 = midi_hz(notes[i]), .duty = 0.5, .amp = 0.35, .release = 0.03});
  b.add(tone{.start = 0.6,
             .length = 0.7,
             .f0 = midi_hz(59),
             .f1 = midi_hz(53),
             .duty = 0.5,
             .amp = 0.35,
             .release = 0.25,
             .decay = 1.2,
             .vibrato_hz = 5,
             .vibrato = 0.35,
             .vibrato_delay = 0.1});
  b.add(tone{.start = 0.6,
             .length = 0.7,
             .f0 = midi_hz(43),
             .f1 = midi_hz(41),
             .shape = wave::triangle,
             .amp = 0.45,
             .release = 0.25,
             .decay = 1.2});
  b.soften(5000);
  b.normalise(0.8);
  return b;
}

// A time-attack entry is chosen: two rising blips.
buffer setup() {
  buffer b(0.24, false);
  b.add(tone{.length = 0.07, .f0 = midi_hz(84), .duty = 0.125, .amp = 0.4, .release = 0.02});
  b.add(tone{.start = 0.09, .length = 0.09, .f0 = midi_hz(91), .duty = 0.125, .amp = 0.4, .release = 0.05});
  b.normalise(0.7);
  return b;
}

// Pause and resume: a soft falling two-tone.
buffer pause() {
  buffer b(0.2, false);
  b.add(tone{.length = 0.06, .f0 = midi_hz(79), .shape = wave::triangle, .amp = 0.5, .release = 0.02});
  b.add(tone{.length = 0.06, .f0 = midi_hz(79), .duty = 0.5, .amp = 0.12, .release = 0.02});
  b.add(tone{.start = 0.08, .length = 0.07, .f0 = midi_hz(72), .shape = wave::triangle, .amp = 0.5, .release = 0.04});
  b.add(tone{.start = 0.08, .length = 0.07, .f0 = midi_hz(72), .duty = 0.5, .amp = 0.12, .release = 0.04});
  b.normalise(0.7);
  return b;
}

// An owned skin is chosen: one bright blip.
buffer select() {
  buffer b(0.12, false);
  b.add(tone{.length = 0.05, .f0 = midi_hz(88), .f1 = midi_hz(90), .duty = 0.25, .amp = 0.4, .release = 0.05});
  b.normalise(0.65);
  return b;
}

// A skin is unlocked: a fast sparkling climb with echoes.
buffer fresh_unlock() {
  buffer b(0.8, false);
  const double notes[] = {84, 88, 91, 96, 100};  // C6 E6 G6 C7 E7
  for (int i = 0; i < 5; ++i) {
    b.add(tone{.start = 0.055 * i,
               .length = 0.05,
               .f0 = midi_hz(notes[i]),
               .shape = wave::triangle,
               .amp = 0.45,
               .release = 0.06});
    b.add(
        tone{.start = 0.055 * i, .length = 0.04, .f0 = midi_hz(notes[i]), .duty = 0.125, .amp = 0.15, .release = 0.04});
  }
  b.add(tone{.start = 0.28,
             .length = 0.2,
             .f0 = midi_hz(96),
             .shape = wave::triangle,
             .amp = 0.35,
             .release = 0.2,
             .decay = 4,
             .vibrato_hz = 8,
             .vibrato = 0.2});
  b.echo(0.09, 0.35, 3);
  b.normalise(0.75);
  return b;
}

// The steering loop: tyre hiss with a faint squeal, one second that repeats without a seam.
buffer turn() {
  buffer b(1.0, true);
  b.add(noise{.length = 1.0, .amp = 0.6, .hold_hz = 6000, .attack = 0, .release = 0});
  b.soften(2200);
  // A slow swell (a whole number of cycles per loop) keeps the hiss from sounding static.
  auto& s = b.samples();
  const double pi = 3.14159265358979323846;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / k_rate;
    const double swell = 0.8 + 0.2 * std::sin(2 * pi * 3 * t);
    // Squeal: 1100 Hz wobbling 7 times a second; both whole per loop, so the phase meets itself.
    const double phase = 1100 * t + 30.0 / (2 * pi * 7) * std::sin(2 * pi * 7 * t);
    s[i] = float(s[i] * swell + 0.05 * std::sin(2 * pi * phase));
  }
  b.normalise(0.5);
  return b;
}

constexpr clip k_clips[] = {
    {"boost", boost},     {"jump", jump},         {"hit1", hit1},        {"hit2", hit2},   {"hit3", hit3},
    {"homerun", homerun}, {"destroy2", destroy2}, {"clear", clear},      {"over2", over2}, {"setup", setup},
    {"pause", pause},     {"select", select},     {"new", fresh_unlock}, {"turn", turn},   {"bgm", make_music},
};

}  // namespace

std::span<const clip> all_clips() { return k_clips; }

}  // namespace soundgen
