/*
 * Attaches to the events of a dataset to supply the company number and provisional keys, and in
 * design mode to list required fields left empty. Before opening it fills the parameter DB; after
 * opening it finds the key and DB columns and marks them as key fields; a new row then gets values
 * for those that are null. The object's own callbacks run first in each event, so its defaults
 * work on what they left.
 */
#include "checks/interceptador.h"

#include <QRandomGenerator>
#include <exception>

#include "checks/mensagens.h"

namespace checks {

namespace {

// Changes a to z only; accented letters stay as they are.
QString maiusculas(const QString& s) {
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return r;
}

bool ehChave(const QString& nome) {
    const QString n = maiusculas(nome);
    return n.startsWith(QLatin1String("PK_")) && n != QLatin1String("PK_AD_REQ") && n != QLatin1String("PK_ORIGEM");
}

}  // namespace

Interceptador::Interceptador(db::DataSet& dataSet, std::function<int()> numeroDB, IMensagens& mensagens,
                             QStringList argumentos)
    : ds_(dataSet), numeroDB_(std::move(numeroDB)), mensagens_(mensagens),
      design_(argumentos.size() > 2 && argumentos.at(2) == QLatin1String("design")) {
    // The handlers capture this, so the object must stay at its address while attached, and they
    // take the place of those the dataset had.
    ds_.beforeOpen = [this](db::DataSet&) { DoBeforeOpen(); };
    ds_.afterOpen = [this](db::DataSet&) { DoAfterOpen(); };
    ds_.onNewRecord = [this](db::DataSet&) { DoOnNewRecord(); };
    ds_.beforePost = [this](db::DataSet&) { DoBeforePost(); };
}

// Detaches the handlers so that the dataset cannot call into a destroyed object; the dataset must
// therefore still exist here.
Interceptador::~Interceptador() {
    ds_.beforeOpen = nullptr;
    ds_.afterOpen = nullptr;
    ds_.onNewRecord = nullptr;
    ds_.beforePost = nullptr;
}

void Interceptador::AdicionaCampo(const QString& nome) {
    if (ds_.fieldCount() == 0) return;
    const int i = ds_.fieldIndex(nome.toStdString());
    // Every column the layer knows is a field of the dataset, so there is none to create.
    if (i >= 0) ds_.fieldDef(i).inKey = true;
}

// The first matching column wins and its name is kept. An empty result is not kept, so a call
// before the fields exist does no harm.
QString Interceptador::DevolveNomePk() {
    if (!FPK.isEmpty()) return FPK;
    for (const db::FieldDef& f : ds_.fields()) {
        const QString nome = QString::fromStdString(f.name);
        if (!ehChave(nome)) continue;
        AdicionaCampo(nome);
        FPK = nome;
        break;
    }
    return FPK;
}

QString Interceptador::DevolveDB() {
    if (!FDB.isEmpty()) return FDB;
    for (const db::FieldDef& f : ds_.fields()) {
        const QString nome = QString::fromStdString(f.name);
        if (maiusculas(nome) != QLatin1String("DB")) continue;
        AdicionaCampo(nome);
        FDB = nome;
        break;
    }
    return FDB;
}

void Interceptador::DoBeforeOpen() {
    if (beforeOpen) beforeOpen(ds_);
    // Runs after the callback, so this number replaces a DB value set there.
    if (ds_.params().has("DB")) ds_.setParam("DB", db::Value(numeroDB_()));
}

void Interceptador::DoAfterOpen() {
    if (afterOpen) afterOpen(ds_);
    DevolveNomePk();
    DevolveDB();
}

// Draws a negative key that neither a row of the dataset nor an earlier call holds.
std::int64_t Interceptador::chaveTemporaria(int coluna) {
    // Without pending changes, the keys given earlier are free again.
    if (ds_.changeCount() == 0) chavesDadas_.clear();
    std::set<std::int64_t> usadas = chavesDadas_;
    for (int r = 0; r < ds_.recordCount(); ++r) {
        const db::Value& v = ds_.valueAt(r, coluna);
        if (v.type() == db::ValueType::Integer && v.integer() < 0) usadas.insert(v.integer());
    }
    // Only 10000 keys exist; without this stop the draw below could go on forever.
    if (usadas.size() >= 10000) throw std::runtime_error("Não há mais chaves provisórias livres neste conjunto de dados.");
    // Random as the loaders expect, drawn again while the key is taken.
    std::int64_t chave = 0;
    do {
        // bounded(10000) yields 0 to 9999, so the key runs from -1 to -10000 and is never 0.
        chave = -(static_cast<std::int64_t>(QRandomGenerator::global()->bounded(10000)) + 1);
    } while (usadas.count(chave));
    chavesDadas_.insert(chave);
    return chave;
}

std::int64_t Interceptador::chaveTemporaria(const QString& coluna) {
    const int i = ds_.fieldIndex(coluna.toStdString());
    if (i < 0) throw db::DataSetError(ds_.name() + ": Field '" + coluna.toStdString() + "' not found");
    return chaveTemporaria(i);
}

void Interceptador::DoOnNewRecord() {
    if (onNewRecord) onNewRecord(ds_);
    if (ds_.fieldCount() == 0) return;
    try {
        const int db = ds_.fieldIndex("DB");
        // Only a null is filled, so a value set by the callback survives.
        if (db >= 0 && ds_.value(db).isNull()) ds_.setValue(db, db::Value(numeroDB_()));
        const QString pk = DevolveNomePk();
        const int chave = pk.isEmpty() ? -1 : ds_.fieldIndex(pk.toStdString());
        if (chave >= 0 && ds_.value(chave).isNull()) ds_.setValue(chave, db::Value(chaveTemporaria(chave)));
    } catch (const std::exception&) {
        // The row keeps what it has; the post tells what is missing.
    }
}

void Interceptador::DoBeforePost() {
    if (beforePost) beforePost(ds_);
    MostraCamposRequeridos();
}

void Interceptador::MostraCamposRequeridos() {
    if (!design_) return;
    try {
        QString linhas;
        for (int i = 0; i < ds_.fieldCount(); ++i) {
            const db::FieldDef& f = ds_.fields()[i];
            // Keeps only the required fields that are still null once the callback has run.
            if (!f.required || !ds_.value(i).isNull()) continue;
            linhas += QString::fromStdString(f.name) + QLatin1Char('(') + ds_.value(i).toQString() + QLatin1Char(')') +
                      QLatin1Char('\r');
        }
        if (linhas.isEmpty()) return;
        const QString cabecalho = QStringLiteral("** ANALISE APENAS EM DESIGN        **\r"
                                                 "** CAMPOS REQUERIDOS SEM PREENCHER **\r**") +
                                  QString::fromStdString(ds_.name()) + QStringLiteral("**\r");
        mensagens_.mostra(cabecalho + linhas, TipoMensagem::Simples);
    } catch (const std::exception&) {
        // Only informs: the post goes on.
    }
}

}  // namespace checks
