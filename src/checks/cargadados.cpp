/*
 * Turns the compiled-in list texts into rows and picks the rows that a state and year call for.
 * lerListaTexto parses strictly, against the column count from colunasLista; lerLista keeps each
 * parsed list for the life of the process; listaCarga follows the steps of the running blocks, or
 * the STN branch, and joins copies of the lists they name. A malformed or absent list ends the
 * call with ErroLista.
 */
#include "checks/cargadados.h"

#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <map>
#include <mutex>

#include "checks/cargablocos.h"

namespace checks {

// An index past the last cell raises std::out_of_range. A ? cell and a "" cell both come back
// empty here; operator[] keeps them apart.
QString LinhaLista::texto(int i) const {
    const auto& c = celulas.at(i);
    return c ? *c : QString();
}

QStringList colunasLista(const QString& tabela) {
    static const std::map<QString, QStringList> colunas = {
        {QStringLiteral("FONINDUSO"), {"FONINDUSO", "DESCRICAO"}},
        {QStringLiteral("FONGRUPO"), {"FONGRUPO", "FONTIPO", "FONGRUPODESC"}},
        {QStringLiteral("FONCODIGO"), {"FONCODIGO", "TIPO", "FONCODIGODESC", "VINCULADO"}},
        {QStringLiteral("FONRO"), {"FONRO", "DESCRICAO"}},
        {QStringLiteral("VINCODIGO"), {"VINGRUPO", "VINCODIGO", "VINCODIGONOME"}},
        {QStringLiteral("CA"), {"VINGRUPO", "VINGRUPONOME", "VINCODIGONOME", "VINCODIGO", "DETALHAMENTO"}},
        {QStringLiteral("FONTE_STN"), {"FONTE_STN", "NOME", "FUNCAO"}},
    };
    const auto it = colunas.find(tabela);
    // The empty answer for an unknown name is what lets lerListaTexto refuse the table.
    return it == colunas.end() ? QStringList() : it->second;
}

std::vector<LinhaLista> lerListaTexto(const QString& texto, const QString& tabela, const QString& origem) {
    const qsizetype esperadas = colunasLista(tabela).size();
    if (esperadas == 0) throw ErroLista(("Tabela de lista desconhecida: " + tabela).toStdString());
    std::vector<LinhaLista> linhas;
    const QStringList fisicas = texto.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < fisicas.size(); ++n) {
        QString l = fisicas[n];
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        // Only a wholly empty line is skipped: one holding just blanks goes on to the cell parser
        // and raises an error.
        if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
        auto erro = [&](const char* o) {
            // Skipped lines count too, so the number matches the line in a text editor.
            return ErroLista(QStringLiteral("%1, linha %2: %3").arg(origem).arg(n + 1).arg(QLatin1String(o)).toStdString());
        };
        LinhaLista linha;
        qsizetype i = 0;
        while (true) {
            // Also reached after a trailing tab, which promises one more cell.
            if (i >= l.size()) throw erro("célula esperada");
            if (l[i] == QLatin1Char('?')) {
                linha.celulas.emplace_back(std::nullopt);
                ++i;
            } else if (l[i] == QLatin1Char('"')) {
                QString c;
                ++i;
                while (true) {
                    if (i >= l.size()) throw erro("aspas sem fim");
                    if (l[i] == QLatin1Char('"')) {
                        // A doubled quote is one quote inside the text, a single one ends the
                        // cell: "a""b" yields a"b.
                        if (i + 1 < l.size() && l[i + 1] == QLatin1Char('"')) {
                            c += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    c += l[i++];
                }
                linha.celulas.emplace_back(std::move(c));
            } else {
                throw erro("célula deve ser um texto entre aspas ou ?");
            }
            if (i == l.size()) break;
            if (l[i] != QLatin1Char('\t')) throw erro("células separadas por tabulação");
            ++i;
        }
        if (static_cast<qsizetype>(linha.celulas.size()) != esperadas) throw erro("número de células diferente do da tabela");
        // The first cell is the row's code, which codigosCarga later reads through texto(0); a ?
        // there would turn into an empty code.
        if (!linha.celulas[0]) throw erro("o código não pode faltar");
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

const std::vector<LinhaLista>& lerLista(const QString& uf, const QString& tabela, int anoArquivo) {
    static std::mutex trava;
    static std::map<QString, std::vector<LinhaLista>> lidas;
    const QString nome = QStringLiteral("%1/%2-%3").arg(uf, tabela).arg(anoArquivo);
    // Held while the file is read as well, so two threads cannot load the same list twice. The
    // returned reference stays good after the lock is gone: entries are never erased, and std::map
    // does not move them on insertion.
    std::lock_guard<std::mutex> g(trava);
    auto it = lidas.find(nome);
    if (it != lidas.end()) return it->second;
    QFile f(QStringLiteral(":/fontes/") + nome + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly)) throw ErroLista(("Lista de fontes não encontrada: " + nome).toStdString());
    // A parse error leaves nothing in the map, so the next call reads the file again.
    auto linhas = lerListaTexto(QString::fromUtf8(f.readAll()), tabela, nome);
    return lidas.emplace(nome, std::move(linhas)).first->second;
}

QStringList listasCompiladas() {
    QStringList r;
    QDirIterator it(QStringLiteral(":/fontes"), {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString p = it.next().mid(9);  // after ":/fontes/"
        p.chop(4);
        r << p;
    }
    // Directory iteration promises no order; sorting makes the result repeatable.
    r.sort();
    return r;
}

std::vector<LinhaLista> listaCarga(const QString& uf, const QString& tabela, int ano) {
    if (uf == QLatin1String("STN")) {
        const RamoStn* r = ramoStnDaVez(ano);
        if (!r || tabela != QLatin1String("FONTE_STN")) return {};
        return lerLista(uf, tabela, r->anoArquivo);
    }
    // Every list the block writes into the table, in write order; a list that a block writes on
    // two paths (a full load and a top-up) counts once.
    std::vector<LinhaLista> r;
    std::vector<int> anosLidos;
    for (const BlocoCarga* b : blocosDaVez(uf, ano))
        for (const PassoCarga& p : b->passos) {
            if (tabela != QLatin1String(p.tabela)) continue;
            if (p.tipo != TipoPasso::Carga && p.tipo != TipoPasso::CargaNaSonda && p.tipo != TipoPasso::CargaCA && p.tipo != TipoPasso::CargaAnos &&
                p.tipo != TipoPasso::CargaFaltantes)
                continue;
            const int anoLista = p.anoLista ? p.anoLista : b->anoArquivo;
            // State and table are fixed within a call, so the year alone identifies a list.
            if (std::find(anosLidos.begin(), anosLidos.end(), anoLista) != anosLidos.end()) continue;
            anosLidos.push_back(anoLista);
            const auto& l = lerLista(uf, tabela, anoLista);
            r.insert(r.end(), l.begin(), l.end());
            if (p.tipo == TipoPasso::CargaAnos)
                for (int i = 1; i <= 5; ++i) {
                    // Counts back from the fiscal year, not from the list's year: 2022 adds 2021,
                    // 2020, 2019, 2018 and 2017, after the rows of the list.
                    const QString a = QString::number(ano - i);
                    r.push_back(LinhaLista{{a, QStringLiteral("Recursos de ") + a + QStringLiteral(" Não Comprometidos (Livres)")}});
                }
        }
    return r;
}

QStringList codigosCarga(const QString& uf, const QString& tabela, int ano) {
    QStringList r;
    for (const LinhaLista& l : listaCarga(uf, tabela, ano)) r << l.texto(0);
    return r;
}

}  // namespace checks
