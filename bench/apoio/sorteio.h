#pragma once
// Draws of the benchmark data: splitmix64 from a fixed seed, so that every database of a
// factor is made alike and runs can be repeated. The arithmetic is written out here rather
// than left to the standard library's distributions, which differ from one library to another.
#include <cmath>
#include <cstdint>
#include <iterator>

namespace bench {

class Sorteio {
public:
    explicit Sorteio(std::uint64_t semente) : estado_(semente) {}

    std::uint64_t proximo() {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from a to b, both included.
    long entre(long a, long b) { return a + static_cast<long>(proximo() % static_cast<std::uint64_t>(b - a + 1)); }
    // From 0 (included) to 1 (excluded).
    double fracao() { return static_cast<double>(proximo() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return fracao() < p; }
    // Spread evenly over the orders of magnitude between a and b, as prices and quantities are.
    double escala(double a, double b) { return std::exp(std::log(a) + fracao() * (std::log(b) - std::log(a))); }
    // Cents of an amount between a and b reais, spread as escala.
    std::int64_t centavos(double a, double b) { return std::llround(escala(a, b) * 100); }

    template <class Lista>
    const auto& um(const Lista& l) {
        return l[static_cast<std::size_t>(entre(0, static_cast<long>(std::size(l)) - 1))];
    }

private:
    std::uint64_t estado_;
};

}  // namespace bench
