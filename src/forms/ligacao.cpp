#include "forms/ligacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "components/funcoes.h"
#include "components/ui/formmodes.h"
#include "data/appexception.h"
#include "db/codigo.h"
#include "db/datasetmodel.h"

namespace forms {

namespace {

// Set on an edit whose text the user changed since the row was last shown in it.
constexpr char kDigitado[] = "_digitado";

db::Value paraValor(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) return db::Value(static_cast<std::int64_t>(v.toLongLong()));
    return db::Value(v.toString());
}

// A CHAR column wider than its codes gives "S " for "S": blanks on the right do not count, as
// in the engine, or the box would show the flag off and save it so.
bool mesmoValor(const QVariant& item, const db::Value& v) {
    return !v.isNull() && db::mesmoCodigo(item.toString(), v.toQString());
}

}  // namespace

QString textoDigitado(const QLineEdit* e) {
    const QString t = e->text();
    if (!e->inputMask().isEmpty() && Funcoes::Peganumero(t).isEmpty()) return {};
    return t;
}

Ligacoes::Ligacoes(db::DataSet& ds, QObject* parent) : QObject(parent), ds_(ds) {
    observador_ = ds_.addObserver([this](db::DataSet::Change c) {
        if (ocupado_) return;
        if (c == db::DataSet::Change::Row && ds_.state() != db::DataSetState::Browse) {
            // A field of the row being edited was set by code: what is typed in the edits and
            // not yet written (a date) is written first, so that showing the row keeps it.
            ocupado_ = true;
            for (const Ligacao& l : ligacoes_) {
                bool pendente = false;
                if (qobject_cast<QLineEdit*>(l.w) && l.w->property(kDigitado).toBool()) {
                    try {
                        escreve(l);
                    } catch (const std::exception&) {
                        pendente = true;  // not a value yet: left as typed
                    }
                    ocupado_ = true;
                }
                if (!pendente) mostra(l);
            }
            ocupado_ = false;
            return;
        }
        carrega();
    });
}

Ligacoes::~Ligacoes() { ds_.removeObserver(observador_); }

bool Ligacoes::editando() const {
    if (!ds_.active() || ocupado_) return false;
    // A control of an empty list in browse state has no row to change.
    return ds_.state() != db::DataSetState::Browse || !ds_.isEmpty();
}

void Ligacoes::liga(QLineEdit* e, const char* campo, Formato f) {
    e->setProperty(Funcoes::kDataFieldProperty, QString::fromLatin1(campo));
    ligacoes_.push_back(Ligacao{e, campo, f, {}, {}, {}});
    const Ligacao l = ligacoes_.back();
    connect(e, &QLineEdit::textEdited, this, [e] { e->setProperty(kDigitado, true); });
    if (f == Formato::Texto || f == Formato::Digitos) {
        connect(e, &QLineEdit::textEdited, this, [this, l] {
            if (editando()) data::executaProtegido([&] { escreve(l); });
        });
    }
    // Dates and numbers are read when the edit is left: a half-typed text is no value yet.
    connect(e, &QLineEdit::editingFinished, this, [this, l] {
        if (editando()) data::executaProtegido([&] { escreve(l); });
    });
}

void Ligacoes::liga(QComboBox* c, const char* campo, std::vector<QVariant> valores) {
    c->setProperty(Funcoes::kDataFieldProperty, QString::fromLatin1(campo));
    ligacoes_.push_back(Ligacao{c, campo, Formato::Texto, std::move(valores), {}, {}});
    const Ligacao l = ligacoes_.back();
    connect(c, &QComboBox::currentIndexChanged, this, [this, l] {
        if (editando()) data::executaProtegido([&] { escreve(l); });
    });
}

void Ligacoes::liga(QCheckBox* c, const char* campo, QVariant marcado, QVariant desmarcado) {
    c->setProperty(Funcoes::kDataFieldProperty, QString::fromLatin1(campo));
    ligacoes_.push_back(Ligacao{c, campo, Formato::Texto, {}, std::move(marcado), std::move(desmarcado)});
    const Ligacao l = ligacoes_.back();
    connect(c, &QCheckBox::toggled, this, [this, l] {
        if (editando()) data::executaProtegido([&] { escreve(l); });
    });
}

void Ligacoes::liga(QPlainTextEdit* m, const char* campo, int maximo) {
    m->setProperty(Funcoes::kDataFieldProperty, QString::fromLatin1(campo));
    ligacoes_.push_back(Ligacao{m, campo, Formato::Texto, {}, {}, {}});
    const Ligacao l = ligacoes_.back();
    connect(m, &QPlainTextEdit::textChanged, this, [this, l, m, maximo] {
        if (ocupado_) return;
        // The memo holds no more than the column does (or the limit given, when smaller).
        const int coluna = ds_.active() ? db::tamanhoTexto(ds_, l.campo) : 0;
        const int limite = maximo > 0 && (coluna == 0 || maximo < coluna) ? maximo : coluna;
        if (limite > 0 && m->toPlainText().size() > limite) {
            QString t = m->toPlainText().left(limite);
            ocupado_ = true;
            m->setPlainText(t);
            m->moveCursor(QTextCursor::End);
            ocupado_ = false;
        }
        if (editando()) data::executaProtegido([&] { escreve(l); });
    });
}

