#pragma once
// Paired rounds: every side of a comparison runs once per round, in one order on even rounds
// and in the reverse order on odd ones, so that neither side always finds the caches the
// other left. Figures are the minimum and the median over the rounds of a per-round ratio,
// printed as
//     ratio <name> min <x> median <y> target <op> <z>
// one line per figure, so that a script can read them.
#include <functional>
#include <string>
#include <vector>

namespace bench {

class Rodadas {
public:
    // A side: its name and the work it times. The peak memory of each call is kept too.
    void lado(std::string nome, std::function<void()> corpo);
    // Runs the rounds; with `detalhar`, one line per round with the time of each side.
    void executar(int rodadas, bool detalhar = true);

    // Seconds and peak MB of each round of a side, in round order.
    const std::vector<double>& tempos(const std::string& nome) const;
    const std::vector<double>& picos(const std::string& nome) const;

    // Time of `numerador` over time of `denominador`, round by round.
    void razao(const std::string& nome, const std::string& numerador, const std::string& denominador,
               const std::string& op, double alvo) const;
    // Peak memory (MB) of a side.
    void pico(const std::string& nome, const std::string& ladoMedido, const std::string& op, double alvo) const;

private:
    struct Lado {
        std::string nome;
        std::function<void()> corpo;
        std::vector<double> tempos, picos;
    };
    const Lado& achar(const std::string& nome) const;
    std::vector<Lado> lados_;
};

// The figure line for the values of the rounds.
void imprimirRazao(const std::string& nome, std::vector<double> valores, const std::string& op, double alvo);
double mediana(std::vector<double> v);

}  // namespace bench
