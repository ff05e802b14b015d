// Makes every sound of the game from code: pickup chimes, jumps, hits, powerup
// jingles, fanfares, loops and the two background tracks. Writes 16-bit WAV files;
// tools/make_audio.sh turns them into the OGG files of content/audio.
//
//   synth_audio OUTDIR
//
// Everything is deterministic (fixed noise seeds), so a rerun gives the same files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SR = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2 * kPi;

using Mono = std::vector<float>;
struct Stereo {
    Mono l, r;
};

// ---------------------------------------------------------------- building blocks

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
    float Next() {  // [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// Band-limited steps keep saws and squares from sounding harsh.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Osc {
    double phase = 0;  // [0, 1)
    double Advance(double hz) {
        double dt = hz / SR;
        phase += dt;
        phase -= std::floor(phase);
        return dt;
    }
    float Sine(double hz) {
        float v = static_cast<float>(std::sin(kTau * phase));
        Advance(hz);
        return v;
    }
    float Tri(double hz) {
        float v = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        Advance(hz);
        return v;
    }
    float Saw(double hz) {
        double dt = hz / SR;
        double v = 2 * phase - 1 - PolyBlep(phase, dt);
        Advance(hz);
        return static_cast<float>(v);
    }
    float Pulse(double hz, double duty) {
        double dt = hz / SR;
        double v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, dt);
        double shifted = phase - duty;
        shifted -= std::floor(shifted);
        v -= PolyBlep(shifted, dt);
        Advance(hz);
        return static_cast<float>(v);
    }
};

// Trapezoidal state-variable filter (low, band and high pass from one state).
struct Svf {
    double ic1 = 0, ic2 = 0;
    double low = 0, band = 0, high = 0;
    void Run(double x, double cutoff, double q) {
        cutoff = std::clamp(cutoff, 20.0, SR * 0.45);
        double g = std::tan(kPi * cutoff / SR);
        double k = 1.0 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
    float Low(double x, double cutoff, double q = 0.707) {
        Run(x, cutoff, q);
        return static_cast<float>(low);
    }
    float Band(double x, double cutoff, double q = 0.707) {
        Run(x, cutoff, q);
        return static_cast<float>(band);
    }
    float High(double x, double cutoff, double q = 0.707) {
        Run(x, cutoff, q);
        return static_cast<float>(high);
    }
};

// Attack, decay to sustain, release after the note's length.
float Adsr(double t, double len, double a, double d, double s, double r) {
    auto held = [&](double u) {
        if (u < a) return u / a;
        if (u < a + d) return 1.0 - (1.0 - s) * (u - a) / d;
        return s;
    };
    if (t < 0) return 0;
    if (t < len) return static_cast<float>(held(t));
    double rel = t - len;
    if (rel >= r) return 0;
    return static_cast<float>(held(len) * (1.0 - rel / r));
}

// Percussive envelope: a short linear attack, then an exponential fall.
float Perc(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

int Samples(double seconds) { return static_cast<int>(std::lround(seconds * SR)); }

void MixInto(Mono& dst, const Mono& src, double at, float gain = 1.0f) {
    int off = Samples(at);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

// ---------------------------------------------------------------- levels

float Peak(const Mono& m) {
    float p = 0;
    for (float v : m) p = std::max(p, std::fabs(v));
    return p;
}

// The loudest 50 ms: what a listener hears as how loud a short cue is.
float LoudestRms(const Mono& m) {
    int w = Samples(0.05);
    double best = 0, sum = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        sum += static_cast<double>(m[i]) * m[i];
        if (i >= static_cast<size_t>(w)) sum -= static_cast<double>(m[i - w]) * m[i - w];
        best = std::max(best, sum / w);
    }
    return static_cast<float>(std::sqrt(best));
}

float Db(float lin) { return 20.0f * std::log10(std::max(lin, 1e-9f)); }
float FromDb(float db) { return std::pow(10.0f, db / 20.0f); }

// Scales a cue to a loudness target, never letting a peak pass -1 dBFS.
void Normalize(Mono& m, float targetRmsDb) {
    float rms = LoudestRms(m);
    if (rms <= 0) return;
    float gain = FromDb(targetRmsDb) / rms;
    float peak = Peak(m) * gain;
    if (peak > FromDb(-1.0f)) gain *= FromDb(-1.0f) / peak;
    for (float& v : m) v *= gain;
}

// Short fades so a one-shot starts and ends at silence (no clicks).
void Fades(Mono& m, double in = 0.002, double out = 0.015) {
    int a = std::min<int>(Samples(in), static_cast<int>(m.size()));
    int b = std::min<int>(Samples(out), static_cast<int>(m.size()));
    for (int i = 0; i < a; ++i) m[i] *= static_cast<float>(i) / a;
    for (int i = 0; i < b; ++i) m[m.size() - 1 - i] *= static_cast<float>(i) / b;
}

// Trims trailing near-silence so short cues stay short.
void TrimTail(Mono& m, float thresholdDb = -60.0f) {
    float th = Peak(m) * FromDb(thresholdDb);
    size_t end = m.size();
    while (end > 0 && std::fabs(m[end - 1]) < th) --end;
    m.resize(std::min(m.size(), end + Samples(0.01)));
}

// A loop whose end flows into its start: the tail past the loop length is faded
// over the head. Noise-like material (uncorrelated) fades with equal power, tones
// that line up across the seam with equal gain.
Mono MakeLoop(const Mono& longer, double loopSeconds, double crossfade, bool equalPower = true) {
    int n = Samples(loopSeconds), c = Samples(crossfade);
    Mono out(longer.begin(), longer.begin() + n);
    for (int i = 0; i < c && n + i < static_cast<int>(longer.size()); ++i) {
        double x = static_cast<double>(i) / c;
        double in = equalPower ? std::sin(x * kPi / 2) : x;
        double outGain = equalPower ? std::cos(x * kPi / 2) : 1 - x;
        out[i] = static_cast<float>(longer[i] * in + longer[n + i] * outGain);
    }
    return out;
}

// A small room: four combs and two all-passes (Schroeder). Adds air to the chimes.
Mono Room(const Mono& in, float wet, double size = 1.0, double extraTail = 0.3) {
    static const int combs[] = {1116, 1188, 1277, 1356};
    static const int alls[] = {556, 441};
    Mono out(in.size() + Samples(extraTail), 0.0f);
    Mono dry = in;
    dry.resize(out.size(), 0.0f);
    Mono sum(out.size(), 0.0f);
    for (int c : combs) {
        int len = static_cast<int>(c * size * 0.6);
        Mono buf(len, 0.0f);
        float lp = 0;
        for (size_t i = 0, k = 0; i < out.size(); ++i, k = (k + 1) % len) {
            float y = buf[k];
            lp = y * 0.6f + lp * 0.4f;
            buf[k] = dry[i] + lp * 0.78f;
            sum[i] += y * 0.25f;
        }
    }
    for (int a : alls) {
        int len = static_cast<int>(a * size * 0.6);
        Mono buf(len, 0.0f);
        for (size_t i = 0, k = 0; i < sum.size(); ++i, k = (k + 1) % len) {
            float b = buf[k];
            float y = -sum[i] + b;
            buf[k] = sum[i] + b * 0.5f;
            sum[i] = y;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = dry[i] + sum[i] * wet;
    return out;
}

// ---------------------------------------------------------------- effect voices

// A bell-like chime: a few partials that die away quickly, highest first, plus
// a tiny click of noise for sparkle.
Mono Chime(double hz, double len, float bright, uint32_t seed) {
    Mono m(Samples(len), 0.0f);
    const double ratios[] = {1.0, 2.0, 3.0, 4.2, 5.4};
    const double amps[] = {1.0, 0.55, 0.3, 0.22 * bright, 0.12 * bright};
    const double decays[] = {0.16, 0.09, 0.06, 0.035, 0.025};
    Rng rng(seed);
    Svf hp;
    for (int p = 0; p < 5; ++p) {
        Osc o;
        for (size_t i = 0; i < m.size(); ++i) {
            double t = static_cast<double>(i) / SR;
            m[i] += static_cast<float>(amps[p] * Perc(t, 0.002, decays[p] * len / 0.25)) * o.Sine(hz * ratios[p]);
        }
    }
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        m[i] += 0.25f * bright * Perc(t, 0.0005, 0.006) * hp.High(rng.Next(), 5000);
    }
    return m;
}

// A soft square "chip" tone with its own decay, for the classic coin sound.
Mono ChipTone(double hz, double len, double duty, double decay) {
    Mono m(Samples(len), 0.0f);
    Osc o;
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        m[i] = lp.Low(o.Pulse(hz, duty), 5500) * Perc(t, 0.002, decay) * 0.6f;
    }
    return m;
}

// A springy jump: a round tone whose pitch shoots up and wobbles as a spring does.
Mono Boing(double startHz, double endHz, double len, double wobbleHz, uint32_t seed) {
    Mono m(Samples(len), 0.0f);
    Osc o, sub;
    Rng rng(seed);
    Svf bp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double x = std::min(1.0, t / (len * 0.55));
        double glide = startHz * std::pow(endHz / startHz, 1 - (1 - x) * (1 - x));
        double wobble = 1.0 + 0.06 * std::sin(kTau * wobbleHz * t) * std::exp(-t / 0.08);
        double hz = glide * wobble;
        float env = Adsr(t, len * 0.5, 0.004, len * 0.2, 0.6, len * 0.45);
        float tone = 0.7f * o.Tri(hz) + 0.3f * sub.Sine(hz * 2);
        float air = 0.08f * bp.Band(rng.Next(), hz * 3, 2.0) * Perc(t, 0.002, 0.03);
        m[i] = (tone + air) * env;
    }
    return m;
}

// Noise through a resonant band-pass whose centre follows a curve.
Mono Whoosh(double len, const std::function<double(double)>& centre, double q, uint32_t seed,
            const std::function<float(double)>& env) {
    Mono m(Samples(len), 0.0f);
    Rng rng(seed);
    Svf f1, f2;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double c = centre(t);
        float v = f2.Low(f1.Band(rng.Next(), c, q), c * 2.5);
        m[i] = v * env(t);
    }
    return m;
}

