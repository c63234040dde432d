#pragma once
// Where the checks object's messages go: message boxes in the program, a list in the tests.
#include <QString>

namespace checks {

// Kinds of the standard message dialog (icon and caption); Simples is the plain box without them.
enum class TipoMensagem { Aviso, Erro, Informacao, Confirmacao, Personalizada, Simples };

class IMensagens {
public:
    virtual ~IMensagens() = default;
    // Shows the text and returns when the user has read it.
    virtual void mostra(const QString& texto, TipoMensagem tipo) = 0;
};

// Drops every message (objects built without a window).
class MensagensNulas : public IMensagens {
public:
    void mostra(const QString&, TipoMensagem) override {}
};

}  // namespace checks
