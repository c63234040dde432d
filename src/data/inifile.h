#pragma once
// Settings files in the Windows profile format ("[Section]" and "key=value" lines).
// Section and key names compare without regard to case; values are taken verbatim
// (backslashes, commas and semicolons are plain characters), only the blanks around
// them are cut. Files in UTF-8 (with or without BOM), Windows-1252 and UTF-16 with BOM
// (Notepad's "Unicode") are read; lines may end in CR LF, LF or CR alone. Writing keeps
// the encoding, the BOM, each line's own end and every other line of the file as they
// were; what the file could not hold as it is (a line break in a value, a character its
// encoding lacks, a file whose encoding is not known) is refused, never written.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace data {

// The path of the file `name` in `folder`, whatever the case of its name on disk;
// folder + name when no such file exists. `folder` may end with a separator or not.
QString arquivoSemCaixa(const QString& folder, const QString& name);
// True when a file of that name (any case) lies in the folder.
bool existeSemCaixa(const QString& folder, const QString& name);

// Decoding and encoding of Windows-1252 bytes.
QString fromWindows1252(const QByteArray& bytes);
QByteArray toWindows1252(const QString& text);

class IniFile {
public:
    // Reads the file when it exists; a missing file reads as empty, and so does one that cannot
    // be read (see erroLeitura()). Another user's save of it under way is waited for, a few
    // seconds at most (then it cannot be read); one that stopped half way reads as the file was.
    explicit IniFile(const QString& fileName);

    const QString& fileName() const { return fileName_; }
    // Reads the file again from disk.
    void reload();

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def = 0) const;
    // "1" is true, "0" false, anything else the default (as the profile routines of the platform).
    bool readBool(const QString& section, const QString& key, bool def = false) const;

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // One value of a save. `descricao` is what the value is to the user ("o nome da pasta de geração
    // dos arquivos") and `remedio` what to do when it is refused; a refusal names them instead of the
    // key. Blanks around a value are not kept (they are cut when it is read).
    struct Valor {
        QString section, key, value;
        QString descricao;
        QString remedio;
    };

    // Writers update the file on disk at once; they throw std::runtime_error, with a message naming
    // the file, when it cannot be written (the file and what was read stay as they were). What could
    // not be read back as it was given (a line break or a NUL in a value, a key with "=" or starting
    // with "[" or ";", a character the file's encoding lacks) is refused, never written.
    // Every value is checked before any is written, and all go to disk in one replace of the file:
    // a refusal changes nothing.
    void write(const std::vector<Valor>& valores);
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    // True when the file was read as Windows-1252 (it is then written back the same way).
    bool isWindows1252() const { return codificacao_ == Codificacao::Windows1252; }
    // False when the file holds bytes that no text encoding the reader knows gives (zero bytes, as
    // in UTF-16 saved without its byte-order mark): what it holds could not be read.
    bool codificacaoReconhecida() const { return codificacaoReconhecida_; }
    // The system's code of the failure to read a file that is there (no permission, a disk
    // error); 0 when it was read or there is none. Such a file is never written.
    int erroLeitura() const { return erroLeitura_; }

private:
    enum class Codificacao { Utf8, Windows1252, Utf16LE, Utf16BE };
    struct Line {
        QString text;
        QString fim;    // the line's own end; empty for a last line without one (the file's end is added)
        enum Kind { Other, Section, Key } kind = Other;
        QString name;   // section or key name, trimmed
        QString value;  // value of a key line, trimmed
    };
    static Line parse(const QString& text, const QString& fim = {});
    // Throws when the file cannot be written back as it came, whatever the change.
    void verificarGravavel() const;
    // Throws when the file cannot take this key line as it is.
    void verificarGravacao(const Valor& v) const;
    // `detalhe`: the system's own text of a failed write, shown under "Detalhe".
    [[noreturn]] void recusar(const QString& causa, const QString& remedio = {}, const QString& detalhe = {}) const;
    void aplicar(const Valor& v);  // the key line in lines_
    int findSection(const QString& section) const;                 // index of the header line, or -1
    int sectionEnd(int header) const;                              // index after the section's last line
    int findKey(int header, const QString& key) const;             // index of the key line, or -1
    void save() const;
    // `mudar` applied to the lines and the file saved as a whole; a failure leaves both as they were.
    void alterar(const std::function<void()>& mudar);

    QString fileName_;
    std::vector<Line> lines_;
    Codificacao codificacao_ = Codificacao::Utf8;
    bool bom_ = false;
    QString eol_ = QStringLiteral("\r\n");  // the end of new lines: the file's most common one
    QString naoGravavel_;                   // why the file cannot be written back as it came; empty when it can
    bool codificacaoReconhecida_ = true;
    int erroLeitura_ = 0;
};

}  // namespace data
