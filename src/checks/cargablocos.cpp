#include "checks/cargablocos.h"

#include <deque>
#include <string>

namespace checks {

namespace {

using T = TipoPasso;

// Reload of one table by its list, as the filtered blocks open it.
PassoCarga carga(const char* tabela, const char* indice, const char* sql = "") {
    return PassoCarga{T::Carga, sql, tabela, indice, 0};
}
PassoCarga sonda(const char* sql, const char* indice, int saltar) { return PassoCarga{T::Sonda, sql, "", indice, saltar}; }
PassoCarga cargaAnos() { return PassoCarga{T::CargaAnos, "", "FONRO", "FONRO", 0}; }
PassoCarga cargaNaSonda(const char* tabela, const char* sql) { return PassoCarga{T::CargaNaSonda, sql, tabela, "", 0}; }
// Deletes the codes of `tabela` that none of `referencias` uses. NOT EXISTS, so that a NULL in a
// referencing column does not make the whole clean-up delete nothing. A reference names its
// table, or "TABLE.COLUMN" when its column is not named as `tabela`.
PassoCarga limpa(const char* tabela, std::initializer_list<const char*> referencias) {
    static std::deque<std::string> textos;  // the steps keep pointers into it
    std::string sql = std::string("DELETE FROM ") + tabela + " A WHERE ";
    bool primeira = true;
    for (const char* r : referencias) {
        if (!primeira) sql += " AND ";
        primeira = false;
        const std::string ref = r;
        const auto ponto = ref.find('.');
        const std::string coluna = ponto == std::string::npos ? std::string(tabela) : ref.substr(ponto + 1);
        sql += "NOT EXISTS (SELECT 1 FROM " + ref.substr(0, ponto) + " X WHERE X." + coluna + " = A." + tabela + ")";
    }
    textos.push_back(sql);
    return PassoCarga{T::Executa, textos.back().c_str(), tabela, "", 0};
}
// A probe through Qrx that skips the next step when it yields `linhas` rows or more.
PassoCarga sondaQrx(const char* sql, int linhas = 1) { return PassoCarga{T::SondaQrx, sql, "", "", 1, 0, linhas}; }
// The step reading the list file of another year than its block's.
PassoCarga lista(PassoCarga p, int ano) {
    p.anoLista = ano;
    return p;
}
PassoCarga cargaCA() { return PassoCarga{T::CargaCA, "", "CA", "", 0}; }
PassoCarga salta(int passos) { return PassoCarga{T::Salta, "", "", "", passos}; }

std::vector<BlocoCarga> montaBlocos() {
    std::vector<BlocoCarga> b;
    // CE: no handler of its own; every statement takes the company filter.
    b.push_back({"CE", 2019, 2019, false, 2019, true, "",
                 {carga("FONINDUSO", "FONINDUSO"),
                  // Group 116 and code (116, 040) are not in this list: these two steps load at every call.
                  sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '116'", "VINGRUPO", 1), cargaCA(),
                  sonda("SELECT * FROM VINCODIGO WHERE VINGRUPO = '116' AND VINCODIGO = '040' ", "VINGRUPO;VINCODIGO", 1),
                  carga("VINCODIGO", "VINGRUPO;VINCODIGO"),
                  sonda("SELECT * FROM FONRO WHERE FONRO = 1990000003 ", "FONRO", 1), carga("FONRO", "FONRO")}});
    b.push_back({"CE", anoMinimo, 2021, true, 2020, true, "",
                 {carga("FONINDUSO", "FONINDUSO"), sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '971'", "VINGRUPO", 1),
                  cargaCA(), sonda("SELECT * FROM FONRO WHERE FONRO = 1971000000 ", "FONRO", 1), carga("FONRO", "FONRO")}});
    b.push_back({"CE", 2022, anoMaximo, true, 2022, true, "",
                 {sonda("SELECT * FROM FONRO WHERE FONRO = 1500000000 ", "FONRO", 1), carga("FONRO", "FONRO"),
                  sonda("select * from fongrupo where fongrupo = '500' ", "", 1),
                  carga("FONGRUPO", "", "select * from fongrupo ")}});
    // RN: no handler of its own; every statement takes the company filter.
    b.push_back({"RN", 2019, 2019, false, 2019, true, "",
                 {carga("FONINDUSO", "FONINDUSO"), sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '116' ", "VINGRUPO", 1), cargaCA(),
                  sonda("SELECT * FROM VINCODIGO WHERE VINGRUPO = '116' AND VINCODIGO = '040' ", "VINGRUPO;VINCODIGO", 1),
                  carga("VINCODIGO", "VINGRUPO;VINCODIGO")}});
    b.push_back({"RN", 2020, 2020, true, 2020, true, "",
                 {carga("FONINDUSO", "FONINDUSO"), sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '560' ", "VINGRUPO", 1), cargaCA(),
                  sonda("SELECT * FROM VINCODIGO WHERE VINGRUPO = '214' AND VINCODIGO = '210' ", "VINGRUPO;VINCODIGO", 1),
                  carga("VINCODIGO", "VINGRUPO;VINCODIGO")}});
    b.push_back({"RN", 2021, 2021, true, 2021, true, "",
                 {carga("FONINDUSO", "", "select * from foninduso "), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO")}});
    b.push_back({"RN", 2022, 2022, true, 2022, true, "",
                 {carga("FONINDUSO", "", "select * from foninduso "), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO")}});
    // Group 712 is the first row only the 2023 list writes (898 is in the 2022 list too).
    b.push_back({"RN", 2023, anoMaximo, true, 2023, true, "",
                 {sonda("select fongrupo from fongrupo where fongrupo = '712' ", "", -1),
                  carga("FONINDUSO", "", "select * from foninduso "), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO")}});
    // RR: no handler of its own; every statement takes the company filter. The 2019 table is not
    // loaded into 2024 and later databases: no RR block runs for them.
    b.push_back({"RR", 2023, 2023, false, 2023, true, "",
                 {sonda("select fongrupo from fongrupo where fongrupo = '717' ", "", -1), carga("FONINDUSO", "FONINDUSO"),
                  carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO"), carga("FONRO", "FONRO"), cargaCA()}});
    b.push_back({"RR", 2022, 2022, true, 2022, true, "",
                 {carga("FONINDUSO", "FONINDUSO"), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO"),
                  carga("FONRO", "FONRO"), cargaCA()}});
    b.push_back({"RR", 2021, 2021, true, 2021, true, "", {carga("FONINDUSO", "FONINDUSO"), cargaAnos(), carga("FONGRUPO", "FONGRUPO")}});
    b.push_back({"RR", 2019, 2020, true, 2019, true, "", {carga("FONINDUSO", "FONINDUSO"), cargaAnos(), carga("FONGRUPO", "FONGRUPO")}});
    b.push_back({"RR", 2018, 2018, true, 2018, true, "", {carga("FONGRUPO", "FONGRUPO")}});
    // PB: no handler of its own; every statement takes the company filter.
    b.push_back({"PB", 2018, 2019, false, 2018, true, "", {carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO")}});
    b.push_back({"PB", 2020, 2021, true, 2020, true, "", {carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO")}});
    // Group 662 is the first row only the 2023 list writes (604 is in the 2022 list too).
    b.push_back({"PB", 2023, anoMaximo, true, 2023, true, "",
                 {sonda("SELECT first 1 FONGRUPO FROM FONGRUPO WHERE FONGRUPO = '662' ", "", -1),
                  carga("FONINDUSO", "FONINDUSO"), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO"),
                  carga("FONRO", "FONRO"), cargaCA()}});
    b.push_back({"PB", 2022, 2022, true, 2022, true, "",
                 {carga("FONINDUSO", "FONINDUSO"), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO"),
                  carga("FONRO", "FONRO"), cargaCA()}});
    // PI: no company filter; one handler for the whole block.
    const char* manipuladorPi =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES {ano}! \r\rERRO:";
    // The application codes that none of the tables uses go. NOT EXISTS, so that a NULL code in
    // one of them does not make the clean-up delete nothing.
    const char* limpaCodigosExtra =
        "DELETE FROM VINCODIGO A WHERE NOT EXISTS (SELECT 1 FROM EXTRA X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
        "AND A.PADRAO='S' ";
    const char* limpaCodigosQuatro =
        "DELETE FROM VINCODIGO A WHERE NOT EXISTS (SELECT 1 FROM EXTRA X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
        "AND NOT EXISTS (SELECT 1 FROM DESCON X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
        "AND NOT EXISTS (SELECT 1 FROM RECORC X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
        "AND NOT EXISTS (SELECT 1 FROM DESORC X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) ";
    const PassoCarga salta1{T::Salta, "", "", "", 1};
    const PassoCarga reformataGrupos{T::Reformata, "select * from fongrupo", "FONGRUPO"};
    b.push_back({"PI", 2014, 2014, false, 2014, false, manipuladorPi,
                 {PassoCarga{T::SondaContagem, "SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE PADRAO='S' ", "", "", -1},
                  limpa("FONGRUPO", {"PPA_ACOES", "DESCON", "RECORC", "DESORC"}), PassoCarga{T::Executa, limpaCodigosExtra},
                  limpa("VINGRUPO", {"VINCODIGO"}), reformataGrupos, carga("FONGRUPO", "", "select * from fongrupo"), cargaCA(),
                  PassoCarga{T::Mensagem, "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2014!"}}});
    // 2018: with codes in group 540, every application code that no table uses goes, whatever
    // its flag; without them only the standard ones EXTRA does not use. Either may fail quietly.
    b.push_back({"PI", 2018, 2018, true, 2018, false, manipuladorPi,
                 {PassoCarga{T::SondaContagem, "SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='960' ", "", "", -1},
                  limpa("FONGRUPO", {"PPA_ACOES", "DESCON", "RECORC", "DESORC"}),
                  PassoCarga{T::SondaContagem, "SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE VINGRUPO='540' ", "", "", 2},
                  PassoCarga{T::ExecutaIgnorandoFalha, limpaCodigosExtra}, salta1, PassoCarga{T::ExecutaIgnorandoFalha, limpaCodigosQuatro},
                  limpa("VINGRUPO", {"VINCODIGO"}), reformataGrupos, carga("FONGRUPO", "", "select * from fongrupo"), cargaCA(),
                  PassoCarga{T::Mensagem, "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2018!"}}});
    b.push_back({"PI", 2019, 2019, true, 2019, false, manipuladorPi,
                 {carga("FONINDUSO", "", "select * from foninduso"), carga("FONGRUPO", "", "select * from fongrupo"), cargaCA(),
                  PassoCarga{T::Mensagem, "TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2019!"}}});
    // From 2020 each table behind its own probe. The use-identifier probes compare the text code
    // with a number, as published: a code that is not a number makes them fail.
    b.push_back({"PI", 2020, 2020, true, 2020, false, manipuladorPi,
                 {sonda("select * from foninduso where foninduso = 2", "", 1), lista(carga("FONINDUSO", "", "select * from foninduso"), 2019),
                  sonda("select * from fongrupo where fongrupo = '550' ", "", 1), carga("FONGRUPO", "", "select * from fongrupo"),
                  // Group 116 is the first one the 2018 list lacks (170 is in it too).
                  sonda("select * from vingrupo where vingrupo = '116' ", "", 1), lista(cargaCA(), 2019),
                  sonda("SELECT * FROM FONRO WHERE FONRO = '9130' ", "FONRO", 1), carga("FONRO", "FONRO", "SELECT * FROM FONRO")}});
    // 2021: the groups load when either VAAT group is missing.
    b.push_back({"PI", 2021, 2021, true, 2021, false, manipuladorPi,
                 {sonda("select * from foninduso where foninduso = 2", "", 1), lista(carga("FONINDUSO", "", "select * from foninduso"), 2019),
                  sonda("select * from fongrupo where fongrupo = '118' and FONGRUPODESC LIKE '%VAAT%' ", "", 1), salta1,
                  sonda("select * from fongrupo where fongrupo = '129' and FONGRUPODESC LIKE '%VAAT%' ", "", 1),
                  carga("FONGRUPO", "", "select * from fongrupo"),
                  sonda("select * from vingrupo where vingrupo = '118' ", "", 1), cargaCA(),
                  sonda("SELECT * FROM FONRO WHERE FONRO = '2100' ", "FONRO", 1), carga("FONRO", "FONRO", "SELECT * FROM FONRO")}});
    b.push_back({"PI", 2022, 2022, true, 2022, false, manipuladorPi,
                 {sonda("select * from foninduso where foninduso = 9", "", 1), carga("FONINDUSO", "", "select * from foninduso"),
                  sonda("select * from fongrupo where fongrupo = '604' ", "", 1), carga("FONGRUPO", "", "select * from fongrupo"),
                  sonda("select * from vingrupo where vingrupo = '999' ", "", 1), cargaCA(),
                  // The 2021 list writes every code of this one: 1111 with its 2022 text tells them apart.
                  sonda("SELECT * FROM FONRO WHERE FONRO = '1111' AND DESCRICAO = 'Benefícios Previdenciários - Poder Executivo - Fundo em "
                        "Capitalização (Plano Previdenciário).' ",
                        "FONRO", 1),
                  carga("FONRO", "FONRO", "SELECT * FROM FONRO")}});
    // Group 662 is the first row only the 2023 list writes (719 is in the 2022 list too).
    b.push_back({"PI", 2023, anoMaximo, true, 2023, false, manipuladorPi,
                 {sonda("select * from foninduso where foninduso = 9", "", 1), lista(carga("FONINDUSO", "", "select * from foninduso"), 2022),
                  sonda("select * from fongrupo where fongrupo = '662' ", "", 1), carga("FONGRUPO", "", "select * from fongrupo"),
                  sonda("select * from vingrupo where vingrupo = '999' ", "", 1), lista(cargaCA(), 2022),
                  sonda("SELECT * FROM FONRO WHERE FONRO = '7000' ", "FONRO", 1), carga("FONRO", "FONRO", "SELECT * FROM FONRO")}});
    // TO, SE, BA: no company filter. TO and SE have handlers of their own.
    b.push_back({"TO", 2022, anoMaximo, false, 2022, false,
                 "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SICAP {ano}! \r\rERRO:",
                 {sonda("select * from foninduso where foninduso = 9 and descricao = 'Recursos Condicionados' ", "", 1),
                  carga("FONINDUSO", "", "select * from foninduso"),
                  sonda("select * from fongrupo where fongrupo = '500' ", "", 1), carga("FONGRUPO", "", "select * from fongrupo"),
                  sonda("SELECT * FROM FONCODIGO WHERE FONCODIGO = '9020' ", "", 1), carga("FONCODIGO", "", "SELECT * FROM FONCODIGO"),
                  cargaNaSonda("FONRO", "select * from fonro where fonro = 0")}});
    const char* manipuladorSe =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES {ano}! \r\rERRO:";
    b.push_back({"SE", 2023, anoMaximo, false, 2023, false, manipuladorSe,
                 {sonda("select first 1 fonro from fonro where fonro = '16593220' ", "", 1), carga("FONRO", "", "select * from fonro ")}});
    b.push_back({"SE", 2022, 2022, true, 2022, false, manipuladorSe, {carga("FONRO", "", "select * from fonro")}});
    b.push_back({"SE", 2020, 2021, true, 2020, false, manipuladorSe, {carga("FONRO", "", "select * from fonro")}});
    b.push_back({"BA", 2020, anoMaximo, false, 2020, false, "",
                 {cargaNaSonda("FONCODIGO", "select * from foncodigo where foncodigo = '55'")}});
    // AL, PA, PE: no company filter; AL has no handler of its own and no probe.
    b.push_back({"AL", 2022, anoMaximo, false, 2022, false, "", {carga("FONRO", "", "select * from fonro")}});
    // SP: the load runs when either of two sentinels is missing (the first probe's hit goes on to
    // the second one); the names before the load are kept once in NOME_ANT.
    const char* manipuladorSp =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o AUDESP {ano}! \r\rERRO:";
    const PassoCarga nomesAnteriores[] = {
        {T::Executa, "UPDATE VINGRUPO SET NOME_ANT= VINGRUPONOME WHERE NOME_ANT IS NULL "},
        {T::Executa, "UPDATE VINCODIGO SET NOME_ANT= VINCODIGONOME WHERE NOME_ANT IS NULL "}};
    b.push_back({"SP", 2023, anoMaximo, false, 2023, false, manipuladorSp,
                 {sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '690' ", "", 1), salta(1),
                  sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '601' ", "", -1),
                  carga("FONGRUPO", "", "select * from fongrupo"), nomesAnteriores[0], nomesAnteriores[1], cargaCA()}});
    // Groups already there keep their type and description.
    b.push_back({"SP", 2021, 2022, false, 2021, false, manipuladorSp,
                 {sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '260' AND VINCODIGO = '701' AND VINCODIGONOME LIKE '%VAAF%' ", "", 1),
                  salta(1),
                  sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '800' AND VINCODIGO = '000' AND VINCODIGONOME LIKE '%PARL.IND%' ",
                        "", -1),
                  PassoCarga{T::CargaFaltantes, "select * from fongrupo", "FONGRUPO", "FONGRUPO", 0}, nomesAnteriores[0],
                  nomesAnteriores[1], cargaCA()}});
    const struct {
        int ano;
        const char* sonda;
    } pa[] = {
        {2018, "SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO "},
        {2020, "SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO = 99999999"},
        {2021, "SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO = 29400002"},
        {2022, "SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO = 28990000"},
    };
    for (const auto& p : pa) {
        BlocoCarga bloco{"PA", p.ano, p.ano, false, p.ano, false,
                         "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o ECONTAS ! \r\rERRO:",
                         {PassoCarga{T::SondaContagem, p.sonda, "", "", -1}, carga("FONRO", "", "select * from FONRO")}};
        if (p.ano == 2018)
            bloco.passos.push_back(PassoCarga{T::Mensagem, "TABELA DE FONTE DE RECURSO FOI ATUALIZADA DE ACORDO COM O ECONTAS!"});
        b.push_back(bloco);
    }
    b.push_back({"PE", 2021, anoMaximo, false, 2021, false,
                 "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES ! \r\rERRO:",
                 {PassoCarga{T::SondaContagem, "SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO ", "", "", -1},
                  carga("FONRO", "", "SELECT * FROM FONRO")}});
    // MG up to 2022: one table of use identifiers, groups and FONCODIGO codes for every year.
    const char* manipuladorMg =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o SICOM! \r\rERRO:";
    const struct {
        int de, ate;
        const char* sonda;
    } mg[] = {
        {anoMinimo, 2019, "SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='23' "},
        {2020, 2020, "SELECT CAST(COUNT(VINGRUPO) AS INTEGER) Q FROM VINGRUPO WHERE VINGRUPO='062' "},
        {2021, 2021, "SELECT CAST(COUNT(VINGRUPO) AS INTEGER) Q FROM VINGRUPO WHERE VINGRUPO='030' "},
        {2022, 2022, "SELECT CAST(COUNT(VINGRUPO) AS INTEGER) Q FROM VINGRUPO WHERE VINGRUPO='034' "},
    };
    // These clean-ups do not look at the commitments (DESPES): a code only a commitment uses goes,
    // as the SICOM blocks of those years always did; from 2023 on they keep it.
    const std::initializer_list<const char*> oitoMg = {"PPA_ACOES", "DESCON", "DESCON_DETALHE", "DESDIS", "DESORC", "EXTRA", "RECDIS", "RECORC"};
    const char* sondaGrupo088 = "SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE VINGRUPO='088' ";
    for (const auto& m : mg) {
        b.push_back({"MG", m.de, m.ate, false, m.de == anoMinimo ? 2019 : m.de, false, manipuladorMg,
                     {PassoCarga{T::SondaContagem, m.sonda, "", "", -1}, limpa("FONINDUSO", oitoMg), limpa("FONGRUPO", oitoMg),
                      limpa("FONCODIGO", oitoMg), lista(carga("FONINDUSO", "", "select * from foninduso"), 2019),
                      PassoCarga{T::Reformata, "select * from fongrupo", "FONGRUPO", "", 0, 0, 1, 2},
                      lista(carga("FONGRUPO", "", "select * from fongrupo"), 2019),
                      lista(carga("FONCODIGO", "", "select * from foncodigo"), 2019),
                      // With group 088 every code no table uses goes, else only the standard ones EXTRA
                      // does not use; a failure of either is ignored.
                      PassoCarga{T::SondaContagem, sondaGrupo088, "", "", 2},
                      {T::ExecutaIgnorandoFalha,
                       "DELETE FROM VINCODIGO A WHERE NOT EXISTS (SELECT 1 FROM EXTRA X WHERE X.VINGRUPO||X.VINCODIGO = "
                       "A.VINGRUPO||A.VINCODIGO) AND PADRAO='S' "},
                      salta(1),
                      {T::ExecutaIgnorandoFalha,
                       "DELETE FROM VINCODIGO A WHERE NOT EXISTS (SELECT 1 FROM EXTRA X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
                       "AND NOT EXISTS (SELECT 1 FROM DESCON X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
                       "AND NOT EXISTS (SELECT 1 FROM RECORC X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
                       "AND NOT EXISTS (SELECT 1 FROM DESORC X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "},
                      limpa("VINGRUPO", {"VINCODIGO"}), cargaCA()}});
    }
    // MG from 2023: loads when the detailed source 1001 or the group 719 is missing.
    const char* fonteMg[] = {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"};
    const char* colunaDespes[] = {"DESPES.FRI", "DESPES.FRG", "DESPES.FRC", "DESPES.FONRO"};
    BlocoCarga mg23{"MG", 2023, anoMaximo, false, 2023, false, manipuladorMg,
                    {sonda("select * from FONRO where FONRO = '1001' ", "", 1), salta(1),
                     sonda("select * from FONGRUPO where FONGRUPO = '719' ", "", -1)}};
    for (int t = 0; t < 4; ++t) {
        const bool extraAntes = t >= 2;
        mg23.passos.push_back(extraAntes ? limpa(fonteMg[t], {"PPA_ACOES", "DESCON", "DESCON_DETALHE", "DESDIS", "DESORC", "RECDIS", "RECORC",
                                                              "EXTRA", "CADCONV_DETALHE", colunaDespes[t]})
                                         : limpa(fonteMg[t], {"PPA_ACOES", "DESCON", "DESCON_DETALHE", "DESDIS", "DESORC", "RECDIS", "RECORC",
                                                              "CADCONV_DETALHE", "EXTRA", colunaDespes[t]}));
    }
    for (auto p : {carga("FONINDUSO", "", "select * from foninduso "), carga("FONGRUPO", "", "select * from fongrupo "),
                   carga("FONCODIGO", "", "select * from FONCODIGO"), carga("FONRO", "", "select * from FONRO "), cargaCA()})
        mg23.passos.push_back(p);
    b.push_back(mg23);
    // RO: the block loads when its specification code (FONCODIGO) is missing: 604 for 2022, 662 from
    // 2023 on (the first code only the 2023 list writes; 604 is in the 2022 list too).
    for (int ano : {2023, 2022}) {
        const std::initializer_list<const char*> oito = {"PPA_ACOES", "DESCON", "DESCON_DETALHE", "DESDIS", "DESORC", "EXTRA", "RECDIS", "RECORC"};
        b.push_back({"RO", ano, ano == 2023 ? anoMaximo : 2022, false, ano, false,
                     "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o SIGAP! \r\rERRO:",
                     {PassoCarga{T::SondaContagem,
                                 ano == 2023 ? "SELECT COUNT(0) Ocorrencias FROM foncodigo WHERE foncodigo = '662';"
                                             : "SELECT COUNT(0) Ocorrencias FROM foncodigo WHERE foncodigo = '604';",
                                 "Ocorrencias", "", -1},
                      limpa("FONINDUSO", oito), limpa("FONGRUPO", oito), limpa("FONCODIGO", oito),
                      limpa("FONRO", {"DESCON_DETALHE", "RECORC", "DESORC"}), carga("FONINDUSO", "", "select * from foninduso"),
                      carga("FONGRUPO", "", "select * from fongrupo"), carga("FONCODIGO", "", "select * from foncodigo"),
                      carga("FONRO", "", "select * from FONRO")}});
    }
    // MS: the 2019 to 2022 tables come in several lists, each behind its own probe.
    const char* manipuladorMs =
        "Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO DE RECURSOS de acordo com a tabela disponibilizada pelo SICOM.\rErro: ";
    b.push_back({"MS", 2023, anoMaximo, false, 2023, false, manipuladorMs,
                 {sonda("select foncodigo from foncodigo where foncodigo = '7407' ", "", -1),
                  carga("FONINDUSO", "", "select * from foninduso "), carga("FONGRUPO", "", "select * from fongrupo "),
                  carga("FONCODIGO", "", "select * from foncodigo ")}});
    for (int ano : {2022, 2021, 2020, 2019}) {
        // The group probe compares text codes with numbers, as the published block does.
        BlocoCarga bloco{"MS", ano, ano, true, ano, false, manipuladorMs,
                         {sondaQrx("SELECT 1 FROM FONGRUPO WHERE FONGRUPO IN (1, 2)"), lista(carga("FONGRUPO", "FONGRUPO"), 2019)}};
        auto& p = bloco.passos;
        if (ano == 2022) {
            p.push_back(sondaQrx("SELECT 1 FROM FONCODIGO WHERE (FONCODIGO = '59') and upper(FONCODIGODESC) LIKE '%AGS%' "));
            p.push_back(carga("FONCODIGO", "FONCODIGO"));
        }
        p.push_back(sondaQrx("SELECT 1 FROM FONCODIGO WHERE  FONCODIGO = '54' AND  UPPER(FONCODIGODESC) = 'TRANSFERÊNCIAS FUNDO A FUNDO "
                             "DE RECURSOS DO SUS PROVENIENTES DOS GOVERNOS MUNICIPAIS'"));
        p.push_back(lista(carga("FONCODIGO", "FONCODIGO"), 2019));
        if (ano == 2020) {
            p.push_back(sondaQrx("SELECT 1 FROM FONCODIGO WHERE FONCODIGO IN ('07', '65', '68')", 3));
            p.push_back(carga("FONCODIGO", "FONCODIGO"));
        }
        if (ano == 2021) {
            p.push_back(sondaQrx("SELECT 1 FROM FONCODIGO WHERE (FONCODIGO = '18') AND (FONCODIGODESC = 'Transferências do FUNDEB - Impostos 70%') "));
            p.push_back(carga("FONCODIGO", "FONCODIGO"));
        }
        if (ano <= 2020) {
            p.push_back(sondaQrx("SELECT 1 FROM VINGRUPO WHERE VINGRUPO IN ('038', '075', '076') ", 3));
            p.push_back(lista(cargaCA(), 2019));
        }
        if (ano == 2020) {
            p.push_back(sondaQrx("SELECT 1 FROM VINGRUPO WHERE  VINGRUPO IN ('083', '084', '085', '086', '087', '111', '121', '211', '212', "
                                 "'310', '311', '312', '331', '332', '333', '334', '335', '336', '337', '338', '339') ",
                                 21));
            p.push_back(cargaCA());
        }
        if (ano >= 2021) {
            p.push_back(sondaQrx("SELECT 1 FROM VINGRUPO WHERE (VINGRUPO = '036') AND (VINGRUPONOME = 'Remuneração de Depósit Banc - FUNDEB 70%') "));
            p.push_back(lista(cargaCA(), 2021));
        }
        b.push_back(bloco);
    }
    // RS and GO: no handler of their own, no company filter.
    b.push_back({"RS", 2023, anoMaximo, false, 2023, false, "",
                 {sonda("SELECT * FROM FONCODIGO WHERE FONCODIGO = '0604'", "", -1), carga("FONGRUPO", "FONGRUPO"),
                  carga("FONCODIGO", "FONCODIGO"), carga("FONRO", "FONRO")}});
    b.push_back({"GO", 2022, anoMaximo, false, 2022, false, "",
                 {sonda("SELECT * FROM FONCODIGO WHERE FONCODIGO = '95'", "", -1), carga("FONGRUPO", "", "SELECT * FROM FONGRUPO"),
                  carga("FONCODIGO", "", "SELECT * FROM FONCODIGO"), cargaCA()}});
    b.push_back({"GO", 2021, 2021, true, 2021, false, "",
                 {carga("FONGRUPO", "", "SELECT * FROM FONGRUPO"), carga("FONCODIGO", "", "SELECT * FROM FONCODIGO"), cargaCA()}});
    // MA: each year counts a row its own load writes; no company filter.
    const char* manipuladorMa =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com a tabela do TCE-MA em conformidade com "
        "PORTARIA Nº 1107, DE 05 DE SETEMBRO DE 2018!\r\rERRO:";
    auto contagem = [](const char* sql) { return PassoCarga{T::SondaContagem, sql, "", "", -1}; };
    auto executa = [](const char* sql) { return PassoCarga{T::Executa, sql}; };
    auto renumera = [](const char* sql, int digitos) { return PassoCarga{T::RenumeraGrupos, sql, "FONGRUPO", "", 0, 0, digitos}; };
    b.push_back({"MA", 2018, 2018, false, 2018, false, manipuladorMa,
                 {contagem("SELECT CAST(COUNT(FONCODIGO) AS INTEGER) Q FROM FONCODIGO WHERE FONCODIGO='90'"),
                  // An account takes the code of its first detail row only when it has detail rows:
                  // without them the sub-select would blank its code.
                  executa("UPDATE DESCON  SET FONGRUPO=(SELECT FIRST 1 DT.FONGRUPO FROM DESCON_DETALHE DT WHERE DT.CONTA=DESCON.CONTA) "
                          "where DESCON.FONGRUPO NOT IN (SELECT FONGRUPO FROM DESCON_DETALHE D WHERE D.CONTA=DESCON.CONTA) "
                          "AND EXISTS (SELECT 1 FROM DESCON_DETALHE D WHERE D.CONTA=DESCON.CONTA)"),
                  executa("UPDATE DESCON  SET FONCODIGO=(SELECT FIRST 1 DT.FONCODIGO FROM DESCON_DETALHE DT WHERE DT.CONTA=DESCON.CONTA) "
                          "where DESCON.FONCODIGO NOT IN (SELECT FONCODIGO FROM DESCON_DETALHE D WHERE D.CONTA=DESCON.CONTA) "
                          "AND EXISTS (SELECT 1 FROM DESCON_DETALHE D WHERE D.CONTA=DESCON.CONTA)"),
                  executa("UPDATE DESCON  SET FONRO=(SELECT FIRST 1 DT.FONRO FROM DESCON_DETALHE DT WHERE DT.CONTA=DESCON.CONTA) "
                          "where DESCON.FONRO NOT IN (SELECT FONRO FROM DESCON_DETALHE D WHERE D.CONTA=DESCON.CONTA) "
                          "AND EXISTS (SELECT 1 FROM DESCON_DETALHE D WHERE D.CONTA=DESCON.CONTA)"),
                  limpa("FONGRUPO", {"PPA_ACOES", "EXTRA", "DESCON_DETALHE", "RECORC", "DESORC"}),
                  limpa("FONCODIGO", {"PPA_ACOES", "EXTRA", "DESCON_DETALHE", "RECORC", "DESORC"}),
                  limpa("FONRO", {"DESCON_DETALHE", "RECORC", "DESORC"}), renumera("select * from fongrupo", 1),
                  carga("FONGRUPO", "", "select * from fongrupo"), carga("FONCODIGO", "", "select * from foncodigo"),
                  carga("FONRO", "", "select * from FONRO")}});
    b.push_back({"MA", 2019, 2019, true, 2019, false, manipuladorMa,
                 {contagem("SELECT CAST(COUNT(FONCODIGO) AS INTEGER) Q FROM FONCODIGO WHERE FONCODIGO='35' AND UPPER(FONCODIGODESC) "
                           "LIKE '%CESSÃO ONEROSA DO BÔNUS DE ASSINATURA DO PRÉ-SAL%'  "),
                  lista(carga("FONGRUPO", "", "SELECT * FROM FONGRUPO"), 2018), carga("FONCODIGO", "", "SELECT * FROM FONCODIGO"),
                  carga("FONRO", "", "select * from FONRO")}});
    // The 2020 probe compares the text code with a number, as the published block does.
    b.push_back({"MA", 2020, 2020, true, 2020, false, manipuladorMa,
                 {contagem("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO=135000000 AND UPPER(DESCRICAO) = 'CESSÃO "
                           "ONEROSA DO BÔNUS DE ASSINATURA DO PRÉ-SAL'  AND (EXISTS(SELECT 1 FROM FONCODIGO WHERE FONCODIGO = 35))"),
                  carga("FONGRUPO", "", "SELECT * FROM FONGRUPO"), carga("FONCODIGO", "", "SELECT * FROM FONCODIGO"),
                  carga("FONRO", "", "select * from FONRO")}});
    b.push_back({"MA", 2021, 2021, true, 2021, false, manipuladorMa,
                 {contagem("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO=1118 AND UPPER(DESCRICAO) = "
                           "'TRANSFERÊNCIAS DO FUNDEB 70% – COMPLEMENTAÇÃO DA UNIÃO - VAAT'"),
                  lista(carga("FONGRUPO", "", "SELECT * FROM FONGRUPO"), 2020),
                  lista(carga("FONCODIGO", "", "SELECT * FROM FONCODIGO"), 2020), carga("FONRO", "", "select * from FONRO")}});
    b.push_back({"MA", 2022, 2022, true, 2022, false, manipuladorMa,
                 {contagem("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='717' AND UPPER(FONGRUPODESC) like "
                           "'%FINANCEIRA%' "),
                  carga("FONINDUSO", "", "SELECT * FROM FONINDUSO"), carga("FONGRUPO", "", "SELECT * FROM FONGRUPO")}});
    // Group 662 is the first row only the 2023 list writes (717 is in the 2022 list too).
    b.push_back({"MA", 2023, anoMaximo, true, 2023, false, manipuladorMa,
                 {contagem("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='662' "),
                  lista(carga("FONINDUSO", "", "SELECT * FROM FONINDUSO"), 2022), carga("FONGRUPO", "", "SELECT * FROM FONGRUPO")}});
    // MT: no company filter; no branch for 2021. Before 2019 the lists differ up to 2015 and from 2016.
    const char* manipuladorMt = "Ocorreram problemas na atualização das tabelas de FONTE E DESTINAÇÃO DE RECURSOS conforme a tabela do APLIC.\rErro: ";
    for (int ano : {2015, 2016}) {
        const std::initializer_list<const char*> usos = {"PPA_ACOES", "DESCON", "RECORC", "DESORC"};
        BlocoCarga bloco{"MT", ano == 2015 ? anoMinimo : 2016, ano == 2015 ? 2015 : 2018, ano == 2016, ano, false, manipuladorMt,
                         {contagem("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO  "), limpa("FONINDUSO", usos),
                          limpa("FONGRUPO", usos), limpa("FONCODIGO", usos), carga("FONINDUSO", "", "select * from foninduso"),
                          // The existing groups become "001", "003", ... and the one-digit groups are then
                          // added beside them, as the court's table has them.
                          renumera("select * from fongrupo", 3), lista(carga("FONGRUPO", "", "select * from fongrupo"), 2015),
                          carga("FONCODIGO", "", "select * from foncodigo"), lista(carga("FONRO", "", "select * from FONRO"), 2015)}};
        if (ano == 2016) {
            // A database loaded up to 2015 already holds detailed sources: the full load is skipped,
            // and only the 2016 lists are written, behind code 25, the first row only they write.
            // No clean-up and no second rewriting of the groups.
            auto& p = bloco.passos;
            p.front().saltar = static_cast<int>(p.size()) - 1;
            p.push_back(PassoCarga{T::SondaQrx, "SELECT * FROM FONCODIGO WHERE FONCODIGO = '25'", "", "", -1});
            p.push_back(carga("FONINDUSO", "", "select * from foninduso"));
            p.push_back(carga("FONCODIGO", "", "select * from foncodigo"));
        }
        b.push_back(bloco);
    }
    b.push_back({"MT", 2019, 2019, true, 2019, false, manipuladorMt,
                 {PassoCarga{T::SondaQrx, "SELECT * FROM FONRO WHERE FONRO = '021000' AND UPPER(DESCRICAO) = 'ATENÇÃO ESPECIALIZADA'", "", "", -1},
                  carga("FONINDUSO", "FONINDUSO"), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO"), carga("FONRO", "FONRO")}});
    // Code 36 is the first row only the 2020 list writes (the 2019 list writes 37 with the same name).
    b.push_back({"MT", 2020, 2020, true, 2020, false, manipuladorMt,
                 {PassoCarga{T::SondaQrx, "SELECT * FROM FONCODIGO WHERE FONCODIGO = '36'  AND UPPER(FONCODIGODESC) = 'RECURSOS VINCULADOS AO TRÂNSITO'",
                             "", "", -1},
                  lista(carga("FONINDUSO", "FONINDUSO"), 2019), lista(carga("FONGRUPO", "FONGRUPO"), 2019), carga("FONCODIGO", "FONCODIGO"),
                  carga("FONRO", "FONRO")}});
    b.push_back({"MT", 2022, anoMaximo, true, 2022, false, manipuladorMt,
                 {PassoCarga{T::SondaQrx,
                             "SELECT * FROM FONCODIGO WHERE FONCODIGO = '719'  AND UPPER(FONCODIGODESC) = 'TRANSFERÊNCIAS DA POLÍTICA NACIONAL "
                             "ALDIR BLANC DE FOMENTO À CULTURA - LEI Nº 14.399/2022'",
                             "", "", -1},
                  carga("FONINDUSO", "FONINDUSO"), carga("FONGRUPO", "FONGRUPO"), carga("FONCODIGO", "FONCODIGO"), carga("FONRO", "FONRO")}});
    return b;
}

}  // namespace

const std::vector<BlocoCarga>& blocosCarga() {
    static const std::vector<BlocoCarga> blocos = montaBlocos();
    return blocos;
}

std::vector<const BlocoCarga*> blocosDaVez(const QString& uf, int ano) {
    std::vector<const BlocoCarga*> r;
    bool cadeiaRodou = false;  // a block of the current else-chain ran
    for (const BlocoCarga& b : blocosCarga()) {
        if (uf != QLatin1String(b.uf)) continue;
        if (!b.senao) cadeiaRodou = false;
        if (b.senao && cadeiaRodou) continue;
        if (ano < b.de || ano > b.ate) continue;
        r.push_back(&b);
        cadeiaRodou = true;
    }
    return r;
}

const BlocoCarga* blocoDaVez(const QString& uf, int ano) {
    const auto r = blocosDaVez(uf, ano);
    return r.empty() ? nullptr : r.front();
}

const std::vector<RamoStn>& ramosStn() {
    static const std::vector<RamoStn> ramos = {
        {2019, 2019, 2019, true, "SELECT * FROM FONTE_STN WHERE FONTE_STN = '1.941.0000'", true,
         "DELETE FROM FONTE_STN WHERE FONTE_STN = '1.941.0000'", false},
        {2020, 2020, 2020, true, "SELECT * FROM FONTE_STN WHERE FONTE_STN = '1.214.2100'", false, "", false},
        {2021, 2021, 2021, true, "SELECT * FROM FONTE_STN WHERE FONTE_STN = '1.129.0040'", false, "", false},
        {2022, 2022, 2022, false, "SELECT FONTE_STN FROM FONTE_STN WHERE FONTE_STN = '9.715'", false, "", false},
        {2023, anoMaximo, 2023, false, "SELECT * FROM FONTE_STN WHERE FONTE_STN = '9.719' ", false, "", true},
    };
    return ramos;
}

const RamoStn* ramoStnDaVez(int ano) {
    for (const RamoStn& r : ramosStn())
        if (ano >= r.de && ano <= r.ate) return &r;
    return nullptr;
}

}  // namespace checks
