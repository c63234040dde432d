/*
 * Wraps the delivery of each event in a catch-all and answers false, not handled, when an
 * exception was passed on.
 */
#include "data/ui/aplicacao.h"

#include "data/appexception.h"

namespace data {

OrvikApplication::OrvikApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OrvikApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        trataExcecao(std::current_exception());
        return false;
    }
}

}  // namespace data