void Ligacoes::escreve(const Ligacao& l) {
    if (!l.w) return;
    db::Value v;
    if (auto* e = qobject_cast<QLineEdit*>(l.w)) {
        const QString t = textoDigitado(e);
        switch (l.formato) {
        case Formato::Texto:
            if (!t.isEmpty()) v = db::Value(t);
            break;
        case Formato::Digitos:
            if (const QString d = Funcoes::Peganumero(t); !d.isEmpty()) v = db::Value(d);
            break;
        case Formato::Data:
        case Formato::Inteiro:
            if (!t.trimmed().isEmpty()) v = db::Value(t.trimmed());
            break;
        }
    } else if (auto* c = qobject_cast<QComboBox*>(l.w)) {
        const int i = c->currentIndex();
        if (i >= 0 && i < static_cast<int>(l.valores.size())) v = paraValor(l.valores[i]);
    } else if (auto* cb = qobject_cast<QCheckBox*>(l.w)) {
        v = paraValor(cb->isChecked() ? l.marcado : l.desmarcado);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(l.w)) {
        if (!m->toPlainText().isEmpty()) v = db::Value(m->toPlainText());
    }
    if (ds_.state() == db::DataSetState::Browse && ds_.value(l.campo) == v) return;
    ocupado_ = true;
    try {
        ds_.setValue(l.campo, v);
    } catch (...) {
        ocupado_ = false;
        throw;
    }
    ocupado_ = false;
}

void Ligacoes::mostra(const Ligacao& l) {
    if (!l.w) return;
    const bool temLinha = ds_.active() && (ds_.state() != db::DataSetState::Browse || !ds_.isEmpty());
    const db::Value v = temLinha ? ds_.value(l.campo) : db::Value();
    if (auto* e = qobject_cast<QLineEdit*>(l.w)) {
        // A free-text edit takes no more than its column holds (a mask sets its own length).
        if (l.formato == Formato::Texto && e->inputMask().isEmpty() && ds_.active())
            if (const int tamanho = db::tamanhoTexto(ds_, l.campo); tamanho > 0) e->setMaxLength(tamanho);
        QString t;
        if (!v.isNull()) t = l.formato == Formato::Data ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toQString();
        e->setText(t);
        e->setCursorPosition(0);
        e->setProperty(kDigitado, false);
    } else if (auto* c = qobject_cast<QComboBox*>(l.w)) {
        int idx = -1;
        for (std::size_t i = 0; i < l.valores.size(); ++i)
            if (mesmoValor(l.valores[i], v)) idx = static_cast<int>(i);
        c->setCurrentIndex(idx);
    } else if (auto* cb = qobject_cast<QCheckBox*>(l.w)) {
        cb->setChecked(mesmoValor(l.marcado, v));
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(l.w)) {
        m->setPlainText(v.toQString());
    }
}

void Ligacoes::carrega() {
    ocupado_ = true;
    for (const Ligacao& l : ligacoes_) mostra(l);
    ocupado_ = false;
}

void Ligacoes::grava() {
    if (!ds_.active() || ds_.state() == db::DataSetState::Browse) return;
    // The edits, and the check boxes that never wrote: a box always shows a value, so an
    // untouched one stands for its unticked value. The other controls write when they change,
    // and an untouched one stays empty.
    for (const Ligacao& l : ligacoes_) {
        if (qobject_cast<QLineEdit*>(l.w)) escreve(l);
        if (qobject_cast<QCheckBox*>(l.w) && ds_.value(l.campo).isNull()) escreve(l);
    }
}

QWidget* Ligacoes::controle(std::string_view campo) const {
    for (const Ligacao& l : ligacoes_)
        if (l.w && QString::fromStdString(l.campo).compare(QString::fromUtf8(campo.data(), int(campo.size())),
                                                           Qt::CaseInsensitive) == 0)
            return l.w;
    return nullptr;
}

QString Ligacoes::rotulo(std::string_view campo) const {
    // The label of the form row that holds the control (or holds the panel it sits in).
    for (QWidget* w = controle(campo); w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* f = qobject_cast<QFormLayout*>(w->parentWidget()->layout())) {
            if (auto* r = qobject_cast<QLabel*>(f->labelForField(w))) {
                QString t = r->text();
                t.remove(QLatin1Char('&'));
                if (t.endsWith(QLatin1Char(':'))) t.chop(1);
                if (!t.trimmed().isEmpty()) return t.trimmed();
            }
        }
    }
    return {};
}

}  // namespace forms
