#pragma once
// Packing of a run's files into one ZIP archive.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace cidades {

class ErroCompactacao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the archive FileNomeArq with one entry per file of ListaArq, in list order, named
// by the file's bare name, deflated at level 9. The archive is built under a temporary name
// beside it and replaces an earlier archive of that name (or a link at its name) only when
// complete; temporaries of packings of this folder that no longer run are removed first. An
// empty list gives a valid archive without entries. With UsaSenha the entries are encrypted (AES-256)
// with `senha`. Throws ErroCompactacao naming the archive and the cause.
void ZIP(const QStringList& ListaArq, const QString& FileNomeArq, bool UsaSenha = false,
         const QString& senha = QString());

}  // namespace cidades