// A soft low drum hit: a sine that drops in pitch, with a dull body of noise.
Mono Thump(double fromHz, double toHz, double len, double decay, float noise, uint32_t seed) {
    Mono m(Samples(len), 0.0f);
    Osc o;
    Rng rng(seed);
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double hz = toHz + (fromHz - toHz) * std::exp(-t / 0.035);
        float body = o.Sine(hz) * Perc(t, 0.002, decay);
        float n = lp.Low(rng.Next(), 900) * Perc(t, 0.001, 0.03) * noise;
        m[i] = body + n;
    }
    return m;
}

// A brassy note: stacked detuned saws through a filter that opens with the attack.
Mono Brass(double hz, double len, double release, float brightness) {
    Mono m(Samples(len + release), 0.0f);
    Osc a, b, c;
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        float env = Adsr(t, len, 0.02, 0.12, 0.75, release);
        double vib = 1.0 + 0.004 * std::sin(kTau * 5.5 * t) * std::min(1.0, t / 0.2);
        float s = (a.Saw(hz * vib) + b.Saw(hz * vib * 1.006) + c.Saw(hz * vib * 0.995)) / 3.0f;
        double cutoff = hz * (1.5 + brightness * 5.0 * Perc(t, 0.03, 0.25)) + 400;
        m[i] = lp.Low(s, cutoff, 0.9) * env;
    }
    return m;
}

// ---------------------------------------------------------------- the cues

Mono SweetPickup() {
    // Soft and friendly: the most frequent sound of the game.
    Mono m;
    MixInto(m, Chime(MidiHz(84), 0.22, 0.6f, 11), 0.0, 0.8f);   // C6
    MixInto(m, Chime(MidiHz(91), 0.25, 0.6f, 12), 0.055, 0.7f); // G6
    return Room(m, 0.12f, 0.7, 0.05);
}

Mono SilverCoinPickup() {
    Mono m;
    MixInto(m, Chime(MidiHz(88), 0.2, 1.0f, 21), 0.0, 0.8f);    // E6
    MixInto(m, Chime(MidiHz(95), 0.28, 1.0f, 22), 0.05, 0.8f);  // B6
    return Room(m, 0.15f, 0.7, 0.06);
}

Mono GoldCoinPickup() {
    // The classic coin: a short low note, then a ringing fourth above it.
    Mono m;
    MixInto(m, ChipTone(MidiHz(83), 0.07, 0.5, 0.05), 0.0, 0.6f);   // B5
    MixInto(m, ChipTone(MidiHz(88), 0.32, 0.5, 0.12), 0.065, 0.6f); // E6
    MixInto(m, Chime(MidiHz(83), 0.08, 0.8f, 31), 0.0, 0.4f);
    MixInto(m, Chime(MidiHz(88), 0.3, 0.8f, 32), 0.065, 0.5f);
    return Room(m, 0.12f, 0.8, 0.05);
}

Mono LargeGoldCoinPickup() {
    // Three quick notes up to a sparkling top.
    Mono m;
    const int notes[] = {79, 84, 88, 91};  // G5 C6 E6 G6
    for (int k = 0; k < 4; ++k) {
        double at = k * 0.045;
        double len = k == 3 ? 0.3 : 0.12;
        MixInto(m, ChipTone(MidiHz(notes[k]), len, 0.5, k == 3 ? 0.12 : 0.05), at, 0.45f);
        MixInto(m, Chime(MidiHz(notes[k]), len, 1.0f, 40 + k), at, 0.55f);
    }
    MixInto(m, Chime(MidiHz(103), 0.2, 1.0f, 49), 0.14, 0.25f);  // G7 glint
    return Room(m, 0.18f, 0.8, 0.03);
}

Mono Jump(int variation) {
    switch (variation) {
        case 0: return Boing(260, 720, 0.22, 28, 51);
        case 1: return Boing(300, 820, 0.2, 32, 52);
        default: return Boing(230, 640, 0.24, 24, 53);
    }
}

Mono SlideLoop() {
    // A steady rush of air with a slow swell; 1.2 s that loop without a seam.
    double loop = 1.2, xf = 0.25;
    auto centre = [&](double t) { return 1400 + 500 * std::sin(kTau * t / loop) + 200 * std::sin(kTau * 3 * t / loop); };
    Mono m = Whoosh(loop + xf, centre, 1.2, 61, [](double) { return 1.0f; });
    Svf hp;
    for (float& v : m) v = hp.High(v, 300);
    return MakeLoop(m, loop, xf);
}

Mono HitObstacle() {
    // A dull thud with a wooden knock on top: clear but not harsh.
    Mono m = Thump(170, 55, 0.35, 0.11, 0.5f, 71);
    Mono knock(Samples(0.08), 0.0f);
    Rng rng(72);
    Svf bp;
    for (size_t i = 0; i < knock.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        knock[i] = bp.Band(rng.Next(), 700, 3.0) * Perc(t, 0.001, 0.018) * 1.6f;
    }
    MixInto(m, knock, 0.0, 1.0f);
    return m;
}

