#include "checks/cargablocos.h"

namespace checks {

namespace {

using T = TipoPasso;

// Reload of one table by its list, as the filtered blocks open it.
PassoCarga carga(const char* tabela, const char* indice, const char* sql = "") {
    return PassoCarga{T::Carga, sql, tabela, indice, 0};
}
PassoCarga sonda(const char* sql, const char* indice, int saltar) { return PassoCarga{T::Sonda, sql, "", indice, saltar}; }
PassoCarga cargaCA() { return PassoCarga{T::CargaCA, "", "CA", "", 0}; }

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
