#include "data/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

#include "components/falhaarquivo.h"
#include "components/gravacaosegura.h"
#include "db/win1252.h"

namespace data {

namespace {

bool validUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(bytes);
    return !dec.hasError();
}

// What to do with a file the program cannot write back as it is; `inicio` when it opens the sentence.
QString salvarEmUtf8(const QString& arquivo, bool inicio = true) {
    return (inicio ? QStringLiteral("Abra") : QStringLiteral("abra")) +
           QStringLiteral(" o arquivo \"%1\" num editor de texto (o Bloco de Notas, por exemplo) e salve-o com a "
                          "codificação \"UTF-8\" (\"Salvar como\", campo \"Codificação\").")
               .arg(QDir::toNativeSeparators(arquivo));
}

// A character as the user reads it: a pair of UTF-16 halves is one character.
QString caractere(char32_t c) { return QString::fromUcs4(&c, 1); }

QString withSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
    return folder + QLatin1Char('/');
}

}  // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) out.append(QChar(static_cast<char16_t>(db::win1252::codePoint(static_cast<unsigned char>(ch)))));
    return out;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = db::win1252::byteOf(c.unicode());
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString arquivoSemCaixa(const QString& folder, const QString& name) {
    const QString base = withSeparator(folder);
    const QString direct = base + name;
    if (QFileInfo::exists(direct)) return direct;
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return base + e;
    return direct;
}

bool existeSemCaixa(const QString& folder, const QString& name) {
    return QFileInfo(arquivoSemCaixa(folder, name)).isFile();
}

IniFile::IniFile(const QString& fileName) : fileName_(fileName) { reload(); }

IniFile::Line IniFile::parse(const QString& text, const QString& fim) {
    Line l;
    l.text = text;
    l.fim = fim;
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return l;
    if (t.startsWith(QLatin1Char('['))) {
        int close = t.indexOf(QLatin1Char(']'));
        if (close > 0) {
            l.kind = Line::Section;
            l.name = t.mid(1, close - 1).trimmed();
        }
        return l;
    }
    int eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) return l;
    l.kind = Line::Key;
    l.name = t.left(eq).trimmed();
    l.value = t.mid(eq + 1).trimmed();
    return l;
}

void IniFile::reload() {
    lines_.clear();
    codificacao_ = Codificacao::Utf8;
    bom_ = false;
    naoGravavel_.clear();
    codificacaoReconhecida_ = true;
    eol_ = QStringLiteral("\r\n");
    erroLeitura_ = 0;
    QByteArray bytes;
    // Another user's save under way is waited for, and one stopped half way read as it was.
    const bool lido = Funcoes::lerArquivoCompartilhado(fileName_, bytes);
    const int erro = lido ? 0 : errno;
    if (!lido) {
        // No file (or a folder, which a write names) reads as empty; a file that is there and
        // cannot be read must not read as one without keys, nor be written over.
        if (erro != ENOENT && erro != ENOTDIR && erro != EISDIR) erroLeitura_ = erro;
        return;
    }
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // UTF-16 with its byte-order mark, as Notepad saves "Unicode": the code units are kept as
        // they are (a lone surrogate too), so that the file is written back byte for byte.
        codificacao_ = bytes.startsWith("\xFF\xFE") ? Codificacao::Utf16LE : Codificacao::Utf16BE;
        bom_ = true;
        if (bytes.size() % 2 != 0)
            naoGravavel_ = QStringLiteral("o arquivo está em UTF-16 mas tem um número ímpar de bytes");
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        const qsizetype unidades = bytes.size() / 2 - 1;
        text.resize(unidades);
        for (qsizetype i = 0; i < unidades; ++i)
            text[i] = QChar(codificacao_ == Codificacao::Utf16LE ? qFromLittleEndian<quint16>(p + 2 * (i + 1))
                                                                 : qFromBigEndian<quint16>(p + 2 * (i + 1)));
    } else {
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            bom_ = true;
            bytes.remove(0, 3);
        }
        // Text files hold no zero bytes: this is UTF-16 without its mark or no text at all, and a
        // line written in one byte per character would not be read back.
        if (bytes.contains('\0')) {
            codificacaoReconhecida_ = false;
            naoGravavel_ = QStringLiteral("a codificação do arquivo não é reconhecida (ele tem bytes nulos, como um "
                                          "arquivo UTF-16 sem a marca de ordem dos bytes)");
        }
        if (validUtf8(bytes)) {
            text = QString::fromUtf8(bytes);
        } else {
            codificacao_ = Codificacao::Windows1252;
            text = fromWindows1252(bytes);
        }
    }
    // Lines end in CR LF, LF or CR alone, each kept as it is; new lines take the most common end.
    int contagem[3] = {0, 0, 0};  // CR LF, LF, CR
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
        const bool crlf = c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        lines_.push_back(parse(text.mid(inicio, i - inicio), crlf ? QStringLiteral("\r\n") : QString(c)));
        ++contagem[crlf ? 0 : c == QLatin1Char('\n') ? 1 : 2];
        if (crlf) ++i;
        inicio = i + 1;
    }
    if (inicio < text.size()) lines_.push_back(parse(text.mid(inicio)));
    if (contagem[1] > contagem[0] && contagem[1] >= contagem[2])
        eol_ = QStringLiteral("\n");
    else if (contagem[2] > contagem[0] && contagem[2] > contagem[1])
        eol_ = QStringLiteral("\r");
}

