// Driver that replaces libFuzzer in the normal (g++) build: feeds a fuzz target a fixed number
// of pseudo-random inputs from a fixed seed, so every test run repeats the same short smoke.
// Usage: <program> [runs] [seed]. The real fuzzing runs through scripts/fuzz-soak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20240601ull;
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> input;
    for (long i = 0; i < runs; ++i) {
        // Mostly short inputs, now and then a long one.
        const std::size_t size = (i % 16 == 15) ? random() % 8192 : random() % 512;
        input.resize(size);
        for (std::uint8_t& b : input) {
            b = static_cast<std::uint8_t>(random());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld inputs from seed %llu: ok\n", runs, seed);
    return 0;
}