Mono BoostPowerup() {
    // Sprint: a fast run up the scale over a rising rush of air.
    Mono m;
    const int notes[] = {72, 76, 79, 84, 88, 91};  // C5 E5 G5 C6 E6 G6
    for (int k = 0; k < 6; ++k) {
        MixInto(m, ChipTone(MidiHz(notes[k]), k == 5 ? 0.3 : 0.09, 0.25, k == 5 ? 0.15 : 0.05), k * 0.045, 0.5f);
        MixInto(m, Chime(MidiHz(notes[k] + 12), 0.1, 0.6f, 80 + k), k * 0.045, 0.15f);
    }
    double len = 0.55;
    Mono air = Whoosh(len, [&](double t) { return 600 * std::pow(8.0, t / len); }, 1.5, 89,
                      [&](double t) { return Adsr(t, len * 0.6, 0.15, 0.1, 0.8, len * 0.4) * 0.8f; });
    MixInto(m, air, 0.0, 0.5f);
    return Room(m, 0.15f, 0.9, 0.1);
}

Mono EnergyPowerup() {
    // A bright major arpeggio that settles into a shimmering chord.
    Mono m;
    const int notes[] = {79, 83, 86, 91};  // G5 B5 D6 G6
    for (int k = 0; k < 4; ++k) MixInto(m, Chime(MidiHz(notes[k]), 0.5 - k * 0.05, 0.9f, 90 + k), k * 0.06, 0.6f);
    Mono shimmer(Samples(0.6), 0.0f);
    Osc a, b, c;
    for (size_t i = 0; i < shimmer.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        float trem = 0.7f + 0.3f * static_cast<float>(std::sin(kTau * 12 * t));
        float env = Adsr(t, 0.3, 0.05, 0.1, 0.7, 0.3);
        shimmer[i] = (a.Sine(MidiHz(91)) + b.Sine(MidiHz(95)) + c.Sine(MidiHz(98))) / 3.0f * env * trem;
    }
    MixInto(m, shimmer, 0.2, 0.35f);
    return Room(m, 0.2f, 1.0, 0.15);
}

Mono GiantPowerup() {
    // Growing big: a fat tone that slides up an octave, then a chord stab.
    double len = 0.45;
    Mono m(Samples(len), 0.0f);
    Osc a, b, sub;
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double x = t / len;
        double hz = MidiHz(48 + 12 * x * x * (3 - 2 * x));  // C3 to C4, eased
        float s = 0.5f * a.Saw(hz) + 0.5f * b.Saw(hz * 1.007) + 0.5f * sub.Sine(hz / 2);
        m[i] = lp.Low(s, 300 + 2500 * x, 1.2) * Adsr(t, len, 0.02, 0.1, 0.9, 0.05) * 0.6f;
    }
    for (int note : {60, 64, 67, 72}) MixInto(m, Brass(MidiHz(note), 0.2, 0.2, 0.8f), len - 0.02, 0.3f);
    MixInto(m, Thump(120, 50, 0.3, 0.09, 0.2f, 101), len - 0.02, 0.6f);
    return Room(m, 0.15f, 1.0, 0.1);
}

Mono MagnetPowerup() {
    // A wobbly, magnetic warble bouncing between two chord tones.
    double len = 0.6;
    Mono m(Samples(len), 0.0f);
    Osc o, lfo;
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        int step = static_cast<int>(t / 0.075);
        const int seq[] = {76, 81, 85, 81, 88, 85, 88, 93};  // E5 A5 C#6 ...
        double hz = MidiHz(seq[std::min(step, 7)]) * (1.0 + 0.02 * lfo.Sine(14));
        float env = Adsr(t, len - 0.12, 0.01, 0.05, 0.8, 0.12);
        m[i] = lp.Low(o.Pulse(hz, 0.3), 3500) * env * 0.5f;
    }
    MixInto(m, Chime(MidiHz(93), 0.3, 0.8f, 111), len - 0.1, 0.3f);
    return Room(m, 0.18f, 0.9, 0.1);
}

Mono CoinPowerup() {
    // Obstacles turn into coins: a cascade of coin pings down a pentatonic scale.
    Mono m;
    const int notes[] = {96, 93, 91, 88, 86, 84, 81, 79, 84, 88};
    for (int k = 0; k < 10; ++k) {
        double at = k * 0.05 + (k >= 8 ? 0.05 : 0.0);
        MixInto(m, Chime(MidiHz(notes[k]), k == 9 ? 0.3 : 0.14, 1.0f, 120 + k), at, 0.5f);
        MixInto(m, ChipTone(MidiHz(notes[k]), 0.06, 0.5, 0.03), at, 0.25f);
    }
    return Room(m, 0.2f, 0.9, 0.1);
}

Mono GiantKick() {
    // A heavy kick, a cartoon "bonk" and the obstacle whooshing away.
    Mono m = Thump(200, 45, 0.4, 0.13, 0.6f, 131);
    Mono bonk(Samples(0.18), 0.0f);
    Osc o;
    Svf lp;
    for (size_t i = 0; i < bonk.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double hz = 420 * std::exp(-t / 0.12) + 180;
        bonk[i] = lp.Low(o.Pulse(hz, 0.5), 1800) * Perc(t, 0.002, 0.06) * 0.5f;
    }
    MixInto(m, bonk, 0.005, 0.7f);
    double len = 0.35;
    MixInto(m, Whoosh(len, [&](double t) { return 500 * std::pow(6.0, t / len); }, 1.5, 132,
                      [&](double t) { return Adsr(t, len * 0.3, 0.03, 0.05, 0.8, len * 0.7); }),
            0.05, 0.5f);
    return m;
}

Mono NanuAbility() {
    // Cranky Nanu's Frenzy: a quick brass pickup into a big major chord.
    Mono m;
    MixInto(m, Brass(MidiHz(67), 0.07, 0.05, 1.0f), 0.0, 0.5f);   // G4
    MixInto(m, Brass(MidiHz(72), 0.07, 0.05, 1.0f), 0.09, 0.5f);  // C5
    MixInto(m, Brass(MidiHz(76), 0.07, 0.05, 1.0f), 0.18, 0.5f);  // E5
    for (int note : {72, 76, 79, 84}) MixInto(m, Brass(MidiHz(note), 0.45, 0.25, 1.0f), 0.27, 0.35f);
    for (int k = 0; k < 4; ++k) MixInto(m, Chime(MidiHz(84 + k * 4 - (k == 3 ? 1 : 0)), 0.3, 1.0f, 140 + k), 0.27 + k * 0.04, 0.2f);
    MixInto(m, Thump(140, 50, 0.3, 0.1, 0.3f, 145), 0.27, 0.5f);
    return Room(m, 0.2f, 1.1, 0.2);
}

Mono SuperNanuAbility() {
    // Wonder Nanu takes off: a rising synth sweep that opens onto a bright chord.
    double rise = 0.5;
    Mono m(Samples(rise), 0.0f);
    Osc a, b;
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double x = t / rise;
        double hz = MidiHz(50 + 24 * x);
        float s = 0.5f * a.Saw(hz) + 0.5f * b.Saw(hz * 1.01);
        m[i] = lp.Low(s, 400 + 4000 * x * x, 2.5) * static_cast<float>(0.2 + 0.8 * x) * 0.5f;
    }
    for (int note : {74, 78, 81, 86}) MixInto(m, Brass(MidiHz(note), 0.4, 0.3, 1.2f), rise - 0.01, 0.3f);  // D major
    for (int k = 0; k < 5; ++k) MixInto(m, Chime(MidiHz(86 + (k % 3) * 4 + (k / 3) * 12 - (k % 3 == 2 ? 1 : 0)), 0.25, 1.0f, 150 + k), rise + k * 0.05, 0.2f);
    MixInto(m, Whoosh(rise, [&](double t) { return 800 * std::pow(6.0, t / rise); }, 2.0, 156,
                      [&](double t) { return static_cast<float>(t / rise); }),
            0.0, 0.4f);
    return Room(m, 0.22f, 1.1, 0.25);
}

