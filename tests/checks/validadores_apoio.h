#pragma once
// Companies of several states and years in one scratch database, one checks object each.
#include <map>
#include <memory>
#include <string>

#include "apoio_verificacoes.h"

namespace {

// One scratch database holding a company per state and year, each under its own number.
class Empresas {
public:
    checks::TVerificacoesCadastro& da(const char* uf, const char* ano, bool padrao = false, const char* cnpj = "00.000.000/0001-00") {
        const std::string chave = std::string(uf) + ano + (padrao ? "P" : "") + cnpj;
        auto it = objetos_.find(chave);
        if (it != objetos_.end()) return *it->second;
        const int numero = static_cast<int>(objetos_.size()) + 1;
        base_.empresa(ano, uf, numero, cnpj);
        checks::AmbienteVerificacoes amb;
        amb.parametros = base_.conexao.params();
        amb.mensagens = base_.mensagens;
        auto v = std::make_unique<checks::TVerificacoesCadastro>(amb, QStringLiteral("1"), QString::fromStdString(base_.caminho()),
                                                                 pcasp.isEmpty() ? QStringLiteral("/nao/existe/TCE_PCASP.FDB") : pcasp, padrao, numero);
        return *objetos_.emplace(chave, std::move(v)).first->second;
    }

private:
    BaseVerificacoes base_;
    std::map<std::string, std::unique_ptr<checks::TVerificacoesCadastro>> objetos_;

public:
    BaseVerificacoes& base() { return base_; }
    QString pcasp;  // PCASP database of the objects made from now on
};

}  // namespace
