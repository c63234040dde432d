#pragma once
// A rules service over in-memory answers, for the operations that read no table of their own.
#include <memory>

#include "db/dataset.h"
#include "pcasp/pcasp.h"

namespace testepcasp {

// Answers the questions the constructor asks: one company, PCASP off, and the state row of
// ESTADOS_PCASP with every column "S" (padrao) or no row at all.
class AcessoEmMemoria : public pcasp::IPCASPDataAccess {
public:
    explicit AcessoEmMemoria(bool padrao) : padrao_(padrao) {}
    std::unique_ptr<db::DataSet> getData(const QString& sql) override {
        if (sql.contains(QLatin1String("UTILIZA_RECEITA_PADRAO")))
            return tabela({"UTILIZA_RECEITA_PADRAO", "UTILIZA_DESPESA_PADRAO", "UTILIZA_PLANO_PADRAO"},
                          padrao_ ? std::vector<db::Value>{"S", "S", "S"} : std::vector<db::Value>{});
        return tabela({"EXERC_INICIAL"}, {});
    }
    std::unique_ptr<db::DataSet> getDataVORK(const QString& sql) override {
        if (sql.contains(QLatin1String("count("))) return tabela({"COUNT"}, {1});
        if (sql.contains(QLatin1String("pcasp"))) return tabela({"PCASP"}, {"N"});
        return tabela({"CGC"}, {""});
    }

    static std::unique_ptr<db::DataSet> tabela(std::vector<std::string> campos, std::vector<db::Value> linha) {
        auto ds = std::make_unique<db::DataSet>(nullptr, "memoria");
        std::vector<db::FieldDef> defs;
        for (auto& c : campos) {
            db::FieldDef f;
            f.name = c;
            defs.push_back(f);
        }
        ds->createDataSet(defs);
        if (!linha.empty()) {
            ds->append();
            for (std::size_t i = 0; i < linha.size(); ++i) ds->setValue(static_cast<int>(i), linha[i]);
            ds->post();
            ds->first();
        }
        return ds;
    }

private:
    bool padrao_;
};

inline std::shared_ptr<pcasp::TPCASP> servicoEmMemoria(const QString& uf, const QString& ano, bool padrao = false) {
    return std::make_shared<pcasp::TPCASP>(uf, ano, std::make_shared<AcessoEmMemoria>(padrao), -1);
}

}  // namespace testepcasp
