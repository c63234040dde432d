#include "app/falhamemoria.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

#include "components/messagebox.h"

namespace {

// A real invalid write. The sanitizers are kept out of it: they would stop the program with a
// report of their own before the fault that the test is about.
__attribute__((no_sanitize("undefined"))) void escreveEmEnderecoNulo() {
    volatile int* nada = nullptr;
    *nada = 1;
}

TEST(FalhaMemoria, MensagemDoTratadorDeExcecoes) {
    ui::MessageRecorder caixas;
    app::avisaFalhaMemoria(SIGSEGV);
    ASSERT_EQ(caixas.count(), 1u);
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação."
                             "Anote o módulo que você está operando\r e contate seu representante...\r\r"
                             "Sinal 11 (SIGSEGV)"));
}

// A real fault: logged, the notice program started with the signal, the process ends by it.
TEST(FalhaMemoria, FalhaRealRegistraMostraETermina) {
    // Forked (not re-executed) so that the child sees this test's folder; it only faults.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marca = dir.filePath(QStringLiteral("marca"));
    const QString aviso = dir.filePath(QStringLiteral("aviso.sh"));
    {
        QFile f(aviso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(marca).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray programa = aviso.toLocal8Bit();
    EXPECT_EXIT(
        {
            app::instalaAvisoFalhaMemoria(programa.constData());
            escreveEmEnderecoNulo();
        },
        ::testing::KilledBySignal(SIGSEGV), "Erro de violação de compartilhamento de Memória");
    // The notice runs on its own; give it a moment.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(marca) && t.elapsed() < 10000) QThread::msleep(20);
    QFile f(marca);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), QByteArray("--falha-memoria 11"));
}

}  // namespace
