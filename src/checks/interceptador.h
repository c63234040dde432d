#pragma once
// Duties that the checks object adds to its work datasets, as hooks on db::DataSet:
// - at open, hands the database number to a statement parameter named DB;
// - after open, finds the key column (first "PK_..." field but PK_AD_REQ and PK_ORIGEM) and
//   the DB column, marks both as key columns of the writes, and keeps both names for the
//   dataset's life (a later open on another table does not look again);
// - on a new row, fills DB when NULL with the database number and the key when NULL with a
//   temporary key in [-10000, -1] that no other pending row of the dataset holds; the
//   table's BEFORE INSERT trigger replaces it and the apply reads the real key back;
// - before a post, when the program's second argument is exactly "design", lists the
//   required columns left empty in a plain message (it never stops the post).
// The dataset's own hooks are taken over: set the events below instead; each runs first.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <set>

#include "db/dataset.h"

namespace checks {

class IMensagens;

class Interceptador {
public:
    // numeroDB: the company context's database number, read at every open and new row.
    Interceptador(db::DataSet& dataSet, std::function<int()> numeroDB, IMensagens& mensagens,
                  QStringList argumentos);
    ~Interceptador();
    Interceptador(const Interceptador&) = delete;
    Interceptador& operator=(const Interceptador&) = delete;

    db::DataSet& dataSet() { return ds_; }

    // Makes the named field a key column of the writes; nothing when the dataset has no fields.
    void AdicionaCampo(const QString& nome);
    // The key column's and the DB column's names, as the fields spell them; empty until found.
    QString DevolveNomePk();
    QString DevolveDB();
    // The "design" listing of required columns left empty in the row being posted.
    void MostraCamposRequeridos();
    // A temporary key in [-10000, -1] that no pending row holds in that column (the loaders'
    // keys for tables whose new rows the interceptor leaves without one).
    std::int64_t chaveTemporaria(const QString& coluna);

    // Events of the dataset, run before the interceptor's own step.
    std::function<void(db::DataSet&)> beforeOpen, afterOpen, onNewRecord, beforePost;

private:
    void DoBeforeOpen();
    void DoAfterOpen();
    void DoOnNewRecord();
    void DoBeforePost();
    std::int64_t chaveTemporaria(int coluna);

    db::DataSet& ds_;
    std::function<int()> numeroDB_;
    IMensagens& mensagens_;
    bool design_ = false;
    QString FPK;
    QString FDB;
    std::set<std::int64_t> chavesDadas_;  // temporary keys handed out since the change log was last empty
};

}  // namespace checks
