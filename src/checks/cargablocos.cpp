#include "checks/cargablocos.h"

#include <deque>
#include <string>

namespace checks {

namespace {

using T = TipoPasso;

// A column compared in upper case with a published text is written "{maiusculas:COLUNA}": the
// engine upper-cases the accented letters of a WIN1252 text but leaves them as they are in a
// database of character set NONE, so the piece takes the text as WIN1252 first.

// A step under construction: its kind first, then by name only what differs from the defaults
// of PassoCarga, so that each row reads against its published block.
class Passo {
public:
    explicit Passo(TipoPasso tipo, const char* sql = "", const char* tabela = "") {
        p_.tipo = tipo;
        p_.sql = sql;
        p_.tabela = tabela;
    }
    // The statement a load opens instead of "SELECT * FROM <tabela> ".
    Passo sql(const char* s) const { return com([s](PassoCarga& p) { p.sql = s; }); }
    Passo indice(const char* i) const { return com([i](PassoCarga& p) { p.indice = i; }); }
    // A probe that finds its rows skips the next `n` steps ...
    Passo seAcharPula(int n) const { return com([n](PassoCarga& p) { p.saltar = n; }); }
    // ... or ends the block.
    Passo seAcharEncerra() const { return seAcharPula(-1); }
    // The list file of another year than the block's.
    Passo daLista(int ano) const { return com([ano](PassoCarga& p) { p.anoLista = ano; }); }
    // SondaQrx: rows the probe must yield to count as found.
    Passo linhas(int n) const { return com([n](PassoCarga& p) { p.linhas = n; }); }
    // Reformata, RenumeraGrupos: least digits of the rewritten codes.
    Passo digitos(int n) const { return com([n](PassoCarga& p) { p.digitos = n; }); }
    // SondaContagem: the counting column when it is not "Q"; Reformata: the code column.
    Passo coluna(const char* c) const { return com([c](PassoCarga& p) { p.tabela = c; }); }

