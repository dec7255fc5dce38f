// Writes the three notification sounds (memo.wav, reply.wav, message.wav)
// into the folder given: short bell-like chimes synthesised here, so the
// program ships no sound from elsewhere.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 22050;

struct Note {
    double frequency; // Hz
    double start;     // seconds
    double length;    // seconds
};

// A struck-bell tone: a few inharmonic partials under an exponential decay,
// with a short attack so the start does not click.
std::vector<int16_t> render(const std::vector<Note> &notes, double total)
{
    std::vector<double> mix(size_t(total * sampleRate), 0.0);
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.15}, {4.2, 0.06}};
    for (const Note &n : notes) {
        const size_t first = size_t(n.start * sampleRate);
        const size_t count = size_t(n.length * sampleRate);
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / sampleRate;
            const double attack = std::min(1.0, t / 0.004);
            const double decay = std::exp(-t * 6.0 / n.length);
            double v = 0;
            for (const auto &p : partials)
                v += p[1] * std::sin(2 * M_PI * n.frequency * p[0] * t) * std::exp(-t * p[0] * 2.0);
            mix[first + i] += 0.28 * attack * decay * v;
        }
    }
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        samples[i] = int16_t(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000));
    return samples;
}

void put32(std::ofstream &out, uint32_t v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(b, 4);
}

void put16(std::ofstream &out, uint16_t v)
{
    const char b[2] = {char(v), char(v >> 8)};
    out.write(b, 2);
}

bool writeWav(const std::string &path, const std::vector<int16_t> &samples)
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, sampleRate);
    put32(out, sampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-chimes FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    // A single soft note for a new status, a rising pair for a reply, a
    // three-note figure for a direct message: distinct without looking.
    const bool ok =
        writeWav(dir + "/memo.wav", render({{880.0, 0.0, 0.45}}, 0.5)) &&
        writeWav(dir + "/reply.wav", render({{784.0, 0.0, 0.3}, {1046.5, 0.12, 0.4}}, 0.55)) &&
        writeWav(dir + "/message.wav",
                 render({{659.3, 0.0, 0.3}, {880.0, 0.11, 0.3}, {1318.5, 0.22, 0.45}}, 0.7));
    if (!ok) {
        std::fprintf(stderr, "make-chimes: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
