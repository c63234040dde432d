// Order, search and change notices of an in-memory dataset with a sort key, checked against a
// plain model: rows in the order they came, filtered, then stably sorted by the key.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <random>

#include "db/dataset.h"
#include "db/datasetmodel.h"

using db::FieldDef;
using db::FieldType;
using db::Value;

namespace {

// A row of the plain model. The tests keep these in a vector whose order is the order of arrival,
// which decides between equal keys.
struct Linha {
    int id;
    std::string chave;  // empty stands for null
    int grupo;
};

// The order of the fields matters: ids() reads ID as column 0 and the grid test reads CHAVE as
// column 1.
void cria(db::DataSet& ds) {
    ds.createDataSet({FieldDef{"ID", {}, {}, FieldType::Integer}, FieldDef{"CHAVE", {}, {}, FieldType::Text, 10},
                      FieldDef{"GRUPO", {}, {}, FieldType::Integer}});
}

void acrescenta(db::DataSet& ds, const Linha& l) {
    ds.append();
    ds.setValue("ID", Value(l.id));
    // An empty key is stored as null. The model sorts the empty string before other texts, so the
    // dataset must put nulls first to agree with it.
    ds.setValue("CHAVE", l.chave.empty() ? Value() : Value(l.chave));
    ds.setValue("GRUPO", Value(l.grupo));
    ds.post();
}

// Reads the visible rows by position, in view order, so hidden rows do not appear in the result.
std::vector<int> ids(db::DataSet& ds) {
    std::vector<int> out;
    for (int r = 0; r < ds.recordCount(); ++r) out.push_back(static_cast<int>(ds.valueAt(r, 0).toInt()));
    return out;
}

// Builds the expected view from scratch: group 0 is dropped if filtered, then the rest is sorted.
// The sort must be stable: rows 1, 2, 3 with keys B, A, B give 2, 1, 3, with row 1 still ahead of
// row 3.
std::vector<int> esperado(const std::vector<Linha>& linhas, bool porChave, bool filtrado) {
    std::vector<Linha> v;
    for (const Linha& l : linhas)
        if (!filtrado || l.grupo != 0) v.push_back(l);
    if (porChave) std::stable_sort(v.begin(), v.end(), [](const Linha& a, const Linha& b) { return a.chave < b.chave; });
    std::vector<int> out;
    for (const Linha& l : v) out.push_back(l.id);
    return out;
}

}  // namespace

