#pragma once
// The texts of the benchmark database, drawn from lists of the kind a municipality's records
// hold: people's and companies' names, streets and districts, CPF and CNPJ numbers, products
// with their units and prices, procurement objects and justifications. Drawn, not repeated:
// the files then compress as real ones do.
#include <cstdint>
#include <string>
#include <vector>

#include "sorteio.h"

namespace bench {

std::string nomePessoa(Sorteio& s);
// Formatted, with valid check digits ("123.456.789-09", "12.345.678/0001-95").
std::string cpf(Sorteio& s);
std::string cnpj(Sorteio& s);
std::string soDigitos(const std::string& texto);
std::string telefone(Sorteio& s, bool celular);
// Mailbox made from a name ("ana.lima@..." or "contato@...").
std::string email(Sorteio& s, const std::string& nome);
std::string logradouro(Sorteio& s);
std::string bairro(Sorteio& s);
std::string cep(Sorteio& s);
std::string complemento(Sorteio& s);

struct Cidade {
    const char* nome;
    const char* uf;
    int codigo;
};
// Mostly of Espírito Santo, some of the neighbouring states.
const Cidade& cidade(Sorteio& s);
const std::vector<Cidade>& cidades();

// Lines of business: each groups suppliers, products and procurement objects.
enum class Natureza { Compra, Servico, Obra };
struct Ramo {
    const char* empresa;  // in company names: "Distribuidora de Medicamentos"
    const char* objeto;   // in procurement objects: "medicamentos da farmácia básica"
    Natureza natureza;
};
const std::vector<Ramo>& ramos();
// A line drawn with the weights a municipality's procurements have.
int sortearRamo(Sorteio& s);

std::string nomeEmpresa(Sorteio& s, int ramo);
// A public body that keeps price records other bodies join ("Prefeitura Municipal de Cariacica").
std::string orgaoPublico(Sorteio& s);

struct Produto {
    std::string descricao;      // "Luva de procedimento em látex, tamanho M, caixa com 100 unidades"
    int unidade = 131;          // court unit code (table 22)
    std::int64_t centavos = 0;  // reference unit price
};
Produto produto(Sorteio& s, int ramo);

std::string secretaria(Sorteio& s);
// The object of a procurement of the line, for a department.
std::string objetoContratacao(Sorteio& s, int ramo, const std::string& secretaria, bool registroPrecos, bool direta);
// One to `frases` sentences of the kind justifications and reasons hold.
std::string justificativa(Sorteio& s, int frases);
// Reason of an amendment, an annulment, a suspension.
std::string motivoAditamento(Sorteio& s);
std::string motivoAnulacao(Sorteio& s);
std::string motivoSuspensao(Sorteio& s);
std::string cargoServidor(Sorteio& s);

}  // namespace bench
