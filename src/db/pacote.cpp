/*
 * Turns a dataset into a packet and rebuilds it from one: a fixed header line, then compact JSON
 * with a list of fields and an array of rows. Saving writes each cell as null or as a pair of
 * one-letter tag and text; loading reads the same tags back, so both sides must change together.
 * Loading parses and checks the whole packet into local vectors first, and then closes, redefines
 * and fills the dataset through its ordinary append and post calls.
 */
#include "db/pacote.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace db {

namespace {

const std::string_view kCabecalho = "ORVIK-PACOTE 1\n";

// The tag keeps types apart: integer 5 becomes ["i","5"] and text "5" becomes ["s","5"]. Numbers
// travel as text, so a 64-bit integer does not depend on the precision of a JSON number.
QJsonValue celula(const Value& v) {
    auto par = [](const char* tipo, const QString& texto) { return QJsonArray{QString::fromLatin1(tipo), texto}; };
    switch (v.type()) {
    case ValueType::Null: return QJsonValue::Null;
    case ValueType::Text: return par("s", QString::fromStdString(v.text()));
    case ValueType::Integer: return par("i", QString::number(v.integer()));
    case ValueType::Decimal: return par("n", QString::fromStdString(v.decimal().toString()));
    // 17 significant digits are enough for a finite double to read back as the same value.
    case ValueType::Double: return par("f", QString::number(v.floating(), 'g', 17));
    case ValueType::Date: return par("d", v.date().toString(Qt::ISODate));
    case ValueType::Time: return par("h", v.time().toString(Qt::ISODateWithMs));
    case ValueType::Timestamp:
        return par("t", v.timestamp().date.toString(Qt::ISODate) + QLatin1Char('T') +
                            v.timestamp().time.toString(Qt::ISODateWithMs));
    case ValueType::Bytes:
        return par("b", QString::fromLatin1(QByteArray::fromStdString(v.bytes().data).toBase64()));
    case ValueType::Boolean: return par("l", v.boolean() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // A ValueType added without a case above would be saved as NULL.
    return QJsonValue::Null;
}

[[noreturn]] void invalido(const std::string& porque) {
    throw PacoteInvalido("O conteúdo não é um pacote de dados do Orvik (" + porque + ").");
}

// Inverse of celula: an unknown tag, or a text that its tag's parser refuses, ends in invalido.
Value valor(const QJsonValue& j) {
    if (j.isNull()) return Value();
    const QJsonArray a = j.toArray();
    // toArray gives an empty array for anything that is not one, so a bare number or an object
    // fails here too.
    if (a.size() != 2 || !a[0].isString() || !a[1].isString()) invalido("valor mal formado");
    const QString tipo = a[0].toString();
    const QString texto = a[1].toString();
    bool ok = true;
    Value v;
    if (tipo == QLatin1String("s")) {
        v = Value(texto.toStdString());
    } else if (tipo == QLatin1String("i")) {
        v = Value(static_cast<std::int64_t>(texto.toLongLong(&ok)));
    } else if (tipo == QLatin1String("n")) {
        auto d = Decimal::parse(texto.toStdString());
        ok = d.has_value();
        if (ok) v = Value(*d);
    } else if (tipo == QLatin1String("f")) {
        v = Value(texto.toDouble(&ok));
    } else if (tipo == QLatin1String("d")) {
        const QDate d = QDate::fromString(texto, Qt::ISODate);
        ok = d.isValid();
        v = Value(d);
    } else if (tipo == QLatin1String("h")) {
        const QTime t = QTime::fromString(texto, Qt::ISODateWithMs);
        ok = t.isValid();
        v = Value(t);
    } else if (tipo == QLatin1String("t")) {
        // Without a 'T' sep is -1, and the sep > 0 test below rejects the text.
        const int sep = texto.indexOf(QLatin1Char('T'));
        const QDate d = QDate::fromString(texto.left(sep), Qt::ISODate);
        const QTime t = QTime::fromString(texto.mid(sep + 1), Qt::ISODateWithMs);
        ok = sep > 0 && d.isValid() && t.isValid();
        v = Value(Timestamp{d, t});
    } else if (tipo == QLatin1String("b")) {
        // The default decoding skips illegal characters, which would load a damaged value as
        // different bytes; this mode reports them.
        auto r = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        ok = static_cast<bool>(r);
        v = Value(Bytes{r.decoded.toStdString()});
    } else if (tipo == QLatin1String("l")) {
        v = Value(texto == QLatin1String("1"));
    } else {
        ok = false;
    }
    if (!ok) invalido("valor mal formado");
    return v;
}

}  // namespace

std::string gravaPacote(DataSet& dataSet) {
    if (!dataSet.active()) throw DataSetError(dataSet.name() + ": Cannot perform this operation on a closed dataset");
    // Comes before any field or row is read, so the edited row is saved with its new values.
    if (dataSet.state() != DataSetState::Browse) dataSet.post();
    QJsonArray campos;
    for (const FieldDef& f : dataSet.fields()) {
        // relation, origin, inKey and readOnly are not saved and load with their FieldDef
        // defaults. The type is stored as its position in FieldType, so reordering that enum would
        // change the meaning of packets already stored.
        campos.append(QJsonObject{{QStringLiteral("nome"), QString::fromStdString(f.name)},
                                  {QStringLiteral("tipo"), static_cast<int>(f.type)},
                                  {QStringLiteral("tamanho"), f.size},
                                  {QStringLiteral("escala"), f.scale},
                                  {QStringLiteral("requerido"), f.required}});
    }
    QJsonArray linhas;
    for (int r = 0; r < dataSet.recordCount(); ++r) {
        QJsonArray linha;
        for (int c = 0; c < dataSet.fieldCount(); ++c) linha.append(celula(dataSet.valueAt(r, c)));
        linhas.append(linha);
    }
    const QJsonObject corpo{{QStringLiteral("campos"), campos}, {QStringLiteral("linhas"), linhas}};
    return std::string(kCabecalho) + QJsonDocument(corpo).toJson(QJsonDocument::Compact).toStdString();
}

void carregaPacote(DataSet& dataSet, std::string_view bytes) {
    // substr stops at the end of the input, so one shorter than the header compares unequal and
    // the cut below always starts within bytes.
    if (bytes.substr(0, kCabecalho.size()) != kCabecalho) invalido("cabeçalho desconhecido");
    const std::string_view json = bytes.substr(kCabecalho.size());
    QJsonParseError erro{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject()) invalido("corpo ilegível");
    const QJsonObject corpo = doc.object();
    if (!corpo.value(QStringLiteral("campos")).isArray() || !corpo.value(QStringLiteral("linhas")).isArray())
        invalido("campos ou linhas ausentes");

    std::vector<FieldDef> campos;
    for (const QJsonValue& j : corpo.value(QStringLiteral("campos")).toArray()) {
        const QJsonObject o = j.toObject();
        // A missing or non-numeric type becomes -1 and is refused. The upper bound relies on
        // Boolean being the last FieldType.
        const int tipo = o.value(QStringLiteral("tipo")).toInt(-1);
        if (o.value(QStringLiteral("nome")).toString().isEmpty() || tipo < 0 ||
            tipo > static_cast<int>(FieldType::Boolean))
            invalido("campo mal formado");
        FieldDef f;
        f.name = o.value(QStringLiteral("nome")).toString().toStdString();
        f.type = static_cast<FieldType>(tipo);
        f.size = o.value(QStringLiteral("tamanho")).toInt();
        f.scale = o.value(QStringLiteral("escala")).toInt();
        f.required = o.value(QStringLiteral("requerido")).toBool();
        campos.push_back(std::move(f));
    }
    // Read every row before touching the dataset: a bad packet leaves it as it was.
    std::vector<std::vector<Value>> linhas;
    for (const QJsonValue& j : corpo.value(QStringLiteral("linhas")).toArray()) {
        const QJsonArray a = j.toArray();
        // Values match fields by position alone, so with three fields a row of two is refused.
        if (a.size() != static_cast<qsizetype>(campos.size())) invalido("linha com número de valores diferente dos campos");
        std::vector<Value> linha;
        for (const QJsonValue& c : a) linha.push_back(valor(c));
        linhas.push_back(std::move(linha));
    }

    // Loaded rows are data, not edits: required marks wait for the first edit.
    std::vector<FieldDef> abertos = campos;
    for (auto& f : abertos) f.required = false;
    dataSet.close();
    dataSet.setCommandText("");
    dataSet.setUpdateTable("");
    dataSet.createDataSet(abertos);
    for (const auto& linha : linhas) {
        dataSet.append();
        for (int c = 0; c < static_cast<int>(linha.size()); ++c) dataSet.setValue(c, linha[c]);
        dataSet.post();
    }
    // Runs after the last post, so that the rows just appended do not remain as changes.
    dataSet.mergeChangeLog();
    // Puts the saved marks back by position. As no row is posted after this, a saved row with NULL
    // in a required field still loads.
    for (int i = 0; i < dataSet.fieldCount(); ++i) dataSet.fieldDef(i).required = campos[i].required;
    dataSet.first();
}

}  // namespace db