// Runs 600 random steps on the dataset and the model alike and compares the whole view after each
// one, so a failure names the first step where they part.
TEST(DataSetOrdem, EqualKeysKeepTheOrderOfTheRowsThroughAppendsEditsDeletesAndFilters) {
    db::DataSet ds(nullptr, "cdsOrdem");
    cria(ds);
    ds.setIndexFieldNames("CHAVE");
    ds.setFilter([](const db::DataSet& d) { return d.value("GRUPO").toInt() != 0; });
    std::vector<Linha> linhas;
    // The fixed seed gives the same sequence in each run, so a failing step can be reached again.
    std::mt19937 acaso(7);
    // B and C appear twice to make equal keys more frequent, and CA tests a key that begins with
    // another one.
    const std::vector<std::string> chaves = {"", "A", "B", "B", "C", "CA", "C", "Z"};
    bool filtrado = false;
    int proximo = 1;
    for (int passo = 0; passo < 600; ++passo) {
        const int op = static_cast<int>(acaso() % 10);
        // Out of ten, 0 to 4 append, 5 to 7 edit, 8 deletes and 9 switches the filter. An empty
        // view forces an append, since the other branches pick a row with a remainder by
        // recordCount(), which must not be 0.
        if (op < 5 || ds.isEmpty()) {
            Linha l{proximo++, chaves[acaso() % chaves.size()], static_cast<int>(acaso() % 3)};
            acrescenta(ds, l);
            linhas.push_back(l);
        } else if (op < 8) {
            // Record numbers start at 1, so the remainder, from 0 to count - 1, is moved up by
            // one.
            ds.setRecNo(static_cast<int>(acaso() % static_cast<unsigned>(ds.recordCount())) + 1);
            const int id = static_cast<int>(ds.value("ID").toInt());
            auto it = std::find_if(linhas.begin(), linhas.end(), [&](const Linha& l) { return l.id == id; });
            // Changed in place, so the row keeps its place of arrival: after an edit, equal keys
            // still follow that order and not the time of the edit. The new values may also move
            // the row or hide it.
            it->chave = chaves[acaso() % chaves.size()];
            it->grupo = static_cast<int>(acaso() % 3);
            ds.edit();
            ds.setValue("CHAVE", it->chave.empty() ? Value() : Value(it->chave));
            ds.setValue("GRUPO", Value(it->grupo));
            ds.post();
        } else if (op < 9) {
            ds.setRecNo(static_cast<int>(acaso() % static_cast<unsigned>(ds.recordCount())) + 1);
            const int id = static_cast<int>(ds.value("ID").toInt());
            std::erase_if(linhas, [&](const Linha& l) { return l.id == id; });
            ds.remove();
        } else {
            filtrado = !filtrado;
            ds.setFiltered(filtrado);
        }
        ASSERT_EQ(ids(ds), esperado(linhas, true, filtrado)) << "step " << passo;
    }
    // Without the sort key the rows are in the order they came.
    ds.setIndexFieldNames("");
    EXPECT_EQ(ids(ds), esperado(linhas, false, filtrado));
    ds.setIndexFieldNames("CHAVE");
    EXPECT_EQ(ids(ds), esperado(linhas, true, filtrado));
}

TEST(DataSetOrdem, PostedRowBecomesCurrentOrTheCursorStaysWhenTheFilterHidesIt) {
    db::DataSet ds(nullptr, "cdsOrdem");
    cria(ds);
    ds.setIndexFieldNames("CHAVE");
    ds.setFilter([](const db::DataSet& d) { return d.value("GRUPO").toInt() != 0; });
    ds.setFiltered(true);
    acrescenta(ds, {1, "M", 1});
    acrescenta(ds, {2, "A", 1});
    // A sorts before M, so the row just posted is record 1 although it came second.
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(ds.text("ID"), "2");
    acrescenta(ds, {3, "B", 0});  // hidden
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.text("ID"), "2");
    acrescenta(ds, {4, "Z", 1});
    // Visible rows are now 2, 1 and 4, so Z is the third. Being on the last row is not yet eof.
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_FALSE(ds.eof());
    ds.setFiltered(false);
    EXPECT_EQ(ids(ds), (std::vector<int>{2, 3, 1, 4}));
}