Mono FlightLoop() {
    // A soft engine hum with a breath of wind; every wobble and every tone fits a
    // whole number of cycles into the 2 s loop, so the hum lines up at the seam.
    double loop = 2.0, xf = 0.25;
    Mono m(Samples(loop + xf), 0.0f);
    Osc a, b, c, d;
    Rng rng(161);
    Svf lp, wind;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double wob = std::sin(kTau * 2 * t / loop);  // two swells per loop
        double vib = 1.0 + 0.003 * std::sin(kTau * 12 * t / loop);
        float hum = 0.35f * a.Saw(147.0 * vib) + 0.35f * b.Saw(147.5 * vib) + 0.25f * c.Saw(220.5) + 0.3f * d.Sine(73.5);
        float tone = lp.Low(hum, 700 + 250 * wob, 1.1);
        float air = wind.Band(rng.Next(), 1200 + 400 * wob, 0.8) * 0.35f;
        m[i] = tone + air;
    }
    // Mostly tone, in phase across the seam: an equal-gain fade keeps its level.
    return MakeLoop(m, loop, xf, false);
}

Mono AbilityDestroysObstacle() {
    // A laser zap, then a round cartoon explosion.
    Mono m(Samples(0.16), 0.0f);
    Osc o, o2;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double hz = 200 + 2200 * std::exp(-t / 0.04);
        m[i] = (0.6f * o.Pulse(hz, 0.5) + 0.4f * o2.Saw(hz * 1.5)) * Perc(t, 0.001, 0.09) * 0.4f;
    }
    Svf lpz;
    for (float& v : m) v = lpz.Low(v, 6000);
    double len = 0.55;
    Mono boom(Samples(len), 0.0f);
    Rng rng(171);
    Svf lp;
    Osc low;
    for (size_t i = 0; i < boom.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double cutoff = 200 + 2800 * std::exp(-t / 0.09);
        boom[i] = lp.Low(rng.Next(), cutoff, 0.9) * Perc(t, 0.004, 0.14) * 1.4f +
                  low.Sine(55 + 60 * std::exp(-t / 0.05)) * Perc(t, 0.003, 0.12) * 0.7f;
    }
    MixInto(m, boom, 0.1, 1.0f);
    return Room(m, 0.15f, 1.0, 0.1);
}

// The resume's 3-2-1: a woodblock-like blip on each number, a rising pair on "GO!".
Mono CountdownTick() {
    Mono m;
    MixInto(m, ChipTone(MidiHz(81), 0.12, 0.25, 0.05), 0.0, 0.5f);  // A5
    MixInto(m, Chime(MidiHz(81), 0.14, 0.4f, 61), 0.0, 0.6f);
    return Room(m, 0.1f, 0.6, 0.04);
}

Mono CountdownGo() {
    Mono m;
    MixInto(m, ChipTone(MidiHz(86), 0.1, 0.5, 0.06), 0.0, 0.45f);   // D6
    MixInto(m, ChipTone(MidiHz(93), 0.32, 0.5, 0.14), 0.07, 0.5f);  // A6
    MixInto(m, Chime(MidiHz(86), 0.1, 0.9f, 62), 0.0, 0.5f);
    MixInto(m, Chime(MidiHz(93), 0.34, 0.9f, 63), 0.07, 0.6f);
    return Room(m, 0.15f, 0.8, 0.06);
}

// A coin landing in the counter: a tiny high tick, quiet beside the pickup itself.
Mono CoinToCounter() {
    Mono m;
    MixInto(m, Chime(MidiHz(100), 0.09, 0.7f, 64), 0.0, 0.7f);  // E7
    return m;
}

// A run lost: three notes falling to a soft thud, over before the summary shows.
Mono RunOver() {
    Mono m;
    const int notes[] = {76, 72, 67};  // E5 C5 G4
    for (int k = 0; k < 3; ++k) {
        double at = k * 0.16;
        MixInto(m, ChipTone(MidiHz(notes[k]), k == 2 ? 0.5 : 0.16, 0.35, k == 2 ? 0.22 : 0.08), at, 0.5f);
        MixInto(m, Chime(MidiHz(notes[k]), k == 2 ? 0.5 : 0.16, 0.3f, 65 + k), at, 0.35f);
    }
    MixInto(m, Thump(140, 60, 0.3, 0.12, 0.2f, 68), 0.32, 0.7f);
    return Room(m, 0.15f, 0.9, 0.1);
}

// The summary's score counting up: a dry, quiet tick, played a few times a second.
Mono SummaryCountTick() {
    Mono m;
    MixInto(m, ChipTone(MidiHz(88), 0.05, 0.5, 0.012), 0.0, 0.5f);  // E6
    MixInto(m, Chime(MidiHz(100), 0.05, 0.5f, 71), 0.0, 0.3f);
    return m;
}

// A star popping onto the summary: a bright two-note sparkle, a step higher per star.
Mono StarPop(int star) {
    const int roots[] = {84, 88, 91};  // C6 E6 G6
    const int root = roots[std::clamp(star, 0, 2)];
    Mono m;
    MixInto(m, ChipTone(MidiHz(root - 12), 0.07, 0.5, 0.03), 0.0, 0.35f);
    MixInto(m, Chime(MidiHz(root), 0.3, 0.9f, 72 + star), 0.02, 0.7f);
    MixInto(m, Chime(MidiHz(root + 7), 0.28, 1.0f, 75 + star), 0.07, 0.5f);
    return Room(m, 0.2f, 0.8, 0.08);
}

// A level bought: a rising arpeggio over a warm brass chord, ending on a bell.
Mono LevelUp() {
    Mono m;
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k) {
        const double at = k * 0.085;
        MixInto(m, ChipTone(MidiHz(notes[k]), 0.14, 0.35, 0.07), at, 0.4f);
        MixInto(m, Chime(MidiHz(notes[k] + 12), 0.16, 0.6f, 80 + k), at, 0.3f);
    }
    for (int pitch : {60, 64, 67, 72}) MixInto(m, Brass(MidiHz(pitch), 0.55, 0.25, 0.6f), 0.34, 0.22f);
    MixInto(m, Chime(MidiHz(96), 0.6, 1.0f, 85), 0.34, 0.45f);  // C7
    return Room(m, 0.25f, 1.0, 0.15);
}

Mono UiClick(double hz) {
    Mono m(Samples(0.06), 0.0f);
    Osc o;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        m[i] = o.Sine(hz * (1.0 + 0.5 * std::exp(-t / 0.004))) * Perc(t, 0.001, 0.014);
    }
    return m;
}

// ---------------------------------------------------------------- the music

// A note of a song, in beats.
struct Note {
    double beat, length;
    double pitch;  // MIDI
    float velocity;
};

// Steps of a grid, one token per step: a note name ("C5", "F#4", "Bb3") starts a
// note, "-" holds it, "." is a rest.
std::vector<Note> Parse(const std::string& text, double stepBeats, double startBeat, float velocity = 1.0f) {
    std::vector<Note> out;
    std::istringstream in(text);
    std::string tok;
    double beat = startBeat;
    Note* open = nullptr;
    while (in >> tok) {
        if (tok == "|") continue;
        if (tok == "-") {
            if (open) open->length += stepBeats;
        } else if (tok == ".") {
            open = nullptr;
        } else {
            static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
            int semis = base.at(tok[0]);
            size_t k = 1;
            if (tok[k] == '#') semis++, k++;
            else if (tok[k] == 'b') semis--, k++;
            int octave = std::stoi(tok.substr(k));
            out.push_back({beat, stepBeats, static_cast<double>(12 * (octave + 1) + semis), velocity});
            open = &out.back();
        }
        beat += stepBeats;
    }
    return out;
}

