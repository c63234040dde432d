#include "data/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <stdexcept>

#include "components/gravacaosegura.h"
#include "db/win1252.h"

namespace data {

namespace {

bool validUtf8(const QByteArray& bytes) {
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = dec.decode(bytes);
    return !dec.hasError();
}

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

IniFile::Line IniFile::parse(const QString& text) {
    Line l;
    l.text = text;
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
    ansi_ = false;
    bom_ = false;
    QFile f(fileName_);
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bom_ = true;
        bytes.remove(0, 3);
    }
    QString text;
    if (validUtf8(bytes)) {
        text = QString::fromUtf8(bytes);
    } else {
        ansi_ = true;
        text = fromWindows1252(bytes);
    }
    eol_ = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                    : QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList parts = text.split(QLatin1Char('\n'));
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    for (const QString& p : parts) lines_.push_back(parse(p));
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

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString k = key.trimmed();
    const QString v = value.trimmed();
    const QString lineText = k + QLatin1Char('=') + v;
    int h = findSection(section);
    if (h < 0) {
        lines_.push_back(parse(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
        lines_.push_back(parse(lineText));
    } else if (int i = findKey(h, k); i >= 0) {
        lines_[i] = parse(lineText);
    } else {
        // After the section's last non-blank line, so that a blank line before the next section stays.
        int pos = sectionEnd(h);
        while (pos > h + 1 && lines_[pos - 1].text.trimmed().isEmpty()) --pos;
        lines_.insert(lines_.begin() + pos, parse(lineText));
    }
    save();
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
    lines_.erase(lines_.begin() + i);
    save();
}

void IniFile::eraseSection(const QString& section) {
    int h = findSection(section);
    if (h < 0) return;
    lines_.erase(lines_.begin() + h, lines_.begin() + sectionEnd(h));
    save();
}

void IniFile::save() const {
    QString text;
    for (const Line& l : lines_) text += l.text + eol_;
    QByteArray bytes = ansi_ ? toWindows1252(text) : text.toUtf8();
    if (bom_) bytes.prepend("\xEF\xBB\xBF");
    // The file is replaced only when every byte reached the disk; otherwise the old one stays.
    // A link at its name is replaced too, never written through.
    Funcoes::GravacaoSegura f(fileName_, Funcoes::GravacaoSegura::Permissoes::DoArquivoAnterior);
    if (!f.abrir() || !f.gravar(bytes) || !f.concluir())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName_, f.erro()).toStdString());
}

}  // namespace data