TEST(DataSetOrdem, LocateFindsTheFirstVisibleMatchWhetherBySortOrByScan) {
    db::DataSet ds(nullptr, "cdsOrdem");
    cria(ds);
    for (const Linha& l : std::vector<Linha>{{1, "beta", 2}, {2, "Alfa", 1}, {3, "alfa", 2}, {4, "beta", 1},
                                            {5, "", 1}, {6, "10", 3}, {7, "alfa", 1}})
        acrescenta(ds, l);
    // Case counts in this order: "Alfa" comes before "alfa". Within equal keys the group decides,
    // so row 7 (group 1) precedes row 3 (group 2).
    ds.setIndexFieldNames("CHAVE;GRUPO");
    EXPECT_EQ(ids(ds), (std::vector<int>{5, 6, 2, 7, 3, 4, 1}));
    // Where several rows match, the first in view order wins: "beta" gives row 4, not row 1,
    // because group 1 sorts before group 2.
    struct Caso {
        const char* campos;
        std::vector<Value> valores;
        db::LocateOptions opcoes;
        int id;  // 0: not found
    } casos[] = {
        {"CHAVE", {Value("beta")}, {}, 4},                            // leads the index: by halves
        {"CHAVE;GRUPO", {Value("alfa"), Value(2)}, {}, 3},            // the whole index
        {"CHAVE", {Value("alf")}, {}, 0},                             // exact only
        {"CHAVE", {Value("alf")}, {false, true}, 7},                  // partial: scan in view order
        {"CHAVE", {Value("ALFA")}, {true, false}, 2},                 // case-blind: scan
        {"CHAVE", {Value()}, {}, 5},                                  // null key
        {"CHAVE", {Value(10)}, {}, 6},                                // a number against text: scan
        {"GRUPO", {Value(2)}, {}, 3},                                 // not the index: scan
        {"GRUPO;CHAVE", {Value(1), Value("beta")}, {}, 4},            // index fields in another order
        {"CHAVE;GRUPO;ID", {Value("beta"), Value(1), Value(4)}, {}, 4},  // more than the index
        {"CHAVE", {Value("zzz")}, {}, 0},
    };
    for (const Caso& c : casos) {
        // Starts each search from the same row, so that one case does not depend on where the last
        // one ended.
        ds.first();
        EXPECT_EQ(ds.locate(c.campos, c.valores, c.opcoes), c.id != 0) << c.campos;
        if (c.id) { EXPECT_EQ(ds.value("ID").toInt(), c.id) << c.campos; }
    }
    // Hidden rows are not found.
    ds.setFilter([](const db::DataSet& d) { return d.value("GRUPO").toInt() != 1; });
    ds.setFiltered(true);
    ASSERT_TRUE(ds.locate("CHAVE", Value("beta")));
    // Row 4, the first "beta" in the order, has group 1 and is now hidden, so the search must go
    // on to row 1.
    EXPECT_EQ(ds.value("ID").toInt(), 1);
    EXPECT_FALSE(ds.locate("CHAVE", Value("Alfa")));
}

TEST(DataSetOrdem, GridHearsOfOneRowAtATimeAndOfABatchOnce) {
    db::DataSet ds(nullptr, "cdsOrdem");
    cria(ds);
    ds.setIndexFieldNames("CHAVE");
    db::DataSetModel modelo(&ds);
    // The spies are attached after the model is built, so they count just what the steps below
    // cause.
    QSignalSpy inseridas(&modelo, &QAbstractItemModel::rowsInserted);
    QSignalSpy removidas(&modelo, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy alteradas(&modelo, &QAbstractItemModel::dataChanged);
    acrescenta(ds, {1, "M", 1});
    acrescenta(ds, {2, "C", 1});
    ASSERT_EQ(inseridas.count(), 2);
    // rowsInserted carries parent, first and last; argument 1 is the position where the row went
    // in.
    EXPECT_EQ(inseridas.at(1).at(1).toInt(), 0);  // "C" went in before "M"
    EXPECT_EQ(modelo.rowCount(), 2);
    EXPECT_EQ(modelo.data(modelo.index(0, 1)).toString(), "C");
    ds.edit();
    // GRUPO is not part of the sort key, so the edit is a change of data and not a move.
    ds.setValue("GRUPO", Value(5));  // the row stays where it is
    ds.post();
    EXPECT_GE(alteradas.count(), 1);
    ds.remove();
    EXPECT_EQ(removidas.count(), 1);
    EXPECT_EQ(reinicios.count(), 0);
    EXPECT_EQ(modelo.rowCount(), 1);

    int avisos = 0;
    const int obs = ds.addObserver([&](db::DataSet::Change c) {
        // Moves of the cursor are left out of the count; the test is about changes to the rows.
        if (c != db::DataSet::Change::Position) ++avisos;
    });
    ds.beginUpdate();
    for (int i = 0; i < 50; ++i) acrescenta(ds, {10 + i, "K" + std::to_string(i), 1});
    EXPECT_EQ(avisos, 0);
    ds.endUpdate();
    ds.removeObserver(obs);
    EXPECT_EQ(avisos, 1);
    // The 50 appends reach the grid as one reset instead of 50 insertions. With the row left from
    // before, that makes 51.
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(modelo.rowCount(), 51);
}