    operator PassoCarga() const { return p_; }

private:
    template <class F>
    Passo com(F&& muda) const {
        Passo r = *this;
        muda(r.p_);
        return r;
    }
    PassoCarga p_{};
};

// Probes: in CDSAUX, through Qrx (found with at least `linhas` rows), or a count through Qrx.
Passo sonda(const char* sql) { return Passo(T::Sonda, sql); }
Passo sondaQrx(const char* sql) { return Passo(T::SondaQrx, sql); }
Passo contagem(const char* sql) { return Passo(T::SondaContagem, sql); }
// Loads of one list into its table.
Passo carga(const char* tabela) { return Passo(T::Carga, "", tabela); }
Passo cargaAnos() { return Passo(T::CargaAnos, "", "FONRO").indice("FONRO"); }
Passo cargaNaSonda(const char* tabela, const char* sonda) { return Passo(T::CargaNaSonda, sonda, tabela); }
Passo cargaCA() { return Passo(T::CargaCA, "", "CA"); }
Passo cargaFaltantes(const char* tabela) { return Passo(T::CargaFaltantes, "", tabela); }
// Statements on the company connection, messages, the else branch of a probe, code rewriting.
Passo executa(const char* sql) { return Passo(T::Executa, sql); }
Passo executaIgnorandoFalha(const char* sql) { return Passo(T::ExecutaIgnorandoFalha, sql); }
Passo mensagem(const char* texto) { return Passo(T::Mensagem, texto); }
Passo pula(int passos) { return Passo(T::Salta).seAcharPula(passos); }
Passo reformata(const char* sql) { return Passo(T::Reformata, sql); }
Passo renumeraGrupos(const char* sql) { return Passo(T::RenumeraGrupos, sql, "FONGRUPO"); }

// Deletes the codes of `tabela` that none of `referencias` uses. NOT EXISTS, so that a NULL in a
// referencing column does not make the whole clean-up delete nothing. A reference names its
// table, or "TABLE.COLUMN" when its column is not named as `tabela`.
Passo limpa(const char* tabela, std::initializer_list<const char*> referencias) {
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
    return Passo(T::Executa, textos.back().c_str(), tabela);
}

std::vector<BlocoCarga> montaBlocos() {
    std::vector<BlocoCarga> b;
    // CE: no handler of its own; every statement takes the company filter.
    b.push_back({.uf = "CE", .de = 2019, .ate = 2019, .senao = false, .anoArquivo = 2019, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"),
                            // Group 116 and code (116, 040) are not in this list: these two steps load at every call.
                            sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '116'").indice("VINGRUPO").seAcharPula(1), cargaCA(),
                            sonda("SELECT * FROM VINCODIGO WHERE VINGRUPO = '116' AND VINCODIGO = '040' ")
                                .indice("VINGRUPO;VINCODIGO")
                                .seAcharPula(1),
                            carga("VINCODIGO").indice("VINGRUPO;VINCODIGO"),
                            sonda("SELECT * FROM FONRO WHERE FONRO = 1990000003 ").indice("FONRO").seAcharPula(1),
                            carga("FONRO").indice("FONRO")}});
    b.push_back({.uf = "CE", .de = anoMinimo, .ate = 2021, .senao = true, .anoArquivo = 2020, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"),
                            sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '971'").indice("VINGRUPO").seAcharPula(1), cargaCA(),
                            sonda("SELECT * FROM FONRO WHERE FONRO = 1971000000 ").indice("FONRO").seAcharPula(1),
                            carga("FONRO").indice("FONRO")}});
    b.push_back({.uf = "CE", .de = 2022, .ate = anoMaximo, .senao = true, .anoArquivo = 2022, .filtro = true,
                 .passos = {sonda("SELECT * FROM FONRO WHERE FONRO = 1500000000 ").indice("FONRO").seAcharPula(1),
                            carga("FONRO").indice("FONRO"), sonda("select * from fongrupo where fongrupo = '500' ").seAcharPula(1),
                            carga("FONGRUPO").sql("select * from fongrupo ")}});
    // RN: no handler of its own; every statement takes the company filter.
    b.push_back({.uf = "RN", .de = 2019, .ate = 2019, .senao = false, .anoArquivo = 2019, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"),
                            sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '116' ").indice("VINGRUPO").seAcharPula(1), cargaCA(),
                            sonda("SELECT * FROM VINCODIGO WHERE VINGRUPO = '116' AND VINCODIGO = '040' ")
                                .indice("VINGRUPO;VINCODIGO")
                                .seAcharPula(1),
                            carga("VINCODIGO").indice("VINGRUPO;VINCODIGO")}});
    b.push_back({.uf = "RN", .de = 2020, .ate = 2020, .senao = true, .anoArquivo = 2020, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"),
                            sonda("SELECT * FROM VINGRUPO WHERE VINGRUPO = '560' ").indice("VINGRUPO").seAcharPula(1), cargaCA(),
                            sonda("SELECT * FROM VINCODIGO WHERE VINGRUPO = '214' AND VINCODIGO = '210' ")
                                .indice("VINGRUPO;VINCODIGO")
                                .seAcharPula(1),
                            carga("VINCODIGO").indice("VINGRUPO;VINCODIGO")}});
    for (int ano : {2021, 2022})
        b.push_back({.uf = "RN", .de = ano, .ate = ano, .senao = true, .anoArquivo = ano, .filtro = true,
                     .passos = {carga("FONINDUSO").sql("select * from foninduso "), carga("FONGRUPO").indice("FONGRUPO"),
                                carga("FONCODIGO").indice("FONCODIGO")}});
    // Group 712 is the first row only the 2023 list writes (898 is in the 2022 list too).
    b.push_back({.uf = "RN", .de = 2023, .ate = anoMaximo, .senao = true, .anoArquivo = 2023, .filtro = true,
                 .passos = {sonda("select fongrupo from fongrupo where fongrupo = '712' ").seAcharEncerra(),
                            carga("FONINDUSO").sql("select * from foninduso "), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO")}});
    // RR: no handler of its own; every statement takes the company filter. The 2019 table is not
    // loaded into 2024 and later databases: no RR block runs for them.
    b.push_back({.uf = "RR", .de = 2023, .ate = 2023, .senao = false, .anoArquivo = 2023, .filtro = true,
                 .passos = {sonda("select fongrupo from fongrupo where fongrupo = '717' ").seAcharEncerra(),
                            carga("FONINDUSO").indice("FONINDUSO"), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO"), cargaCA()}});
    b.push_back({.uf = "RR", .de = 2022, .ate = 2022, .senao = true, .anoArquivo = 2022, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO"), cargaCA()}});
    b.push_back({.uf = "RR", .de = 2021, .ate = 2021, .senao = true, .anoArquivo = 2021, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"), cargaAnos(), carga("FONGRUPO").indice("FONGRUPO")}});
    b.push_back({.uf = "RR", .de = 2019, .ate = 2020, .senao = true, .anoArquivo = 2019, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"), cargaAnos(), carga("FONGRUPO").indice("FONGRUPO")}});
    b.push_back({.uf = "RR", .de = 2018, .ate = 2018, .senao = true, .anoArquivo = 2018, .filtro = true,
                 .passos = {carga("FONGRUPO").indice("FONGRUPO")}});
    // PB: no handler of its own; every statement takes the company filter.
    b.push_back({.uf = "PB", .de = 2018, .ate = 2019, .senao = false, .anoArquivo = 2018, .filtro = true,
                 .passos = {carga("FONGRUPO").indice("FONGRUPO"), carga("FONCODIGO").indice("FONCODIGO")}});
    b.push_back({.uf = "PB", .de = 2020, .ate = 2021, .senao = true, .anoArquivo = 2020, .filtro = true,
                 .passos = {carga("FONGRUPO").indice("FONGRUPO"), carga("FONCODIGO").indice("FONCODIGO")}});
    // Group 662 is the first row only the 2023 list writes (604 is in the 2022 list too).
    b.push_back({.uf = "PB", .de = 2023, .ate = anoMaximo, .senao = true, .anoArquivo = 2023, .filtro = true,
                 .passos = {sonda("SELECT first 1 FONGRUPO FROM FONGRUPO WHERE FONGRUPO = '662' ").seAcharEncerra(),
                            carga("FONINDUSO").indice("FONINDUSO"), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO"), cargaCA()}});
    b.push_back({.uf = "PB", .de = 2022, .ate = 2022, .senao = true, .anoArquivo = 2022, .filtro = true,
                 .passos = {carga("FONINDUSO").indice("FONINDUSO"), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO"), cargaCA()}});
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
    const Passo reformataGrupos = reformata("select * from fongrupo").coluna("FONGRUPO");
    b.push_back({.uf = "PI", .de = 2014, .ate = 2014, .senao = false, .anoArquivo = 2014, .filtro = false, .manipulador = manipuladorPi,
                 .passos = {contagem("SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE PADRAO='S' ").seAcharEncerra(),
                            limpa("FONGRUPO", {"PPA_ACOES", "DESCON", "RECORC", "DESORC"}), executa(limpaCodigosExtra),
                            limpa("VINGRUPO", {"VINCODIGO"}), reformataGrupos, carga("FONGRUPO").sql("select * from fongrupo"), cargaCA(),
                            mensagem("TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2014!")}});
    // 2018: with codes in group 540, every application code that no table uses goes, whatever
    // its flag; without them only the standard ones EXTRA does not use. Either may fail quietly.
    b.push_back({.uf = "PI", .de = 2018, .ate = 2018, .senao = true, .anoArquivo = 2018, .filtro = false, .manipulador = manipuladorPi,
                 .passos = {contagem("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='960' ").seAcharEncerra(),
                            limpa("FONGRUPO", {"PPA_ACOES", "DESCON", "RECORC", "DESORC"}),
                            contagem("SELECT CAST(COUNT(VINCODIGO) AS INTEGER) Q FROM VINCODIGO WHERE VINGRUPO='540' ").seAcharPula(2),
                            executaIgnorandoFalha(limpaCodigosExtra), pula(1), executaIgnorandoFalha(limpaCodigosQuatro),
                            limpa("VINGRUPO", {"VINCODIGO"}), reformataGrupos, carga("FONGRUPO").sql("select * from fongrupo"), cargaCA(),
                            mensagem("TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2018!")}});
    b.push_back({.uf = "PI", .de = 2019, .ate = 2019, .senao = true, .anoArquivo = 2019, .filtro = false, .manipulador = manipuladorPi,
                 .passos = {carga("FONINDUSO").sql("select * from foninduso"), carga("FONGRUPO").sql("select * from fongrupo"), cargaCA(),
                            mensagem("TABELA DE FONTE DE RECURSO E CODIGO DE APLICAÇÃO FORAM ATUALIZADOS PARA A TABELA DO SAGRES 2019!")}});
    // From 2020 each table behind its own probe. The use-identifier probes compare the text code
    // with a number, as published: a code that is not a number makes them fail.
    b.push_back({.uf = "PI", .de = 2020, .ate = 2020, .senao = true, .anoArquivo = 2020, .filtro = false, .manipulador = manipuladorPi,
                 .passos = {sonda("select * from foninduso where foninduso = 2").seAcharPula(1),
                            carga("FONINDUSO").sql("select * from foninduso").daLista(2019),
                            sonda("select * from fongrupo where fongrupo = '550' ").seAcharPula(1),
                            carga("FONGRUPO").sql("select * from fongrupo"),
                            // Group 116 is the first one the 2018 list lacks (170 is in it too).
                            sonda("select * from vingrupo where vingrupo = '116' ").seAcharPula(1), cargaCA().daLista(2019),
                            sonda("SELECT * FROM FONRO WHERE FONRO = '9130' ").indice("FONRO").seAcharPula(1),
                            carga("FONRO").indice("FONRO").sql("SELECT * FROM FONRO")}});
    // 2021: the groups load when either VAAT group is missing.
    b.push_back({.uf = "PI", .de = 2021, .ate = 2021, .senao = true, .anoArquivo = 2021, .filtro = false, .manipulador = manipuladorPi,
                 .passos = {sonda("select * from foninduso where foninduso = 2").seAcharPula(1),
                            carga("FONINDUSO").sql("select * from foninduso").daLista(2019),
                            sonda("select * from fongrupo where fongrupo = '118' and FONGRUPODESC LIKE '%VAAT%' ").seAcharPula(1), pula(1),
                            sonda("select * from fongrupo where fongrupo = '129' and FONGRUPODESC LIKE '%VAAT%' ").seAcharPula(1),
                            carga("FONGRUPO").sql("select * from fongrupo"),
                            sonda("select * from vingrupo where vingrupo = '118' ").seAcharPula(1), cargaCA(),
                            sonda("SELECT * FROM FONRO WHERE FONRO = '2100' ").indice("FONRO").seAcharPula(1),
                            carga("FONRO").indice("FONRO").sql("SELECT * FROM FONRO")}});
    b.push_back({.uf = "PI", .de = 2022, .ate = 2022, .senao = true, .anoArquivo = 2022, .filtro = false, .manipulador = manipuladorPi,
                 .passos = {sonda("select * from foninduso where foninduso = 9").seAcharPula(1),
                            carga("FONINDUSO").sql("select * from foninduso"),
                            sonda("select * from fongrupo where fongrupo = '604' ").seAcharPula(1),
                            carga("FONGRUPO").sql("select * from fongrupo"),
                            sonda("select * from vingrupo where vingrupo = '999' ").seAcharPula(1), cargaCA(),
                            // The 2021 list writes every code of this one: 1111 with its 2022 text tells them apart.
                            sonda("SELECT * FROM FONRO WHERE FONRO = '1111' AND DESCRICAO = 'Benefícios Previdenciários - Poder Executivo - "
                                  "Fundo em Capitalização (Plano Previdenciário).' ")
                                .indice("FONRO")
                                .seAcharPula(1),
                            carga("FONRO").indice("FONRO").sql("SELECT * FROM FONRO")}});
    // Group 662 is the first row only the 2023 list writes (719 is in the 2022 list too).
    b.push_back({.uf = "PI", .de = 2023, .ate = anoMaximo, .senao = true, .anoArquivo = 2023, .filtro = false, .manipulador = manipuladorPi,
                 .passos = {sonda("select * from foninduso where foninduso = 9").seAcharPula(1),
                            carga("FONINDUSO").sql("select * from foninduso").daLista(2022),
                            sonda("select * from fongrupo where fongrupo = '662' ").seAcharPula(1),
                            carga("FONGRUPO").sql("select * from fongrupo"),
                            sonda("select * from vingrupo where vingrupo = '999' ").seAcharPula(1), cargaCA().daLista(2022),
                            sonda("SELECT * FROM FONRO WHERE FONRO = '7000' ").indice("FONRO").seAcharPula(1),
                            carga("FONRO").indice("FONRO").sql("SELECT * FROM FONRO")}});
    // TO, SE, BA: no company filter. TO and SE have handlers of their own.
    b.push_back({.uf = "TO", .de = 2022, .ate = anoMaximo, .senao = false, .anoArquivo = 2022, .filtro = false,
                 .manipulador = "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SICAP {ano}! \r\rERRO:",
                 .passos = {sonda("select * from foninduso where foninduso = 9 and descricao = 'Recursos Condicionados' ").seAcharPula(1),
                            carga("FONINDUSO").sql("select * from foninduso"),
                            sonda("select * from fongrupo where fongrupo = '500' ").seAcharPula(1),
                            carga("FONGRUPO").sql("select * from fongrupo"),
                            sonda("SELECT * FROM FONCODIGO WHERE FONCODIGO = '9020' ").seAcharPula(1),
                            carga("FONCODIGO").sql("SELECT * FROM FONCODIGO"), cargaNaSonda("FONRO", "select * from fonro where fonro = 0")}});
    const char* manipuladorSe =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES {ano}! \r\rERRO:";
    b.push_back({.uf = "SE", .de = 2023, .ate = anoMaximo, .senao = false, .anoArquivo = 2023, .filtro = false, .manipulador = manipuladorSe,
                 .passos = {sonda("select first 1 fonro from fonro where fonro = '16593220' ").seAcharPula(1),
                            carga("FONRO").sql("select * from fonro ")}});
    b.push_back({.uf = "SE", .de = 2022, .ate = 2022, .senao = true, .anoArquivo = 2022, .filtro = false, .manipulador = manipuladorSe,
                 .passos = {carga("FONRO").sql("select * from fonro")}});
    b.push_back({.uf = "SE", .de = 2020, .ate = 2021, .senao = true, .anoArquivo = 2020, .filtro = false, .manipulador = manipuladorSe,
                 .passos = {carga("FONRO").sql("select * from fonro")}});
    b.push_back({.uf = "BA", .de = 2020, .ate = anoMaximo, .senao = false, .anoArquivo = 2020, .filtro = false,
                 .passos = {cargaNaSonda("FONCODIGO", "select * from foncodigo where foncodigo = '55'")}});
    // AL, PA, PE: no company filter; AL has no handler of its own and no probe.
    b.push_back({.uf = "AL", .de = 2022, .ate = anoMaximo, .senao = false, .anoArquivo = 2022, .filtro = false,
                 .passos = {carga("FONRO").sql("select * from fonro")}});
    // SP: the load runs when either of two sentinels is missing (the first probe's hit goes on to
    // the second one); the names before the load are kept once in NOME_ANT.
    const char* manipuladorSp =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o AUDESP {ano}! \r\rERRO:";
    const Passo nomeAntGrupo = executa("UPDATE VINGRUPO SET NOME_ANT= VINGRUPONOME WHERE NOME_ANT IS NULL ");
    const Passo nomeAntCodigo = executa("UPDATE VINCODIGO SET NOME_ANT= VINCODIGONOME WHERE NOME_ANT IS NULL ");
    b.push_back({.uf = "SP", .de = 2023, .ate = anoMaximo, .senao = false, .anoArquivo = 2023, .filtro = false, .manipulador = manipuladorSp,
                 .passos = {sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '690' ").seAcharPula(1), pula(1),
                            sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '601' ").seAcharEncerra(),
                            carga("FONGRUPO").sql("select * from fongrupo"), nomeAntGrupo, nomeAntCodigo, cargaCA()}});
    // Groups already there keep their type and description.
    b.push_back({.uf = "SP", .de = 2021, .ate = 2022, .senao = false, .anoArquivo = 2021, .filtro = false, .manipulador = manipuladorSp,
                 .passos = {sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '260' AND VINCODIGO = '701' AND VINCODIGONOME LIKE '%VAAF%' ")
                                .seAcharPula(1),
                            pula(1),
                            sonda("SELECT VINGRUPO FROM VINCODIGO WHERE VINGRUPO = '800' AND VINCODIGO = '000' AND VINCODIGONOME LIKE "
                                  "'%PARL.IND%' ")
                                .seAcharEncerra(),
                            cargaFaltantes("FONGRUPO").sql("select * from fongrupo").indice("FONGRUPO"), nomeAntGrupo, nomeAntCodigo,
                            cargaCA()}});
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
        BlocoCarga bloco{.uf = "PA", .de = p.ano, .ate = p.ano, .senao = false, .anoArquivo = p.ano, .filtro = false,
                         .manipulador = "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o ECONTAS ! \r\rERRO:",
                         .passos = {contagem(p.sonda).seAcharEncerra(), carga("FONRO").sql("select * from FONRO")}};
        if (p.ano == 2018) bloco.passos.push_back(mensagem("TABELA DE FONTE DE RECURSO FOI ATUALIZADA DE ACORDO COM O ECONTAS!"));
        b.push_back(bloco);
    }
    b.push_back({.uf = "PE", .de = 2021, .ate = anoMaximo, .senao = false, .anoArquivo = 2021, .filtro = false,
                 .manipulador = "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com o SAGRES ! \r\rERRO:",
                 .passos = {contagem("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO ").seAcharEncerra(),
                            carga("FONRO").sql("SELECT * FROM FONRO")}});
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
        b.push_back(
            {.uf = "MG", .de = m.de, .ate = m.ate, .senao = false, .anoArquivo = m.de == anoMinimo ? 2019 : m.de, .filtro = false,
             .manipulador = manipuladorMg,
             .passos = {contagem(m.sonda).seAcharEncerra(), limpa("FONINDUSO", oitoMg), limpa("FONGRUPO", oitoMg), limpa("FONCODIGO", oitoMg),
                        carga("FONINDUSO").sql("select * from foninduso").daLista(2019),
                        reformata("select * from fongrupo").coluna("FONGRUPO").digitos(2),
                        carga("FONGRUPO").sql("select * from fongrupo").daLista(2019),
                        carga("FONCODIGO").sql("select * from foncodigo").daLista(2019),
                        // With group 088 every code no table uses goes, else only the standard ones EXTRA
                        // does not use; a failure of either is ignored.
                        contagem(sondaGrupo088).seAcharPula(2),
                        executaIgnorandoFalha("DELETE FROM VINCODIGO A WHERE NOT EXISTS (SELECT 1 FROM EXTRA X WHERE X.VINGRUPO||X.VINCODIGO = "
                                              "A.VINGRUPO||A.VINCODIGO) AND PADRAO='S' "),
                        pula(1),
                        executaIgnorandoFalha(
                            "DELETE FROM VINCODIGO A WHERE NOT EXISTS (SELECT 1 FROM EXTRA X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
                            "AND NOT EXISTS (SELECT 1 FROM DESCON X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
                            "AND NOT EXISTS (SELECT 1 FROM RECORC X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "
                            "AND NOT EXISTS (SELECT 1 FROM DESORC X WHERE X.VINGRUPO||X.VINCODIGO = A.VINGRUPO||A.VINCODIGO) "),
                        limpa("VINGRUPO", {"VINCODIGO"}), cargaCA()}});
    }
    // MG from 2023: loads when the detailed source 1001 or the group 719 is missing.
    const char* fonteMg[] = {"FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"};
    const char* colunaDespes[] = {"DESPES.FRI", "DESPES.FRG", "DESPES.FRC", "DESPES.FONRO"};
    BlocoCarga mg23{.uf = "MG", .de = 2023, .ate = anoMaximo, .senao = false, .anoArquivo = 2023, .filtro = false,
                    .manipulador = manipuladorMg,
                    .passos = {sonda("select * from FONRO where FONRO = '1001' ").seAcharPula(1), pula(1),
                               sonda("select * from FONGRUPO where FONGRUPO = '719' ").seAcharEncerra()}};
    for (int t = 0; t < 4; ++t) {
        const bool extraAntes = t >= 2;
        mg23.passos.push_back(extraAntes ? limpa(fonteMg[t], {"PPA_ACOES", "DESCON", "DESCON_DETALHE", "DESDIS", "DESORC", "RECDIS", "RECORC",
                                                              "EXTRA", "CADCONV_DETALHE", colunaDespes[t]})
                                         : limpa(fonteMg[t], {"PPA_ACOES", "DESCON", "DESCON_DETALHE", "DESDIS", "DESORC", "RECDIS", "RECORC",
                                                              "CADCONV_DETALHE", "EXTRA", colunaDespes[t]}));
    }
    for (const Passo& p : {carga("FONINDUSO").sql("select * from foninduso "), carga("FONGRUPO").sql("select * from fongrupo "),
                           carga("FONCODIGO").sql("select * from FONCODIGO"), carga("FONRO").sql("select * from FONRO "), cargaCA()})
        mg23.passos.push_back(p);
    b.push_back(mg23);
    // RO: the block loads when its probe code (FONCODIGO) is missing: 604 for 2022, 662 from
    // 2023 on (the first code only the 2023 list writes; 604 is in the 2022 list too).
    for (int ano : {2023, 2022}) {
        const std::initializer_list<const char*> oito = {"PPA_ACOES", "DESCON", "DESCON_DETALHE", "DESDIS", "DESORC", "EXTRA", "RECDIS", "RECORC"};
        b.push_back(
            {.uf = "RO", .de = ano, .ate = ano == 2023 ? anoMaximo : 2022, .senao = false, .anoArquivo = ano, .filtro = false,
             .manipulador = "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO e CODIGO DE APLICAÇÃO de acordo com o SIGAP! \r\rERRO:",
             .passos = {contagem(ano == 2023 ? "SELECT COUNT(0) Ocorrencias FROM foncodigo WHERE foncodigo = '662';"
                                             : "SELECT COUNT(0) Ocorrencias FROM foncodigo WHERE foncodigo = '604';")
                            .coluna("Ocorrencias")
                            .seAcharEncerra(),
                        limpa("FONINDUSO", oito), limpa("FONGRUPO", oito), limpa("FONCODIGO", oito),
                        limpa("FONRO", {"DESCON_DETALHE", "RECORC", "DESORC"}), carga("FONINDUSO").sql("select * from foninduso"),
                        carga("FONGRUPO").sql("select * from fongrupo"), carga("FONCODIGO").sql("select * from foncodigo"),
                        carga("FONRO").sql("select * from FONRO")}});
    }
    // MS: the 2019 to 2022 tables come in several lists, each behind its own probe.
    const char* manipuladorMs =
        "Ocorreram problemas na atualização das tabelas de FONTE/DESTINAÇÃO DE RECURSOS de acordo com a tabela disponibilizada pelo SICOM.\rErro: ";
    b.push_back({.uf = "MS", .de = 2023, .ate = anoMaximo, .senao = false, .anoArquivo = 2023, .filtro = false, .manipulador = manipuladorMs,
                 .passos = {sonda("select foncodigo from foncodigo where foncodigo = '7407' ").seAcharEncerra(),
                            carga("FONINDUSO").sql("select * from foninduso "), carga("FONGRUPO").sql("select * from fongrupo "),
                            carga("FONCODIGO").sql("select * from foncodigo ")}});
    for (int ano : {2022, 2021, 2020, 2019}) {
        // The group probe compares text codes with numbers, as the published block does.
        BlocoCarga bloco{.uf = "MS", .de = ano, .ate = ano, .senao = true, .anoArquivo = ano, .filtro = false, .manipulador = manipuladorMs,
                         .passos = {sondaQrx("SELECT 1 FROM FONGRUPO WHERE FONGRUPO IN (1, 2)").seAcharPula(1),
                                    carga("FONGRUPO").indice("FONGRUPO").daLista(2019)}};
        auto& p = bloco.passos;
        if (ano == 2022) {
            p.push_back(sondaQrx("SELECT 1 FROM FONCODIGO WHERE (FONCODIGO = '59') and upper(FONCODIGODESC) LIKE '%AGS%' ").seAcharPula(1));
            p.push_back(carga("FONCODIGO").indice("FONCODIGO"));
        }
        p.push_back(sondaQrx("SELECT 1 FROM FONCODIGO WHERE  FONCODIGO = '54' AND  {maiusculas:FONCODIGODESC} = 'TRANSFERÊNCIAS FUNDO A FUNDO "
                             "DE RECURSOS DO SUS PROVENIENTES DOS GOVERNOS MUNICIPAIS'")
                        .seAcharPula(1));
        p.push_back(carga("FONCODIGO").indice("FONCODIGO").daLista(2019));
        if (ano == 2020) {
            p.push_back(sondaQrx("SELECT 1 FROM FONCODIGO WHERE FONCODIGO IN ('07', '65', '68')").linhas(3).seAcharPula(1));
            p.push_back(carga("FONCODIGO").indice("FONCODIGO"));
        }
        if (ano == 2021) {
            p.push_back(
                sondaQrx("SELECT 1 FROM FONCODIGO WHERE (FONCODIGO = '18') AND (FONCODIGODESC = 'Transferências do FUNDEB - Impostos 70%') ")
                    .seAcharPula(1));
            p.push_back(carga("FONCODIGO").indice("FONCODIGO"));
        }
        if (ano <= 2020) {
            p.push_back(sondaQrx("SELECT 1 FROM VINGRUPO WHERE VINGRUPO IN ('038', '075', '076') ").linhas(3).seAcharPula(1));
            p.push_back(cargaCA().daLista(2019));
        }
        if (ano == 2020) {
            p.push_back(sondaQrx("SELECT 1 FROM VINGRUPO WHERE  VINGRUPO IN ('083', '084', '085', '086', '087', '111', '121', '211', '212', "
                                 "'310', '311', '312', '331', '332', '333', '334', '335', '336', '337', '338', '339') ")
                            .linhas(21)
                            .seAcharPula(1));
            p.push_back(cargaCA());
        }
        if (ano >= 2021) {
            p.push_back(
                sondaQrx("SELECT 1 FROM VINGRUPO WHERE (VINGRUPO = '036') AND (VINGRUPONOME = 'Remuneração de Depósit Banc - FUNDEB 70%') ")
                    .seAcharPula(1));
            p.push_back(cargaCA().daLista(2021));
        }
        b.push_back(bloco);
    }
    // RS and GO: no handler of their own, no company filter.
    b.push_back({.uf = "RS", .de = 2023, .ate = anoMaximo, .senao = false, .anoArquivo = 2023, .filtro = false,
                 .passos = {sonda("SELECT * FROM FONCODIGO WHERE FONCODIGO = '0604'").seAcharEncerra(), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO")}});
    b.push_back({.uf = "GO", .de = 2022, .ate = anoMaximo, .senao = false, .anoArquivo = 2022, .filtro = false,
                 .passos = {sonda("SELECT * FROM FONCODIGO WHERE FONCODIGO = '95'").seAcharEncerra(),
                            carga("FONGRUPO").sql("SELECT * FROM FONGRUPO"), carga("FONCODIGO").sql("SELECT * FROM FONCODIGO"), cargaCA()}});
    b.push_back({.uf = "GO", .de = 2021, .ate = 2021, .senao = true, .anoArquivo = 2021, .filtro = false,
                 .passos = {carga("FONGRUPO").sql("SELECT * FROM FONGRUPO"), carga("FONCODIGO").sql("SELECT * FROM FONCODIGO"), cargaCA()}});
    // MA: each year counts a row its own load writes; no company filter.
    const char* manipuladorMa =
        "Ocorreram problemas na atualização da tabela de FONTE DE RECURSO de acordo com a tabela do TCE-MA em conformidade com "
        "PORTARIA Nº 1107, DE 05 DE SETEMBRO DE 2018!\r\rERRO:";
    b.push_back(
        {.uf = "MA", .de = 2018, .ate = 2018, .senao = false, .anoArquivo = 2018, .filtro = false, .manipulador = manipuladorMa,
         .passos = {contagem("SELECT CAST(COUNT(FONCODIGO) AS INTEGER) Q FROM FONCODIGO WHERE FONCODIGO='90'").seAcharEncerra(),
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
                    limpa("FONRO", {"DESCON_DETALHE", "RECORC", "DESORC"}), renumeraGrupos("select * from fongrupo").digitos(1),
                    carga("FONGRUPO").sql("select * from fongrupo"), carga("FONCODIGO").sql("select * from foncodigo"),
                    carga("FONRO").sql("select * from FONRO")}});
    b.push_back({.uf = "MA", .de = 2019, .ate = 2019, .senao = true, .anoArquivo = 2019, .filtro = false, .manipulador = manipuladorMa,
                 .passos = {contagem("SELECT CAST(COUNT(FONCODIGO) AS INTEGER) Q FROM FONCODIGO WHERE FONCODIGO='35' AND {maiusculas:FONCODIGODESC} "
                                     "LIKE '%CESSÃO ONEROSA DO BÔNUS DE ASSINATURA DO PRÉ-SAL%'  ")
                                .seAcharEncerra(),
                            carga("FONGRUPO").sql("SELECT * FROM FONGRUPO").daLista(2018), carga("FONCODIGO").sql("SELECT * FROM FONCODIGO"),
                            carga("FONRO").sql("select * from FONRO")}});
    // The 2020 probe compares the text code with a number, as the published block does.
    b.push_back({.uf = "MA", .de = 2020, .ate = 2020, .senao = true, .anoArquivo = 2020, .filtro = false, .manipulador = manipuladorMa,
                 .passos = {contagem("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO=135000000 AND {maiusculas:DESCRICAO} = 'CESSÃO "
                                     "ONEROSA DO BÔNUS DE ASSINATURA DO PRÉ-SAL'  AND (EXISTS(SELECT 1 FROM FONCODIGO WHERE FONCODIGO = 35))")
                                .seAcharEncerra(),
                            carga("FONGRUPO").sql("SELECT * FROM FONGRUPO"), carga("FONCODIGO").sql("SELECT * FROM FONCODIGO"),
                            carga("FONRO").sql("select * from FONRO")}});
    b.push_back({.uf = "MA", .de = 2021, .ate = 2021, .senao = true, .anoArquivo = 2021, .filtro = false, .manipulador = manipuladorMa,
                 .passos = {contagem("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO WHERE FONRO=1118 AND {maiusculas:DESCRICAO} = "
                                     "'TRANSFERÊNCIAS DO FUNDEB 70% – COMPLEMENTAÇÃO DA UNIÃO - VAAT'")
                                .seAcharEncerra(),
                            carga("FONGRUPO").sql("SELECT * FROM FONGRUPO").daLista(2020),
                            carga("FONCODIGO").sql("SELECT * FROM FONCODIGO").daLista(2020), carga("FONRO").sql("select * from FONRO")}});
    b.push_back({.uf = "MA", .de = 2022, .ate = 2022, .senao = true, .anoArquivo = 2022, .filtro = false, .manipulador = manipuladorMa,
                 .passos = {contagem("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='717' AND UPPER(FONGRUPODESC) like "
                                     "'%FINANCEIRA%' ")
                                .seAcharEncerra(),
                            carga("FONINDUSO").sql("SELECT * FROM FONINDUSO"), carga("FONGRUPO").sql("SELECT * FROM FONGRUPO")}});
    // Group 662 is the first row only the 2023 list writes (717 is in the 2022 list too).
    b.push_back({.uf = "MA", .de = 2023, .ate = anoMaximo, .senao = true, .anoArquivo = 2023, .filtro = false, .manipulador = manipuladorMa,
                 .passos = {contagem("SELECT CAST(COUNT(FONGRUPO) AS INTEGER) Q FROM FONGRUPO WHERE FONGRUPO='662' ").seAcharEncerra(),
                            carga("FONINDUSO").sql("SELECT * FROM FONINDUSO").daLista(2022), carga("FONGRUPO").sql("SELECT * FROM FONGRUPO")}});
    // MT: no company filter; no branch for 2021. Before 2019 the lists differ up to 2015 and from 2016.
    const char* manipuladorMt = "Ocorreram problemas na atualização das tabelas de FONTE E DESTINAÇÃO DE RECURSOS conforme a tabela do APLIC.\rErro: ";
    for (int ano : {2015, 2016}) {
        const std::initializer_list<const char*> usos = {"PPA_ACOES", "DESCON", "RECORC", "DESORC"};
        BlocoCarga bloco{.uf = "MT", .de = ano == 2015 ? anoMinimo : 2016, .ate = ano == 2015 ? 2015 : 2018, .senao = ano == 2016, .anoArquivo = ano,
                         .filtro = false, .manipulador = manipuladorMt,
                         .passos = {contagem("SELECT CAST(COUNT(FONRO) AS INTEGER) Q FROM FONRO  ").seAcharEncerra(), limpa("FONINDUSO", usos),
                                    limpa("FONGRUPO", usos), limpa("FONCODIGO", usos), carga("FONINDUSO").sql("select * from foninduso"),
                                    // The existing groups become "001", "003", ... and the one-digit groups are then
                                    // added beside them, as the court's table has them.
                                    renumeraGrupos("select * from fongrupo").digitos(3),
                                    carga("FONGRUPO").sql("select * from fongrupo").daLista(2015),
                                    carga("FONCODIGO").sql("select * from foncodigo"),
                                    carga("FONRO").sql("select * from FONRO").daLista(2015)}};
        if (ano == 2016) {
            // A database loaded up to 2015 already holds detailed sources: the full load is skipped,
            // and only the 2016 lists are written, behind code 25, the first row only they write.
            // No clean-up and no second rewriting of the groups. Only where the 2015 list shows (its
            // code 04 under its name): any other database with detailed sources is left alone.
            auto& p = bloco.passos;
            p.front().saltar = static_cast<int>(p.size()) - 1;
            p.push_back(sondaQrx("SELECT * FROM FONCODIGO WHERE FONCODIGO = '25'").seAcharEncerra());
            p.push_back(sondaQrx("SELECT 1 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM FONCODIGO WHERE FONCODIGO = '04' "
                                 "AND {maiusculas:FONCODIGODESC} = 'CONTRIBUIÇÃO AO PROGRAMA ENSINO FUNDAMENTAL')")
                            .seAcharEncerra());
            p.push_back(carga("FONINDUSO").sql("select * from foninduso"));
            p.push_back(carga("FONCODIGO").sql("select * from foncodigo"));
        }
        b.push_back(bloco);
    }
    b.push_back({.uf = "MT", .de = 2019, .ate = 2019, .senao = true, .anoArquivo = 2019, .filtro = false, .manipulador = manipuladorMt,
                 .passos = {sondaQrx("SELECT * FROM FONRO WHERE FONRO = '021000' AND {maiusculas:DESCRICAO} = 'ATENÇÃO ESPECIALIZADA'").seAcharEncerra(),
                            carga("FONINDUSO").indice("FONINDUSO"), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO")}});
    // Code 36 is the first row only the 2020 list writes (the 2019 list writes 37 with the same name).
    b.push_back({.uf = "MT", .de = 2020, .ate = 2020, .senao = true, .anoArquivo = 2020, .filtro = false, .manipulador = manipuladorMt,
                 .passos = {sondaQrx("SELECT * FROM FONCODIGO WHERE FONCODIGO = '36'  AND {maiusculas:FONCODIGODESC} = 'RECURSOS VINCULADOS AO TRÂNSITO'")
                                .seAcharEncerra(),
                            carga("FONINDUSO").indice("FONINDUSO").daLista(2019), carga("FONGRUPO").indice("FONGRUPO").daLista(2019),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO")}});
    b.push_back({.uf = "MT", .de = 2022, .ate = anoMaximo, .senao = true, .anoArquivo = 2022, .filtro = false, .manipulador = manipuladorMt,
                 .passos = {sondaQrx("SELECT * FROM FONCODIGO WHERE FONCODIGO = '719'  AND {maiusculas:FONCODIGODESC} = 'TRANSFERÊNCIAS DA POLÍTICA "
                                     "NACIONAL ALDIR BLANC DE FOMENTO À CULTURA - LEI Nº 14.399/2022'")
                                .seAcharEncerra(),
                            carga("FONINDUSO").indice("FONINDUSO"), carga("FONGRUPO").indice("FONGRUPO"),
                            carga("FONCODIGO").indice("FONCODIGO"), carga("FONRO").indice("FONRO")}});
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
