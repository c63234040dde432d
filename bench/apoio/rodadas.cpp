/*
 * Times the registered sides round by round and keeps one time and one peak per side and round,
 * matched by index. Sides are therefore to be registered with lado before the first executar;
 * razao and pico then look them up by name and print their figures through imprimirRazao.
 */
#include "rodadas.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "memoria.h"

namespace bench {

void Rodadas::lado(std::string nome, std::function<void()> corpo) {
    lados_.push_back({std::move(nome), std::move(corpo), {}, {}});
}

void Rodadas::executar(int rodadas, bool detalhar) {
    using Clock = std::chrono::steady_clock;
    for (int r = 0; r < rodadas; ++r) {
        std::vector<std::size_t> ordem(lados_.size());
        for (std::size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
        // r counts from 0: sides A, B, C run in that order in the first round and as C, B, A in
        // the second.
        if (r % 2 == 1) std::reverse(ordem.begin(), ordem.end());
        for (std::size_t i : ordem) {
            Lado& l = lados_[i];
            // The peak is reset before the clock starts and read after the time is taken, so
            // neither call counts in the seconds.
            zerarPico();
            const auto t0 = Clock::now();
            l.corpo();
            l.tempos.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            l.picos.push_back(picoMb());
        }
        if (detalhar) {
            std::printf("round %d:", r + 1);
            for (std::size_t k = 0; k < ordem.size(); ++k) {
                const Lado& l = lados_[ordem[k]];
                std::printf("%s %s %.3f s (%.0f MB)", k ? "," : "", l.nome.c_str(), l.tempos.back(), l.picos.back());
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    }
}

const Rodadas::Lado& Rodadas::achar(const std::string& nome) const {
    for (const Lado& l : lados_)
        if (l.nome == nome) return l;
    throw std::invalid_argument("no side named " + nome);
}

const std::vector<double>& Rodadas::tempos(const std::string& nome) const { return achar(nome).tempos; }
const std::vector<double>& Rodadas::picos(const std::string& nome) const { return achar(nome).picos; }

void Rodadas::razao(const std::string& nome, const std::string& numerador, const std::string& denominador,
                    const std::string& op, double alvo) const {
    const std::vector<double>& a = tempos(numerador);
    const std::vector<double>& b = tempos(denominador);
    std::vector<double> v;
    // Pairs rounds by index: 3 s over 2 s gives 1.5. A zero denominator gives 0 instead of a
    // division by zero.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) v.push_back(b[i] > 0 ? a[i] / b[i] : 0);
    imprimirRazao(nome, v, op, alvo);
}

void Rodadas::pico(const std::string& nome, const std::string& ladoMedido, const std::string& op, double alvo) const {
    imprimirRazao(nome, picos(ladoMedido), op, alvo);
}

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // An odd count takes the middle, {1, 2, 9} giving 2; an even one averages the middle two, {1,
    // 2, 4, 9} giving 3.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void imprimirRazao(const std::string& nome, std::vector<double> valores, const std::string& op, double alvo) {
    const double menor = valores.empty() ? 0 : *std::min_element(valores.begin(), valores.end());
    std::printf("ratio %s min %.3f median %.3f target %s %g\n", nome.c_str(), menor, mediana(valores), op.c_str(),
                alvo);
    std::fflush(stdout);
}

}  // namespace bench
