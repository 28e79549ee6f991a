// Sound effects synthesised from oscillators, filtered noise and envelopes,
// written as 16-bit PCM mono WAV at 44.1 kHz.
#include <cstdio>
#include <functional>

#include "artgen.hpp"

namespace art {

namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2.f * kPi;

using Samples = std::vector<float>;

Samples make(float seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.f); }
float at_time(size_t i) { return static_cast<float>(i) / kRate; }

// Linear attack then exponential decay with time constant `decay`.
float env(float t, float attack, float decay) {
  // At attack + decay seconds the level has fallen to about 0.37.
  if (t < 0.f) return 0.f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

float white(Rng& rng) { return rng.uniform() * 2.f - 1.f; }

// Chamberlin state-variable filter; returns the band-pass output.
struct Svf {
  float low = 0, band = 0;
  float band_pass(float in, float freq, float q) {
    // Caps the frequency at 8820 Hz, because this filter type becomes unstable as f grows. low and
    // band carry over between calls, so each noise stream needs its own Svf, fed in sample order.
    const float f = 2.f * std::sin(kPi * std::min(freq, kRate * 0.2f) / kRate);
    low += f * band;
    const float high = in - low - band / q;
    band += f * high;
    return band;
  }
};

// A struck metal or glass tone: a few partials, each with its own decay.
void bell(Samples& s, float start, float freq, float amp, float decay,
          std::initializer_list<std::pair<float, float>> partials) {
  // Adds into the buffer instead of replacing it, so strikes can overlap. A start beyond the end
  // adds nothing.
  const size_t i0 = static_cast<size_t>(start * kRate);
  for (size_t i = i0; i < s.size(); ++i) {
    const float t = at_time(i - i0);
    float v = 0;
    int n = 0;
    for (auto [ratio, gain] : partials) {
      // Later partials die faster: with decay 0.16 the third one (n = 2) uses 0.16 / 2.6, about
      // 0.062 s.
      v += gain * std::sin(kTwoPi * freq * ratio * t) * env(t, 0.002f, decay / (1.f + n * 0.8f));
      ++n;
    }
    s[i] += amp * v;
  }
}

// Fades both ends to avoid clicks, then scales the peak to `peak`.
void finish(Samples& s, float fade_in, float fade_out, float peak = 0.85f) {
  const size_t in = static_cast<size_t>(fade_in * kRate), out = static_cast<size_t>(fade_out * kRate);
  for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / in;
  // Runs backwards from the last sample, which gets k = 0. Scaling comes after both fades, so the
  // loudest remaining sample lands on `peak`.
  for (size_t i = 0; i < out && i < s.size(); ++i) {
    const float k = 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / out);
    s[s.size() - 1 - i] *= k;
  }
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  // A silent buffer stays as it is; the test avoids dividing by zero.
  if (m > 0) for (float& v : s) v *= peak / m;
}