int IniFile::findSection(const QString& section) const {
    const QString s = section.trimmed();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && lines_[i].name.compare(s, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int IniFile::sectionEnd(int header) const {
    int i = header + 1;
    while (i < static_cast<int>(lines_.size()) && lines_[i].kind != Line::Section) ++i;
    return i;
}

int IniFile::findKey(int header, const QString& key) const {
    if (header < 0) return -1;
    const QString k = key.trimmed();
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (lines_[i].kind == Line::Key && lines_[i].name.compare(k, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    int i = findKey(findSection(section), key);
    return i < 0 ? def : lines_[i].value;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    const QString s = readString(section, key);
    if (s.isEmpty()) return def;
    bool ok = false;
    int v = s.startsWith(QLatin1Char('$')) ? s.mid(1).toInt(&ok, 16) : s.toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const { return findSection(section) >= 0; }

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Line& l : lines_)
        if (l.kind == Line::Section) out << l.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    int h = findSection(section);
    if (h < 0) return out;
    for (int i = h + 1, end = sectionEnd(h); i < end; ++i)
        if (lines_[i].kind == Line::Key) out << lines_[i].name;
    return out;
}

void IniFile::write(const std::vector<Valor>& valores) {
    for (const Valor& v : valores) verificarGravacao(v);
    alterar([&] {
        for (const Valor& v : valores) aplicar(v);
    });
}

void IniFile::alterar(const std::function<void()>& mudar) {
    const std::vector<Line> antes = lines_;
    try {
        mudar();
        save();
    } catch (...) {
        lines_ = antes;
        throw;
    }
}

void IniFile::aplicar(const Valor& v) {
    const QString k = v.key.trimmed();
    const QString lineText = k + QLatin1Char('=') + v.value.trimmed();
    int h = findSection(v.section);
    if (h < 0) {
        lines_.push_back(parse(QLatin1Char('[') + v.section.trimmed() + QLatin1Char(']'), eol_));
        lines_.push_back(parse(lineText, eol_));
    } else if (int i = findKey(h, k); i >= 0) {
        // The line keeps its own end (none, when it is the last of a file without one).
        lines_[i] = parse(lineText, lines_[i].fim);
    } else {
        // After the section's last non-blank line, so that a blank line before the next section stays.
        int pos = sectionEnd(h);
        while (pos > h + 1 && lines_[pos - 1].text.trimmed().isEmpty()) --pos;
        lines_.insert(lines_.begin() + pos, parse(lineText, eol_));
    }
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    write({Valor{section, key, value, {}, {}}});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    int i = findKey(findSection(section), key);
    if (i < 0) return;
    verificarGravavel();
    alterar([&] { lines_.erase(lines_.begin() + i); });
}

void IniFile::eraseSection(const QString& section) {
    int h = findSection(section);
    if (h < 0) return;
    verificarGravavel();
    alterar([&] { lines_.erase(lines_.begin() + h, lines_.begin() + sectionEnd(h)); });
}

void IniFile::verificarGravavel() const {
    if (erroLeitura_ != 0)
        recusar(QStringLiteral("o arquivo não pode ser lido (%1)").arg(Funcoes::causaFalhaLeitura(fileName_, erroLeitura_)),
                {}, QString::fromStdString(std::generic_category().message(erroLeitura_)));
    if (!naoGravavel_.isEmpty()) recusar(naoGravavel_, salvarEmUtf8(fileName_));
}

void IniFile::verificarGravacao(const Valor& v) const {
    verificarGravavel();
    const QString chave = v.key.trimmed();
    const QString secao = v.section.trimmed();
    const QString oValor = v.descricao.isEmpty() ? QStringLiteral("o valor da chave %1").arg(chave) : v.descricao;
    // Names are the program's own: one that would be read back as something else is a fault of
    // the caller, said with the name as it is.
    const auto recusarNome = [&](const QString& oque, const QString& nome, const QString& porque) {
        recusar(QStringLiteral("%1 \"%2\" não pode ser gravado: %3").arg(oque, nome, porque));
    };
    const auto quebraOuNulo = [](const QString& s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')) || s.contains(QChar(0));
    };
    if (quebraOuNulo(v.section) || secao.isEmpty() || secao.contains(QLatin1Char(']')))
        recusarNome(QStringLiteral("o nome de seção"), v.section,
                    QStringLiteral("ele é vazio ou tem \"]\", uma quebra de linha ou um caractere nulo"));
    if (quebraOuNulo(v.key) || chave.isEmpty() || chave.contains(QLatin1Char('=')) ||
        chave.startsWith(QLatin1Char('[')) || chave.startsWith(QLatin1Char(';')))
        recusarNome(QStringLiteral("o nome de chave"), v.key,
                    QStringLiteral("ele é vazio, tem \"=\", uma quebra de linha ou um caractere nulo, ou começa com "
                                   "\"[\" ou \";\""));
    // A line break would end the line: the rest would be read back as other keys and sections. A
    // zero byte would make the whole file unreadable to the next read.
    if (v.value.contains(QLatin1Char('\n')) || v.value.contains(QLatin1Char('\r')))
        recusar(QStringLiteral("%1 tem uma quebra de linha, que o arquivo não guarda").arg(oValor), v.remedio);
    if (v.value.contains(QChar(0)))
        recusar(QStringLiteral("%1 tem um caractere nulo, que o arquivo não guarda").arg(oValor), v.remedio);
    for (const QString* s : {&v.section, &v.key, &v.value}) {
        const bool doValor = s == &v.value;
        const QString oque = doValor ? oValor : QStringLiteral("o nome \"%1\"").arg(*s);
        for (qsizetype i = 0; i < s->size(); ++i) {
            const QChar c = s->at(i);
            char32_t ponto = c.unicode();
            if (c.isHighSurrogate() && i + 1 < s->size() && s->at(i + 1).isLowSurrogate()) {
                ponto = QChar::surrogateToUcs4(c, s->at(i + 1));
                ++i;
            } else if (c.isSurrogate()) {
                // Half of a pair alone is no character: UTF-8 and Windows-1252 cannot hold it (a
                // UTF-16 file keeps it as it is).
                if (codificacao_ == Codificacao::Utf16LE || codificacao_ == Codificacao::Utf16BE) continue;
                recusar(QStringLiteral("%1 tem um caractere inválido (metade de um par UTF-16)").arg(oque),
                        doValor ? v.remedio : QString());
            }
            if (codificacao_ != Codificacao::Windows1252 || db::win1252::byteOf(ponto) >= 0) continue;
            const QString remedio =
                doValor && !v.remedio.isEmpty()
                    ? v.remedio + QStringLiteral(" Ou, para que o arquivo guarde esse caractere, ") +
                          salvarEmUtf8(fileName_, false)
                    : QStringLiteral("Para que o arquivo guarde esse caractere, ") + salvarEmUtf8(fileName_, false);
            recusar(QStringLiteral("%1 tem o caractere \"%2\", que a codificação do arquivo (Windows-1252) não tem")
                        .arg(oque, caractere(ponto)),
                    remedio);
        }
    }
}

void IniFile::recusar(const QString& causa, const QString& remedio, const QString& detalhe) const {
    QString texto = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(QDir::toNativeSeparators(fileName_), causa);
    if (!remedio.isEmpty()) texto += QLatin1Char('\r') + remedio;
    throw std::runtime_error(Funcoes::comDetalhe(texto, detalhe).toStdString());
}

void IniFile::save() const {
    QString text;
    // A line without an end is the last of the file as it was read: it gets one only when lines follow.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        text += lines_[i].text + (!lines_[i].fim.isEmpty() || i + 1 == lines_.size() ? lines_[i].fim : eol_);
    QByteArray bytes;
    switch (codificacao_) {
    case Codificacao::Utf8:
        bytes = text.toUtf8();
        if (bom_) bytes.prepend("\xEF\xBB\xBF");
        break;
    case Codificacao::Windows1252:
        bytes = toWindows1252(text);
        // Told from UTF-8 by the bytes UTF-8 does not allow: left without them but with others above
        // 127 ("Ã©" is the UTF-8 of "é"), the file would be read back as UTF-8, its texts changed.
        if (validUtf8(bytes) && std::any_of(bytes.cbegin(), bytes.cend(), [](char b) { return b & 0x80; }))
            recusar(QStringLiteral("com essa alteração o arquivo, gravado em Windows-1252, seria lido de volta como "
                                   "UTF-8 e os seus textos mudariam"),
                    salvarEmUtf8(fileName_));
        if (bom_) bytes.prepend("\xEF\xBB\xBF");
        break;
    case Codificacao::Utf16LE:
    case Codificacao::Utf16BE: {
        text.prepend(QChar(0xFEFF));
        bytes.resize(text.size() * 2);
        auto* p = reinterpret_cast<uchar*>(bytes.data());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (codificacao_ == Codificacao::Utf16LE)
                qToLittleEndian<quint16>(text.at(i).unicode(), p + 2 * i);
            else
                qToBigEndian<quint16>(text.at(i).unicode(), p + 2 * i);
        }
        break;
    }
    }
    // The file is replaced (or rewritten in place, a copy of it kept meanwhile) only when every
    // byte reached the disk; otherwise the old one stays. A link at its name is refused.
    Funcoes::GravacaoSegura f(fileName_, Funcoes::GravacaoSegura::Permissoes::DeConfiguracao);
    if (f.abrir() && f.gravar(bytes) && f.concluir()) return;
    // A file this user may write in a folder that takes no file of this user: it is not written
    // in place without the copy that guards it against a save stopped half way.
    const QString pasta = QFileInfo(fileName_).absolutePath();
    if ((f.codigoErro() == EACCES || f.codigoErro() == EPERM) &&
        ::access(QFile::encodeName(fileName_).constData(), W_OK) == 0 &&
        ::access(QFile::encodeName(pasta).constData(), W_OK) != 0)
        recusar(QStringLiteral("sem permissão para gravar na pasta \"%1\", onde a gravação guarda uma cópia do arquivo "
                               "até terminar")
                    .arg(QDir::toNativeSeparators(pasta)),
                QStringLiteral("Peça a quem administra a pasta que dê aos usuários do programa permissão de gravação "
                               "nela."),
                f.erro());
    // The system's text is English: the cause is told from what the disk shows, the text kept for support.
    recusar(Funcoes::causaFalhaGravacao(fileName_, f.codigoErro()), {}, f.erro());
}

}  // namespace data
