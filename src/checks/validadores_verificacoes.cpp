// The validators as methods of the checks object: its state, year and settings in, the
// rule tables of checks/validadores*.cpp out.
#include <algorithm>

#include "checks/validadores.h"
#include "checks/verificacoescadastro.h"

namespace checks {

// The chamber test goes in as a callback on this object, so it is evaluated when a rule calls it.
// The callback holds `this`: use the context while the object lives, as the calls below do with a
// temporary.
ContextoRegra TVerificacoesCadastro::contextoRegra() {
    return ContextoRegra{UF, Mexer, VUtilizaPlanoPadrao, [this] { return Verifica_CamaraQuenvaMG(); }};
}

bool TVerificacoesCadastro::Verifica_CamaraQuenvaMG() {
    // An unset chamber number ends it here; otherwise an empty CGC would equal it and be exempt.
    if (cnpjCamaraMG_.isEmpty() || CGC != cnpjCamaraMG_) return false;
    return inteiro32(Mexer) <= 2017;
}

bool TVerificacoesCadastro::VALIDA_FONRO_FR(const QString& X) { return validaFonroFR(contextoRegra(), X); }
bool TVerificacoesCadastro::VALIDA_IDUSO_FR(const QString& X) { return validaIdusoFR(contextoRegra(), X); }
bool TVerificacoesCadastro::VALIDA_GRUPO_FR(const QString& X) { return validaGrupoFR(contextoRegra(), X); }
bool TVerificacoesCadastro::VALIDA_CODIGO_FR(const QString& X) { return validaCodigoFR(contextoRegra(), X); }

bool TVerificacoesCadastro::VALIDA_FONTESTN(const QString& F) { return validaFonteStn(inteiro32(Mexer), F); }
bool TVerificacoesCadastro::VALIDA_COMPL_FONTESTN(const QString& F) { return validaComplFonteStn(inteiro32(Mexer), F); }
QString TVerificacoesCadastro::RETORNA_LISTA_FONTE_STN() { return listaFonteStn(inteiro32(Mexer)); }

QString TVerificacoesCadastro::RETORNA_FONTE_STN(const QString& FONTE_STN) {
    if (FONTE_STN.trimmed().isEmpty() || inteiro32(Mexer) != 2019) return FONTE_STN;
    if (!fontesStn_) {
        // Own statement: the work datasets belong to the callers and the loaders.
        db::Query q(Conexao);
        // With no database number the filter is empty and the codes of the whole table are read.
        q.setSql(("SELECT FONTE_STN FROM FONTE_STN " + FiltraDB(QString(), QStringLiteral("where"))).toStdString());
        q.open();
        QStringList codigos;
        for (; !q.eof(); q.next()) codigos << q.value(0).toQString();
        q.close();
        codigos.sort();
        // Stored only after a complete read, so a failed statement is tried again next time. An
        // empty result is kept too, as a set but empty list, until esqueceFontesStn().
        fontesStn_ = std::move(codigos);
    }
    const QString procurado = FONTE_STN + QStringLiteral(".0000");
    return std::binary_search(fontesStn_->begin(), fontesStn_->end(), procurado) ? procurado : QString();
}

}  // namespace checks