// Music renders into a loop: anything that rings past the end goes on at the start,
// so the track has no seam.
struct Song {
    double bpm;
    int bars;
    Stereo mix;
    int Length() const { return static_cast<int>(std::lround(bars * 4 * 60.0 / bpm * SR)); }
    double Sec(double beat) const { return beat * 60.0 / bpm; }
    void Init() {
        mix.l.assign(Length(), 0.0f);
        mix.r.assign(Length(), 0.0f);
    }
    void Add(const Mono& voice, double beat, float gain, float pan, Stereo* bus = nullptr) {
        Stereo& dst = bus ? *bus : mix;
        int n = Length();
        int off = static_cast<int>(std::lround(Sec(beat) * SR));
        float gl = gain * std::cos((pan + 1) * static_cast<float>(kPi) / 4);
        float gr = gain * std::sin((pan + 1) * static_cast<float>(kPi) / 4);
        for (size_t i = 0; i < voice.size(); ++i) {
            int k = (off + static_cast<int>(i)) % n;
            dst.l[k] += voice[i] * gl;
            dst.r[k] += voice[i] * gr;
        }
    }
};

// A feedback echo that runs over the loop twice, so its tail wraps around too.
void PingPongEcho(Stereo& bus, double delaySeconds, float feedback, float wet, Stereo& into) {
    int n = static_cast<int>(bus.l.size());
    int d = Samples(delaySeconds);
    Mono dl(d, 0.0f), dr(d, 0.0f);
    Svf lpl, lpr;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0, k = 0; i < n; ++i, k = (k + 1) % d) {
            float yl = dl[k], yr = dr[k];
            dl[k] = lpl.Low(bus.l[i] + yr * feedback, 4000);
            dr[k] = lpr.Low(yl * feedback, 4000);
            if (pass == 2) {
                into.l[i] += bus.l[i] + yl * wet;
                into.r[i] += bus.r[i] + yr * wet;
            }
        }
    }
}

// A wrap-around room for the whole mix (quiet, for air).
void LoopRoom(Stereo& mix, float wet) {
    for (Mono* ch : {&mix.l, &mix.r}) {
        Mono& x = *ch;
        int n = static_cast<int>(x.size());
        bool right = ch == &mix.r;
        static const int combs[] = {1557, 1617, 1491, 1422};
        Mono sum(n, 0.0f);
        for (int c : combs) {
            int len = c + (right ? 23 : 0);
            Mono buf(len, 0.0f);
            float lp = 0;
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0, k = 0; i < n; ++i, k = (k + 1) % len) {
                    float y = buf[k];
                    lp = y * 0.55f + lp * 0.45f;
                    buf[k] = x[i] + lp * 0.8f;
                    if (pass == 1) sum[i] += y * 0.25f;
                }
            }
        }
        for (int i = 0; i < n; ++i) x[i] += sum[i] * wet;
    }
}

// Instruments of the tracks.

Mono LeadVoice(double pitch, double seconds, float vel) {
    double hz = MidiHz(pitch);
    double release = 0.08;
    Mono m(Samples(seconds + release), 0.0f);
    Osc a, b;
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double vib = 1.0 + 0.005 * std::sin(kTau * 5.8 * t) * std::clamp((t - 0.12) / 0.15, 0.0, 1.0);
        float s = 0.6f * a.Pulse(hz * vib, 0.25) + 0.4f * b.Tri(hz * vib * 2);
        float env = Adsr(t, seconds * 0.92, 0.006, 0.12, 0.6, release);
        m[i] = lp.Low(s, 1800 + 3500 * Perc(t, 0.005, 0.12), 0.8) * env * vel;
    }
    return m;
}

Mono Marimba(double pitch, double seconds, float vel) {
    double hz = MidiHz(pitch);
    double len = std::max(0.25, seconds + 0.15);
    Mono m(Samples(len), 0.0f);
    Osc car, mod, over;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double idx = 1.6 * std::exp(-t / 0.02);
        double phaseMod = idx * std::sin(kTau * mod.phase);
        mod.Advance(hz * 4);
        car.Advance(hz);
        float s = static_cast<float>(std::sin(kTau * car.phase + phaseMod));
        s += 0.15f * over.Sine(hz * 10) * Perc(t, 0.001, 0.01);
        m[i] = s * Perc(t, 0.0015, 0.14 + 40.0 / hz * 0.3) * vel;
    }
    Fades(m, 0.0005, 0.02);
    return m;
}

// A plucked string (Karplus-Strong): a ukulele-like strum voice.
Mono Pluck(double pitch, double seconds, float vel, uint32_t seed) {
    double hz = MidiHz(pitch);
    int period = std::max(2, static_cast<int>(std::lround(SR / hz)));
    Mono line(period);
    Rng rng(seed);
    Svf lp;
    for (float& v : line) v = lp.Low(rng.Next(), hz * 6);
    double len = seconds + 0.25;
    Mono m(Samples(len), 0.0f);
    for (size_t i = 0, k = 0; i < m.size(); ++i) {
        size_t next = (k + 1) % period;
        float out = line[k];
        line[k] = 0.5f * (line[k] + line[next]) * 0.996f;
        k = next;
        double t = static_cast<double>(i) / SR;
        float damp = t > seconds ? static_cast<float>(std::exp(-(t - seconds) / 0.05)) : 1.0f;
        m[i] = out * vel * damp;
    }
    Fades(m, 0.001, 0.02);
    return m;
}

Mono Bass(double pitch, double seconds, float vel) {
    double hz = MidiHz(pitch);
    double release = 0.05;
    Mono m(Samples(seconds + release), 0.0f);
    Osc sub, tri, saw;
    Svf lp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        float env = Adsr(t, seconds * 0.9, 0.004, 0.08, 0.7, release);
        // A little saw through a closing filter gives the note a pluck phones can hear.
        float s = 0.6f * sub.Sine(hz) + 0.4f * tri.Tri(hz) + lp.Low(saw.Saw(hz), 300 + 1400 * Perc(t, 0.003, 0.06), 1.0) * 0.45f;
        m[i] = s * env * vel;
    }
    return m;
}

Mono StabChord(const std::vector<double>& pitches, double seconds, float vel) {
    Mono m;
    for (size_t k = 0; k < pitches.size(); ++k) {
        double hz = MidiHz(pitches[k]);
        Mono v(Samples(seconds + 0.06), 0.0f);
        Osc a, b;
        Svf lp;
        for (size_t i = 0; i < v.size(); ++i) {
            double t = static_cast<double>(i) / SR;
            float env = Adsr(t, seconds, 0.003, 0.06, 0.35, 0.06);
            float s = 0.5f * a.Saw(hz) + 0.5f * b.Pulse(hz * 1.004, 0.4);
            v[i] = lp.Low(s, 1200 + 2500 * Perc(t, 0.002, 0.05), 0.9) * env * vel / pitches.size();
        }
        MixInto(m, v, 0.0);
    }
    return m;
}

Mono Kick(float vel) {
    Mono m(Samples(0.32), 0.0f);
    Osc o;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        double hz = 48 + 110 * std::exp(-t / 0.03);
        m[i] = o.Sine(hz) * Perc(t, 0.001, 0.12) * vel;
    }
    Fades(m, 0.0005, 0.02);
    return m;
}

