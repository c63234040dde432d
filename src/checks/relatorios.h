#pragma once
// The checks object's two reports: the consistency report of the company database (with the
// extra-commitment repair across the previous year's database) and the funding-source field
// report. Each step is one small function, run in the order the lines must come out.
#include <QString>
#include <QStringList>
#include <string>
#include <utility>
#include <vector>

#include "checks/verificacoescadastro.h"
#include "db/query.h"
#include "db/value.h"

namespace checks {

// Number patterns of the report lines, with pt_BR separators: "#,##0.00" and "#,0.00" (thousands,
// two decimals), "#.0,00" (thousands, three decimals, no leading zero under one), "000000"
// (whole number, at least six digits, zero-filled). An unknown pattern raises ErroVerificacoes.
QString formataNumero(double valor, const QString& padrao);

// The previous year's company database: the year replaced where it stands as a whole four-digit
// token, only in the path part ("srv2022:/dados/2022/VORK2022.FDB" keeps its server name).
QString caminhoAnoAnterior(const QString& caminho, int ano);

// Rows of one statement, read at once so that updates may run while they are walked.
struct Resultado {
    std::vector<std::string> nomes;  // upper case
    std::vector<std::vector<db::Value>> linhas;
    bool vazio() const { return linhas.empty(); }
    int coluna(const std::string& nome) const;
    const db::Value& valor(std::size_t linha, const std::string& nome) const;
    QString texto(std::size_t linha, const std::string& nome) const;  // trimmed, NULL = ""
};

using ParametrosSql = std::vector<std::pair<std::string, db::Value>>;

class RelatoriosCadastro {
public:
    explicit RelatoriosCadastro(TVerificacoesCadastro& v) : v_(v) {}

    QStringList comErro();
    QStringList desconDetalhe();

private:
    Resultado consulta(db::Query& q, const QString& sql, const ParametrosSql& parametros = {});
    Resultado consulta(const QString& sql, const ParametrosSql& parametros = {}) { return consulta(v_.Qrx, sql, parametros); }
    void executa(const QString& sql, const ParametrosSql& parametros);
    // "AND <alias>.EMPRESA = :EMPRESA " when the object has a company code.
    QString condicaoEmpresa(const QString& alias) const;
    ParametrosSql parametrosAno(bool comEmpresa) const;
    ParametrosSql semInicio() const;  // end date and company only

    // Consistency report, in order.
    void saldosNegativos();
    void aPagarNegativo();
    void processadoNegativo();
    void liquidadoMaiorQueEmpenhado();
    void receitasForaDoExercicio();
    void empenhosForaDoExercicio();
    void separaSecoes();
    void empenhosOrcamentariosExtra();
    void ordensSemEmpenho();
    void controleVariacao();
    void categoriasExcluidasAudesp();
    void corrigeEmpenhosExtras();
    void divergenciasModulos();
    bool Conectou(const QString& caminho);

    // Funding-source field report, in order.
    QString RetParams(const QString& modulo, const QString& parametro);
    void preencheFontesExtras();
    bool preencheFontesExtras(const QString& tabela, const QString& alias, const QString& prefixo);
    void verificaFichas(bool receita, const QString& habilFonro);
    void sincronizaFonro(const QString& tabela);
    void divergenciasExtra(bool receita);
    void fontesStnVazias();
    QString VerificaMotivoErro(const QString& ficha, const QString& fichaExtra);
    // Header plus one line per row, nothing when the statement returns no rows.
    void listaFichas(const QString& sql, const QStringList& cabecalho);

    TVerificacoesCadastro& v_;
    QStringList linhas_;
};

}  // namespace checks
