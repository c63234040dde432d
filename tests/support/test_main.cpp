// Test programs run under a Qt application (offscreen) so that widgets can be driven. Run
// with ORVIK_ENTRADA_FILHO set, the program is a test's child process and runs that entry only.
#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

#include "entradafilho.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QByteArray entrada = qgetenv(variavelEntradaFilho().constData());
    if (!entrada.isEmpty()) {
        const auto it = entradasFilho().find(entrada.toStdString());
        if (it == entradasFilho().end()) {
            std::fprintf(stderr, "entrada de processo filho desconhecida: %s\n", entrada.constData());
            return 2;
        }
        return it->second();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
