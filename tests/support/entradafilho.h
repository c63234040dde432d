#pragma once
// Entry points of child processes: a test that needs a second process runs its own program
// again with ORVIK_ENTRADA_FILHO naming the entry, and the program's main runs that entry
// instead of the tests. An entry is no test: an ordinary run neither lists nor skips it.
//     ORVIK_ENTRADA_FILHO(CompactacaoQueSeraMorta) { ...; return 0; }
#include <QByteArray>
#include <map>
#include <string>

using EntradaFilho = int (*)();

inline std::map<std::string, EntradaFilho>& entradasFilho() {
    static std::map<std::string, EntradaFilho> entradas;
    return entradas;
}

struct RegistroEntradaFilho {
    RegistroEntradaFilho(const char* nome, EntradaFilho entrada) { entradasFilho()[nome] = entrada; }
};

// The environment that makes the program run `nome` as a child.
inline QByteArray variavelEntradaFilho() { return QByteArrayLiteral("ORVIK_ENTRADA_FILHO"); }

#define ORVIK_ENTRADA_FILHO(nome)                                                          \
    static int nome();                                                                     \
    [[maybe_unused]] static const RegistroEntradaFilho registro_##nome(#nome, &nome);      \
    static int nome()
