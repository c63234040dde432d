#pragma once
// The PCASP rules service: per-state and per-year answers about the public-sector chart of
// accounts for one company database, reached through IPCASP and shared by reference count.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "db/dataset.h"
#include "pcasp/contacorrente.h"
#include "pcasp/pcaspdataaccess.h"
#include "pcasp/pcasptipos.h"
#include "pcasp/pcaspuf.h"

namespace pcasp {

class IPCASP {
public:
    virtual ~IPCASP() = default;

    virtual std::shared_ptr<IPCASPDespesaResult> GetFiltroDespesa(const QString& Catec) = 0;
    virtual std::shared_ptr<IPCASPReceitaResult> GetFiltroReceita(const QString& Codre) = 0;
    virtual bool GetEstadoUtilizaPcasp() = 0;
    virtual bool GetEstadoUtilizaSubdesdobro() = 0;
    virtual bool GetEstadoUtilizaPlanoPadrao() = 0;
    virtual QString GetReceitaUFPadrao() = 0;
    virtual QString GetDespesaUFPadrao() = 0;
    virtual QString GetPlanoUFPadrao() = 0;
    virtual bool GetNovoEmentarioReceita() = 0;
    virtual int GetNivelReceita() = 0;
    virtual QString GetMascaraReceita() = 0;
    virtual QString GetMascaraFonteSTN() = 0;
    virtual int GetSubdesdobroLength(const QString& Uf) = 0;
    // The account paired with a liability account at the carry-over of unpaid commitments;
    // empty when the account is not a debit of the event.
    virtual QString GetPlanoRP_Virada(const QString& Balco) = 0;
    // Column lists and MSC fragments: names for mode "A", a text for the others, or nothing
    // assigned (see contacorrente.h).
    virtual CamposContaCorrente GetCampos_ContaCorrente(int ContaCorrente, const QString& Tipo) = 0;
    virtual CamposContaCorrente GetCampos_Matriz(int ContaCorrente, const QString& Tipo) = 0;
    virtual CamposContaCorrente GetCampos_ContaCorrenteAL(int ContaCorrente, const QString& Tipo) = 0;
    // The stored file's contents; nothing when no file has that name.
    virtual std::optional<QByteArray> GetArqAux(const QString& Arquivo) = 0;
    virtual QString GetFonteOrdinario(const QString& Tabela) = 0;
    virtual bool ValidaNaturezaMSC(const QString& N, bool Analitica) = 0;
    virtual QString FiltroNaturezaMSC(const QString& N, const QString& DEMP) = 0;
    // Standard filters as an SQL condition in parentheses, or empty. Marcados: in the
    // index-component mode, the ordinals of the filters the user checked (positions in the
    // label list); ignored otherwise. The list mode answers empty: the labels come from
    // RotulosFiltrosPadrao* (filtrospadrao.h).
    virtual QString GetFiltrosPadraoReceita(const QString& TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                            const QList<int>& Marcados) = 0;
    virtual QString GetFiltrosPadraoCC(const QString& TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                                       const QList<int>& Marcados) = 0;
    virtual QString GetFiltrosPadraoDespesa(const QString& TabelaDespesaOrc, const QString& TabelaDespesaEmpenho,
                                            TypeFiltrosPadrao Retorno, const QList<int>& Marcados) = 0;
    virtual bool GetObrigaMovimentoDiario(TypeMeses aRef, const QString& aUG) = 0;
    // Complement codes a funding source allows; nothing when the source is blank (the
    // control keeps what it shows) or the rules cannot be applied.
    virtual std::optional<ComplementosFonteSTN> GetComplementoFonteSTN(const QString& AFonteSTN,
                                                                       const QString& ADespesaReceita,
                                                                       const QString& AFUNCAOSUBFUNCAO,
                                                                       const QString& ACODRE, int aTipoEntidade) = 0;
    virtual std::optional<ComplementosFonteSTN> GetComplementoFonteSTNCC(const QString& AFonteSTN, int aTipoEntidade) = 0;
    virtual QList<NaturezaNacional> GetTabCatecMatriz() = 0;
    virtual bool GetControlaEstoqueConsumoImediato(const QString& ACatec) = 0;
    virtual bool GetContaControleRenuncia() = 0;
};

class TPCASP : public IPCASP {
public:
    // Settles the per-state choices once. aDB is the database number (negative = none; then
    // CADCLI must hold a single company). CNPJLegadoMG: the one MG company (CNPJ as stored in
    // CADCLI) whose journal keeps the old funding-source columns up to 2017; empty = none.
    // Query failures (a PCASP database that cannot be reached, say) are raised unchanged.
    TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess, int aDB,
           const QString& CNPJLegadoMG = {});
    ~TPCASP() override;
    TPCASP(const TPCASP&) = delete;
    TPCASP& operator=(const TPCASP&) = delete;

