/*
 * Calls the translation loader twice, on a folder that lacks the file and then on the chosen one,
 * and afterwards looks up toolkit texts through the application's translators.
 */
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include "app/inicio.h"

// The toolkit's own texts in Portuguese once its translation is loaded (package
// qt6-translations-l10n; ORVIK_TESTE_TRADUCOES names another folder holding qtbase_pt_BR.qm).
TEST(Traducoes, TextosDoToolkitEmPortugues) {
    const QString pasta =
        qEnvironmentVariable("ORVIK_TESTE_TRADUCOES", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_FALSE(app::carregaTraducoes(ptBR, QDir::tempPath() + QStringLiteral("/sem_traducoes_orvik")));
    // The failing load above needs no installed package, so it comes before this skip; GTEST_SKIP
    // returns from the test and the lookups below do not run.
    if (!QFile::exists(pasta + QStringLiteral("/qtbase_pt_BR.qm")))
        GTEST_SKIP() << "qtbase_pt_BR.qm não instalado em " << pasta.toStdString();
    ASSERT_TRUE(app::carregaTraducoes(ptBR, pasta));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&Não"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Procurar em:"));
    // An untranslated lookup returns its English source, so differing from it is proof enough
    // without fixing the wording.
    EXPECT_NE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), QStringLiteral("Print Preview"));
    EXPECT_NE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copy"));
}
