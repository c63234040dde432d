// "BemVinculador.xml": the assets tied to the works of the notices published in the month.
#include "export/contratacao/comum.h"

namespace cidades::contratacao {

// One row per work: a notice whose process has no CADOBRA row does not appear, and a process with
// three works gives three rows. CODBEM and SEQUENCIAL are both selected because
// NumeroBemVinculador() names the second as the substitute for the first. Missing values become
// object '005', dimension 0 and unit '137', while LOCALIZACAO has no default.
const DescritorArquivo& BemVinculador() {
    static const DescritorArquivo d{
        QStringLiteral("BemVinculador.xml"),
        QStringLiteral("BemVinculador_Schema"),
        {secao({QStringLiteral("BemVinculador"),
           {campoSeq(),
            NumeroBemVinculador(),
            N("ObjetodaIntervencao", 3, "OBJETO"),
            V("DimensaoBem", 17, "DIMENSAO"),
            N("UnidadeMedida", 3, "UNIDTCE"),
            T("DescricaoLocalBem", 1000, "LOCALIZACAO"),
            T("NomeArquivoDadosGeograficosLocalExecucaoFornecimento", 50, "ARQUIVO")}},
          consulta(R"(SELECT O.CODBEM, O.SEQUENCIAL, COALESCE(C.OBJETOLICTCE,'005') OBJETO,
              COALESCE(O.QUANT,0) DIMENSAO, COALESCE(O.BEMPUBLICO_TCE,'137') UNIDTCE, O.LOCALIZACAO,
              COALESCE(O.PUB_LINK,'') ARQUIVO
            FROM CADLIC C
            JOIN CADLICITACAO L ON L.NUMLIC = C.NUMLIC
            JOIN CADOBRA O ON O.PROCLIC = L.PROCLIC
            WHERE {entre:C.DATAE,:INI,:FIM}
            ORDER BY C.NUMLIC, O.SEQUENCIAL)"))}};
    return d;
}

}  // namespace cidades::contratacao
