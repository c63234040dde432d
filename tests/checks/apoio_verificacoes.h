#pragma once
// A scratch company database and a checks object built on it without the main window.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "checks/mensagens.h"
#include "checks/verificacoescadastro.h"
#include "db/connection.h"
#include "dbfixture.h"

// Keeps every message the object shows.
class MensagensGravadas : public checks::IMensagens {
public:
    void mostra(const QString& texto, checks::TipoMensagem tipo) override {
        textos.push_back(texto);
        tipos.push_back(tipo);
    }
    std::vector<QString> textos;
    std::vector<checks::TipoMensagem> tipos;
};

class BaseVerificacoes {
    testdb::TempDatabase tmp_;  // first in, last out: the connections go before the file

public:
    explicit BaseVerificacoes(testdb::Kind kind = testdb::Kind::Company) : tmp_(kind) {
        conexao.params() = tmp_.params();
        conexao.connect();
    }
    // One company row (CADCLI) with the year, state and database number given.
    void empresa(const char* mexer = "2022", const char* est = "ES", int db = -1, const char* cgc = "27.165.745/0001-67") {
        db::Params p{db::Value(cgc), db::Value(mexer), db::Value(est), db::Value(db)};
        conexao.execute("INSERT INTO CADCLI (CGC, MEXER, EST, DB, PCASP) VALUES (?, ?, ?, ?, 'S')", p);
    }
    std::unique_ptr<checks::TVerificacoesCadastro> cria(int db = -1, QStringList argumentos = {}) {
        checks::AmbienteVerificacoes amb;
        amb.parametros = tmp_.params();
        amb.numeroDB = [this] { return numeroContexto; };
        amb.mensagens = mensagens;
        amb.argumentos = std::move(argumentos);
        return std::make_unique<checks::TVerificacoesCadastro>(amb, QStringLiteral("1"), QString::fromStdString(tmp_.path()),
                                                               QStringLiteral("/nao/existe/TCE_PCASP.FDB"), true, db);
    }
    const std::string& caminho() const { return tmp_.path(); }

    db::Connection conexao;
    int numeroContexto = -1;  // what the company context reports
    std::shared_ptr<MensagensGravadas> mensagens = std::make_shared<MensagensGravadas>();
};