    static std::shared_ptr<IPCASP> Create(const QString& Estado, const QString& Exercicio,
                                          std::shared_ptr<IPCASPDataAccess> DataAccess, int aDB,
                                          const QString& CNPJLegadoMG = {});

    // The database-number condition: " <TPFILTRO> <ALIAS>.DB = n " or empty when FDB < 0.
    QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO) const;
    // Funding-source expression of the MG current-account lists (empty for other states).
    const QString& FiltroFonte() const { return FFiltroFonte; }

    std::shared_ptr<IPCASPDespesaResult> GetFiltroDespesa(const QString& Catec) override;
    std::shared_ptr<IPCASPReceitaResult> GetFiltroReceita(const QString& Codre) override;
    bool GetEstadoUtilizaPcasp() override;
    bool GetEstadoUtilizaSubdesdobro() override;
    bool GetEstadoUtilizaPlanoPadrao() override { return FUtilizaPlanoPadrao; }
    QString GetReceitaUFPadrao() override { return F_UF_RECEITA; }
    QString GetDespesaUFPadrao() override { return F_UF_DESPESA; }
    QString GetPlanoUFPadrao() override { return F_UF_PLANO; }
    bool GetNovoEmentarioReceita() override;
    int GetNivelReceita() override;
    QString GetMascaraReceita() override;
    QString GetMascaraFonteSTN() override;
    int GetSubdesdobroLength(const QString& Uf) override;
    QString GetPlanoRP_Virada(const QString& Balco) override;
    CamposContaCorrente GetCampos_ContaCorrente(int ContaCorrente, const QString& Tipo) override;
    CamposContaCorrente GetCampos_Matriz(int ContaCorrente, const QString& Tipo) override;
    CamposContaCorrente GetCampos_ContaCorrenteAL(int ContaCorrente, const QString& Tipo) override;
    std::optional<QByteArray> GetArqAux(const QString& Arquivo) override;
    QString GetFonteOrdinario(const QString& Tabela) override;
    bool ValidaNaturezaMSC(const QString& N, bool Analitica) override;
    QString FiltroNaturezaMSC(const QString& N, const QString& DEMP) override;
    QString GetFiltrosPadraoReceita(const QString& TabelaReceitaOrc, TypeFiltrosPadraoRec Retorno,
                                    const QList<int>& Marcados) override;
    QString GetFiltrosPadraoCC(const QString& TabelaDesconDetalhe, TypeFiltrosPadraoCC Retorno,
                               const QList<int>& Marcados) override;
    QString GetFiltrosPadraoDespesa(const QString& TabelaDespesaOrc, const QString& TabelaDespesaEmpenho,
                                    TypeFiltrosPadrao Retorno, const QList<int>& Marcados) override;
    bool GetObrigaMovimentoDiario(TypeMeses aRef, const QString& aUG) override;
    std::optional<ComplementosFonteSTN> GetComplementoFonteSTN(const QString& AFonteSTN, const QString& ADespesaReceita,
                                                               const QString& AFUNCAOSUBFUNCAO, const QString& ACODRE,
                                                               int aTipoEntidade) override;
    std::optional<ComplementosFonteSTN> GetComplementoFonteSTNCC(const QString& AFonteSTN, int aTipoEntidade) override;
    QList<NaturezaNacional> GetTabCatecMatriz() override;
    bool GetControlaEstoqueConsumoImediato(const QString& ACatec) override;
    bool GetContaControleRenuncia() override;

private:
    void _getEstadoPadrao();
    bool _getEstadoUtilizaPcasp();
    // The exercise year as a number; a text that is not one raises db::ConversionError.
    int ano() const;
    // The company's state as a table index; a state outside the 27 raises PCASPError.
    TPCASPUF ufDaEmpresa() const;
    // Loads the national MSC natures of the year on first use.
    void carregaNaturezasMSC();

    std::shared_ptr<IPCASPDataAccess> FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    int FDB = -1;
    std::unique_ptr<db::DataSet> FCdsNMSC;  // MSC expense natures, loaded on first use
    QString FEstado;
    QString FFiltroFonte;
    bool FUtilizaPcasp = false;
    bool FUtilizaPlanoPadrao = false;
    bool FCunsultaUtilizaPcasp = true;
    QString F_UF_RECEITA;
    QString F_UF_DESPESA;
    QString F_UF_PLANO;
    QString FCNPJLegadoMG;
};

// A text as an SQL string literal, single quotes doubled.
QString QuotedStr(const QString& texto);

}  // namespace pcasp