Mono Snare(float vel, uint32_t seed) {
    Mono m(Samples(0.22), 0.0f);
    Osc o;
    Rng rng(seed);
    Svf hp, bp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        float noise = hp.High(rng.Next(), 1500) * Perc(t, 0.001, 0.07);
        float clap = bp.Band(rng.Next(), 1800, 1.5) * Perc(t, 0.001, 0.02) * 1.2f;
        float tone = o.Sine(190 + 60 * std::exp(-t / 0.02)) * Perc(t, 0.001, 0.05) * 0.5f;
        m[i] = (0.6f * noise + clap + tone) * vel;
    }
    Fades(m, 0.0005, 0.02);
    return m;
}

Mono Hat(float vel, double decay, uint32_t seed) {
    Mono m(Samples(decay * 5 + 0.01), 0.0f);
    Rng rng(seed);
    Svf hp, bp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        float n = hp.High(bp.Band(rng.Next(), 9000, 0.7), 6000);
        m[i] = n * Perc(t, 0.0005, decay) * vel;
    }
    Fades(m, 0.0003, 0.005);
    return m;
}

Mono Shaker(float vel, uint32_t seed) {
    Mono m(Samples(0.09), 0.0f);
    Rng rng(seed);
    Svf hp;
    for (size_t i = 0; i < m.size(); ++i) {
        double t = static_cast<double>(i) / SR;
        m[i] = hp.High(rng.Next(), 5000) * Adsr(t, 0.03, 0.015, 0.02, 0.5, 0.04) * vel;
    }
    return m;
}

// Chord tones for a chord symbol such as "C", "Am", "F#m", "Bb".
std::vector<int> ChordTones(const std::string& name, int rootOctave) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    int root = base.at(name[0]);
    size_t k = 1;
    if (k < name.size() && name[k] == '#') root++, k++;
    else if (k < name.size() && name[k] == 'b') root--, k++;
    bool minor = k < name.size() && name[k] == 'm';
    int r = 12 * (rootOctave + 1) + root;
    return {r, r + (minor ? 3 : 4), r + 7};
}

void Finish(Song& s, float targetPeakDb) {
    float peak = 0;
    for (float v : s.mix.l) peak = std::max(peak, std::fabs(v));
    for (float v : s.mix.r) peak = std::max(peak, std::fabs(v));
    // A gentle soft clip on the loudest hits, then the peak to target.
    float pre = FromDb(targetPeakDb + 2.0f) / peak;
    for (Mono* ch : {&s.mix.l, &s.mix.r})
        for (float& v : *ch) v = std::tanh(v * pre * 1.1f) / 1.1f;
    peak = 0;
    for (float v : s.mix.l) peak = std::max(peak, std::fabs(v));
    for (float v : s.mix.r) peak = std::max(peak, std::fabs(v));
    float g = FromDb(targetPeakDb) / peak;
    for (Mono* ch : {&s.mix.l, &s.mix.r})
        for (float& v : *ch) v *= g;
}

// A section of a song: its bars' chords, its melody (one token per eighth note,
// "|" between bars, empty for none) and what plays in it.
struct Section {
    std::vector<std::string> chords;
    std::string melody;
    int octave = 0;          // the melody moved by octaves
    bool drums = true;       // kick and snare (hats and shakers always)
    bool busy = false;       // sixteenth-note arpeggios throughout
    bool fillAtEnd = true;   // a snare fill into the next section
};