bool write_wav(const std::string& path, const Samples& s) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Writes the low byte first whatever the host's byte order, as WAV requires.
  auto u32 = [&](uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  const uint32_t data = static_cast<uint32_t>(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size excludes the first 8 bytes: 36 is the remaining 8 + 4 + 16 + 8 bytes of header before
  // the samples.
  u32(36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, then bytes per frame and bits per sample. All three must change together
  // with the sample format.
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(data);
  for (float v : s) {
    // Clamping keeps the value within 16 bits: -1 becomes -32767, stored as 0x8001.
    const long q = std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
    u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return std::fclose(f) == 0;
}

Samples button() {
  Samples s = make(0.06f);
  // A fixed seed repeats the same noise on every run. Each sound has its own generator, so editing
  // one leaves the others unchanged.
  Rng rng(1);
  Svf svf;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at_time(i);
    // Multiplying a falling pitch by t makes the heard frequency drop twice as fast, from 1250 to
    // about 625 Hz at the end rather than 937.5.
    const float pitch = 1250.f * (1.f - 0.25f * t / 0.06f);
    const float tone = 0.7f * std::sin(kTwoPi * pitch * t) * env(t, 0.0008f, 0.009f) +
                       0.35f * std::sin(kTwoPi * 620.f * t) * env(t, 0.0015f, 0.016f);
    const float tick = svf.band_pass(white(rng), 3200.f, 1.5f) * env(t, 0.0003f, 0.003f);
    s[i] = tone + 0.6f * tick;
  }
  finish(s, 0.0008f, 0.012f, 0.7f);
  return s;
}

Samples turn() {
  Samples s = make(0.34f);
  bell(s, 0.0f, 880.f, 0.8f, 0.16f, {{1.f, 1.f}, {2.f, 0.22f}, {3.01f, 0.08f}});
  // Enters at 0.105 s while the first note still rings, about a fifth higher (1318.5 / 880 =
  // 1.498).
  bell(s, 0.105f, 1318.5f, 0.9f, 0.14f, {{1.f, 1.f}, {2.f, 0.2f}, {3.01f, 0.06f}});
  finish(s, 0.002f, 0.05f, 0.75f);
  return s;
}

Samples coins() {
  Samples s = make(0.52f);
  Rng rng(7);
  const float times[] = {0.f, 0.042f, 0.085f, 0.15f, 0.205f, 0.27f, 0.33f, 0.4f};
  int n = 0;
  for (float t0 : times) {
    // Pitch, decay and click noise all draw from one generator, so adding or reordering hits
    // alters the ones that follow. amp falls from 1 to 0.44 at the eighth hit.
    const float f = rng.range(2500.f, 4600.f);
    const float amp = 1.f - n * 0.08f;
    bell(s, t0, f, amp, rng.range(0.04f, 0.09f), {{1.f, 1.f}, {1.48f, 0.5f}, {2.31f, 0.3f}, {3.7f, 0.15f}});
    // Contact click at each hit.
    Svf svf;
    const size_t i0 = static_cast<size_t>(t0 * kRate);
    // 600 samples are about 13.6 ms, by which time the 2 ms decay has made the click negligible.
    for (size_t i = i0; i < std::min(s.size(), i0 + 600); ++i)
      s[i] += 0.5f * amp * svf.band_pass(white(rng), 6000.f, 2.f) * env(at_time(i - i0), 0.0002f, 0.002f);
    ++n;
  }
  finish(s, 0.001f, 0.06f, 0.8f);
  return s;
}

Samples deal() {
  Samples s = make(0.12f);
  Rng rng(3);
  Svf a, b;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at_time(i);
    const float sweep = 1800.f + 2200.f * smoothstep(0.f, 0.09f, t);
    // Two filters in series narrow the noise band; each keeps its own state.
    const float v = b.band_pass(a.band_pass(white(rng), sweep, 1.f), sweep * 1.1f, 1.f);
    s[i] = v * env(t, 0.025f, 0.03f);
  }
  finish(s, 0.002f, 0.02f, 0.7f);
  return s;
}

Samples throw_card() {
  Samples s = make(0.15f);
  Rng rng(5);
  Svf snap, body;
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at_time(i);
    // One noise value feeds both filters, so crack and slap come from the same burst.
    const float n = white(rng);
    const float crack = snap.band_pass(n, 4200.f, 1.2f) * env(t, 0.0005f, 0.006f);
    const float slap = body.band_pass(n, 900.f, 1.4f) * env(t, 0.001f, 0.025f);
    const float f = 70.f + 90.f * std::exp(-t / 0.03f);
    // Phase is summed step by step because f slides from 160 towards 70 Hz; this keeps the wave
    // continuous at the intended pitch.
    phase += kTwoPi * f / kRate;
    const float thud = std::sin(phase) * env(t, 0.002f, 0.04f);
    s[i] = 0.9f * crack + 0.8f * slap + 0.7f * thud;
  }
  finish(s, 0.0005f, 0.03f, 0.8f);
  return s;
}

}  // namespace

bool write_sounds(const std::string& dir) {
  // The string becomes the file name, so the card sound is saved as throw.wav although its
  // function is throw_card. The loop stops at the first failure, leaving later sounds unwritten.
  const std::pair<const char*, std::function<Samples()>> all[] = {
      {"button", button}, {"turn", turn}, {"coins", coins}, {"deal", deal}, {"throw", throw_card}};
  for (const auto& [name, make_sound] : all) {
    if (!write_wav(dir + "/" + name + ".wav", make_sound())) {
      std::fprintf(stderr, "artgen: cannot write %s/%s.wav\n", dir.c_str(), name);
      return false;
    }
  }
  return true;
}

}  // namespace art