// The main scene: C major, 128 beats a minute, 80 bars (2.5 minutes) in six
// sections, so the loop's seam comes round rarely: the theme, a minor-key answer,
// a drumless breakdown, the theme an octave up with arpeggios, a bridge, and the
// theme once more. Bouncy bass, off-beat stabs, a catchy pulse lead, marimba.
Stereo MainTheme() {
    const std::string themeA =
        "C5 E5 G5 - A5 G5 E5 - | D5 - G5 - B5 A5 G5 - | C5 E5 A5 - B5 A5 E5 - | F5 - A5 G5 F5 - E5 D5 | "
        "C5 E5 G5 - A5 G5 E5 G5 | B5 - D6 - B5 A5 G5 - | A5 - C6 - A5 G5 F5 A5 | G5 - - - D5 E5 F5 G5 | "
        "A5 - C6 A5 - C6 D6 C6 | B5 - D6 B5 - G5 A5 B5 | G5 - E5 G5 - B5 A5 G5 | A5 - E5 A5 - C6 B5 A5 | "
        "F5 A5 C6 - F6 - E6 D6 | D6 - B5 - G5 - A5 B5 | C6 - G5 E5 C6 - E6 - | D6 - B5 - G5 - D5 - |";
    const std::vector<std::string> chordsA = {"C", "G", "Am", "F", "C", "G", "F", "G",
                                              "F", "G", "Em", "Am", "F", "G", "C", "G"};
    const std::string answer =
        "A4 - C5 - E5 - D5 C5 | B4 - D5 - G5 - - . | C5 - E5 - A5 - G5 E5 | F5 - E5 - D5 - - . | "
        "A4 C5 E5 - A5 - G5 E5 | D5 - G5 - B5 - A5 G5 | E5 - A5 - C6 - B5 A5 | G5 - - - E5 - D5 - | "
        "F5 - A5 - C6 - A5 F5 | G5 - B5 - D6 - B5 G5 | E5 - G5 - C6 - G5 E5 | A5 - C6 - E6 - - . | "
        "D6 - C6 - A5 - F5 - | E5 - G5 - B5 - D6 - | C6 - B5 - A5 - G5 E5 | D5 - - - G5 - - . |";
    const std::vector<std::string> chordsB = {"Am", "G", "Am", "Dm", "Am", "G", "Am", "E",
                                              "F", "G", "C", "Am", "Dm", "Em", "F", "G"};
    const std::string breakdown =
        ". . . . E5 - - - | . . . . D5 - - - | . . . . C5 - - - | . . . . B4 - G4 - | "
        ". . . . E5 - - - | . . . . F5 - - - | . . . . G5 - - - | B5 - - - D6 - - - |";
    const std::vector<std::string> chordsC = {"Am", "F", "C", "G", "Am", "F", "Dm", "G"};
    const std::string bridge =
        "F5 - A5 - C6 - - . | G5 - B5 - D6 - - . | E5 - G5 - B5 - A5 G5 | A5 - - - E5 - - . | "
        "D5 - F5 - A5 - G5 F5 | G5 - B5 - D6 - C6 B5 | C6 - - - G5 - E5 - | D5 - E5 - F5 - G5 - |";
    const std::vector<std::string> chordsD = {"F", "G", "Em", "Am", "Dm", "G", "C", "G"};

    const std::vector<Section> sections = {
        {chordsA, themeA, 0, true, false, true},   {chordsB, answer, 0, true, false, true},
        {chordsC, breakdown, 0, false, true, true}, {chordsA, themeA, 1, true, true, true},
        {chordsD, bridge, 0, true, false, true},   {chordsA, themeA, 0, true, true, true},
    };
    int bars = 0;
    for (const Section& sec : sections) bars += static_cast<int>(sec.chords.size());
    Song s{128, bars, {}};
    s.Init();
    Stereo leadBus{Mono(s.Length(), 0.0f), Mono(s.Length(), 0.0f)};

    int songBar = 0;
    for (size_t si = 0; si < sections.size(); ++si) {
        const Section& sec = sections[si];
        const int count = static_cast<int>(sec.chords.size());
        const double start = songBar * 4.0;
        // An octave up, the pulse lead thins and a marimba doubles it.
        for (const Note& n : Parse(sec.melody, 0.5, start)) {
            double pitch = n.pitch + 12.0 * sec.octave;
            s.Add(LeadVoice(pitch, s.Sec(n.length), n.velocity), n.beat, sec.octave ? 0.2f : 0.32f, 0.15f, &leadBus);
            if (sec.octave || !sec.drums) s.Add(Marimba(pitch, s.Sec(n.length), 0.9f), n.beat, 0.2f, -0.2f, &leadBus);
        }
        for (int bar = 0; bar < count; ++bar, ++songBar) {
            auto tones = ChordTones(sec.chords[static_cast<size_t>(bar)], 2);
            const double b0 = songBar * 4.0;
            const uint32_t seed = static_cast<uint32_t>(songBar);
            if (sec.drums) {
                // Bass: root, octave bounce, a passing fifth.
                const double pattern[][3] = {{0, 0, 0.45}, {1, 12, 0.4}, {1.5, 0, 0.4}, {2, 0, 0.45},
                                             {2.5, 7, 0.4}, {3, 12, 0.4}, {3.5, 0, 0.4}};
                for (auto& p : pattern) s.Add(Bass(tones[0] + p[1], s.Sec(p[2]), 1.0f), b0 + p[0], 0.5f, 0.0f);
                // Off-beat chord stabs an octave up.
                std::vector<double> stab = {tones[0] + 24.0, tones[1] + 24.0, tones[2] + 24.0};
                for (int k = 0; k < 4; ++k) s.Add(StabChord(stab, s.Sec(0.2), 1.0f), b0 + k + 0.5, 0.22f, -0.25f);
            } else {
                // The breakdown: a held bass note and long, soft chords.
                s.Add(Bass(tones[0], s.Sec(3.5), 0.8f), b0, 0.45f, 0.0f);
                std::vector<double> pad = {tones[0] + 24.0, tones[1] + 24.0, tones[2] + 24.0};
                s.Add(StabChord(pad, s.Sec(1.6), 0.7f), b0, 0.18f, -0.25f);
                s.Add(StabChord(pad, s.Sec(1.6), 0.6f), b0 + 2, 0.15f, 0.25f);
            }
            if (sec.busy || (si == 0 && bar >= 8)) {
                // Marimba arpeggio in sixteenths.
                const int arp[] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 2, 1};
                for (int k = 0; k < 16; ++k) {
                    int i = arp[k];
                    double pitch = i == 3 ? tones[0] + 36.0 : tones[i] + 24.0;
                    s.Add(Marimba(pitch + 12, s.Sec(0.25), k % 4 == 0 ? 1.0f : 0.7f), b0 + k * 0.25, 0.14f, -0.5f);
                }
            } else if (bar % 2 == 1) {
                // A marimba answer on the last beat of every other bar.
                s.Add(Marimba(tones[2] + 36.0, s.Sec(0.25), 0.8f), b0 + 3.0, 0.14f, -0.5f);
                s.Add(Marimba(tones[1] + 36.0, s.Sec(0.25), 0.7f), b0 + 3.5, 0.14f, -0.5f);
            }
            if (sec.drums) {
                // Kick on the beats, snare on two and four.
                for (int k = 0; k < 4; ++k) s.Add(Kick(1.0f), b0 + k, 0.55f, 0.0f);
                s.Add(Snare(1.0f, 200 + seed), b0 + 1, 0.32f, 0.05f);
                s.Add(Snare(1.0f, 300 + seed), b0 + 3, 0.32f, 0.05f);
            }
            for (int k = 0; k < 8; ++k) {
                bool off = k % 2 == 1;
                s.Add(Hat(off ? 1.0f : 0.6f, off ? 0.04 : 0.02, 400 + seed * 8 + static_cast<uint32_t>(k)), b0 + k * 0.5,
                      sec.drums ? 0.08f : 0.05f, 0.3f);
            }
            // A snare fill into the middle and the end of each sixteen bars.
            const bool fill = (bar == count - 1 && sec.fillAtEnd) || (count == 16 && bar == 7);
            if (fill) {
                for (int k = 0; k < 4; ++k) s.Add(Snare(0.5f + 0.15f * k, 500 + seed * 4 + static_cast<uint32_t>(k)), b0 + 3 + k * 0.25, 0.25f, 0.05f);
            }
        }
    }
    PingPongEcho(leadBus, s.Sec(0.75), 0.3f, 0.35f, s.mix);
    LoopRoom(s.mix, 0.12f);
    Finish(s, -4.0f);
    return s.mix;
}

// The tutorial: F major, 112 beats a minute, 72 bars (2.6 minutes): the theme, a
// second tune over the same kind of chords, the theme on marimba alone, a quiet
// bridge without drums, and the theme again. Marimba melody, ukulele strums,
// soft bass, shaker and rim-like snare.
Stereo TutorialTheme() {
    const std::string themeA =
        "C5 - F5 - A5 - G5 F5 | D5 - F5 - A5 - - . | Bb4 - D5 - F5 - E5 D5 | C5 - E5 - G5 - - . | "
        "C5 - F5 - A5 - C6 A5 | D6 - C6 - A5 - F5 - | G5 - A5 Bb5 A5 - G5 F5 | E5 - G5 - C6 - - . | "
        "D5 - F5 - Bb5 - A5 G5 | E5 - G5 - C6 - Bb5 A5 | A5 - G5 - F5 - E5 - | D5 - F5 - A5 - - . | "
        "G5 - A5 - Bb5 - D6 - | C6 - Bb5 - A5 - G5 - | F5 - A5 - C6 - A5 - | F5 - - - - - . . |";
    const std::vector<std::string> chordsA = {"F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C",
                                              "Bb", "C", "Am", "Dm", "Gm", "C", "F", "F"};
    const std::string second =
        "A5 - - G5 F5 - D5 - | F5 - - E5 D5 - C5 - | D5 - F5 - Bb5 - A5 - | G5 - - - C5 - - . | "
        "A5 - - G5 F5 - A5 - | C6 - - Bb5 A5 - F5 - | G5 - Bb5 - D6 - C6 Bb5 | A5 - - - G5 - - . | "
        "F5 - A5 - C6 - - . | E5 - G5 - Bb5 - - . | D5 - F5 - A5 - G5 F5 | E5 - - - C5 - - . | "
        "D5 - F5 - G5 - A5 - | Bb5 - A5 - G5 - E5 - | F5 - - - A5 - - - | C6 - - - . . . . |";
    const std::vector<std::string> chordsB = {"Dm", "Bb", "Gm", "C", "Dm", "F", "Gm", "C",
                                              "F", "C", "Dm", "Am", "Bb", "Gm", "F", "C"};
    const std::string quiet =
        "A5 - - - - - . . | G5 - - - - - . . | F5 - - - - - . . | E5 - - - G5 - - . | "
        "D5 - - - - - . . | E5 - - - - - . . | F5 - - - A5 - - . | C6 - - - - - . . |";
    const std::vector<std::string> chordsC = {"F", "C", "Dm", "C", "Bb", "C", "F", "C"};

    struct Part {
        std::vector<std::string> chords;
        std::string melody;
        bool lead;   // the soft pulse voice doubles the marimba
        bool drums;
    };
    const std::vector<Part> parts = {
        {chordsA, themeA, true, true}, {chordsB, second, true, true}, {chordsA, themeA, false, true},
        {chordsC, quiet, false, false}, {chordsA, themeA, true, true},
    };
    int bars = 0;
    for (const Part& p : parts) bars += static_cast<int>(p.chords.size());
    Song s{112, bars, {}};
    s.Init();
    Stereo leadBus{Mono(s.Length(), 0.0f), Mono(s.Length(), 0.0f)};

    int songBar = 0;
    for (size_t pi = 0; pi < parts.size(); ++pi) {
        const Part& part = parts[pi];
        const int count = static_cast<int>(part.chords.size());
        for (const Note& n : Parse(part.melody, 0.5, songBar * 4.0)) {
            s.Add(Marimba(n.pitch, s.Sec(n.length), 1.0f), n.beat, 0.3f, 0.1f, &leadBus);
            if (part.lead) s.Add(LeadVoice(n.pitch, s.Sec(n.length), 0.5f), n.beat, 0.14f, 0.2f, &leadBus);
        }
        for (int bar = 0; bar < count; ++bar, ++songBar) {
            auto tones = ChordTones(part.chords[static_cast<size_t>(bar)], 2);
            const double b0 = songBar * 4.0;
            const uint32_t seed = static_cast<uint32_t>(songBar);
            if (part.drums) {
                const double pattern[][3] = {{0, 0, 0.9}, {1.5, 7, 0.4}, {2, 12, 0.9}, {3.5, 7, 0.4}};
                for (auto& p : pattern) s.Add(Bass(tones[0] + p[1], s.Sec(p[2]), 1.0f), b0 + p[0], 0.5f, 0.0f);
            } else {
                s.Add(Bass(tones[0], s.Sec(3.5), 0.8f), b0, 0.45f, 0.0f);
            }
            // Ukulele strums: down on the beat, up on the "and" of two and four; the
            // quiet part strums only on one and three.
            const double strums[][2] = {{0, 1.0}, {1, 0.7}, {1.5, 0.55}, {2, 0.9}, {3, 0.7}, {3.5, 0.55}};
            for (auto& st : strums) {
                if (!part.drums && st[0] != 0 && st[0] != 2) continue;
                std::vector<double> voicing = {tones[0] + 24.0, tones[1] + 24.0, tones[2] + 24.0, tones[0] + 36.0};
                for (size_t k = 0; k < voicing.size(); ++k) {
                    double delay = 0.012 * k;
                    s.Add(Pluck(voicing[k], s.Sec(0.4), static_cast<float>(st[1]),
                                600 + seed * 16 + static_cast<uint32_t>(k) + static_cast<uint32_t>(st[0] * 2)),
                          b0 + st[0] + delay / s.Sec(1.0), 0.16f, -0.35f);
                }
            }
            if (part.drums) {
                s.Add(Kick(0.9f), b0, 0.5f, 0.0f);
                s.Add(Kick(0.7f), b0 + 2.5, 0.42f, 0.0f);
                s.Add(Snare(0.7f, 700 + seed), b0 + 1, 0.22f, 0.1f);
                s.Add(Snare(0.7f, 800 + seed), b0 + 3, 0.22f, 0.1f);
            }
            for (int k = 0; k < 8; ++k)
                s.Add(Shaker(k % 2 ? 1.0f : 0.6f, 900 + seed * 8 + static_cast<uint32_t>(k)), b0 + k * 0.5,
                      part.drums ? 0.12f : 0.07f, 0.35f);
            if (bar == count - 1) {
                // A little marimba run leads into the next part.
                const int run[] = {65, 67, 69, 72};
                for (int k = 0; k < 4; ++k) s.Add(Marimba(run[k] + 12, s.Sec(0.25), 0.8f), b0 + 3 + k * 0.25, 0.18f, -0.4f);
            }
        }
    }
    PingPongEcho(leadBus, s.Sec(0.75), 0.25f, 0.3f, s.mix);
    LoopRoom(s.mix, 0.15f);
    Finish(s, -4.0f);
    return s.mix;
}

// ---------------------------------------------------------------- output

void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

bool WriteWav(const std::string& path, const std::vector<const Mono*>& channels) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    uint16_t ch = static_cast<uint16_t>(channels.size());
    uint32_t frames = static_cast<uint32_t>(channels[0]->size());
    uint32_t data = frames * ch * 2;
    out.write("RIFF", 4);
    Put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, ch);
    Put32(out, SR);
    Put32(out, SR * ch * 2);
    Put16(out, static_cast<uint16_t>(ch * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, data);
    for (uint32_t i = 0; i < frames; ++i) {
        for (const Mono* c : channels) {
            float v = std::clamp((*c)[i], -1.0f, 1.0f);
            Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
        }
    }
    return static_cast<bool>(out);
}

struct Cue {
    const char* file;
    std::function<Mono()> make;
    float loudnessDb;  // loudest 50 ms, in dBFS
    bool loop;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: synth_audio OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    // Frequent cues sit a little lower so a run full of sweets does not tire the ear.
    const std::vector<Cue> cues = {
        {"sweet_pickup", SweetPickup, -17, false},
        {"silver_coin_pickup", SilverCoinPickup, -16, false},
        {"gold_coin_pickup", GoldCoinPickup, -15, false},
        {"large_gold_coin_pickup", LargeGoldCoinPickup, -14, false},
        {"jump_1", [] { return Jump(0); }, -16, false},
        {"jump_2", [] { return Jump(1); }, -16, false},
        {"jump_3", [] { return Jump(2); }, -16, false},
        {"slide_loop", SlideLoop, -22, true},
        {"hit_obstacle", HitObstacle, -13, false},
        {"boost_powerup", BoostPowerup, -14, false},
        {"energy_powerup", EnergyPowerup, -14, false},
        {"giant_powerup", GiantPowerup, -14, false},
        {"magnet_powerup", MagnetPowerup, -15, false},
        {"coin_powerup", CoinPowerup, -14, false},
        {"giant_kick", GiantKick, -13, false},
        {"nanu_ability_activate", NanuAbility, -13, false},
        {"super_nanu_ability_activate", SuperNanuAbility, -13, false},
        {"super_nanu_ability_loop", FlightLoop, -21, true},
        {"ability_destroys_obstacle", AbilityDestroysObstacle, -13, false},
        {"countdown_tick", CountdownTick, -16, false},
        {"countdown_go", CountdownGo, -14, false},
        {"coin_to_counter", CoinToCounter, -24, false},
        {"run_over", RunOver, -14, false},
        {"summary_count_tick", SummaryCountTick, -26, false},
        {"star_pop_1", [] { return StarPop(0); }, -15, false},
        {"star_pop_2", [] { return StarPop(1); }, -15, false},
        {"star_pop_3", [] { return StarPop(2); }, -15, false},
        {"level_up", LevelUp, -14, false},
        {"ui_click", [] { return UiClick(1100); }, -18, false},
        {"ui_back", [] { return UiClick(700); }, -18, false},
    };
    int failures = 0;
    for (const Cue& c : cues) {
        Mono m = c.make();
        if (!c.loop) {
            TrimTail(m);
            Fades(m);
        }
        Normalize(m, c.loudnessDb);
        std::string path = dir + "/" + c.file + ".wav";
        if (!WriteWav(path, {&m})) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-30s %6.3f s  peak %6.1f dB  loudest %6.1f dB\n", c.file, m.size() / double(SR), Db(Peak(m)),
                    Db(LoudestRms(m)));
    }
    const std::pair<const char*, std::function<Stereo()>> songs[] = {{"music_main", MainTheme},
                                                                     {"music_tutorial", TutorialTheme}};
    for (const auto& [file, make] : songs) {
        Stereo st = make();
        std::string path = dir + "/" + file + ".wav";
        if (!WriteWav(path, {&st.l, &st.r})) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-30s %6.3f s  peak %6.1f dB  loop seam %.4f\n", file, st.l.size() / double(SR),
                    Db(std::max(Peak(st.l), Peak(st.r))), std::fabs(st.l.back() - st.l.front()));
    }
    return failures ? 1 : 0;
}
