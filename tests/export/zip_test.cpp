#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <zip.h>

#include "apoio_teste.h"
#include "export/zip.h"

using cidades::ZIP;

namespace {

struct Entrada {
    std::string nome;
    std::string conteudo;
    zip_uint16_t metodo;
    zip_uint16_t cifra;
};

std::vector<Entrada> entradas(const QString& arquivo) {
    std::vector<Entrada> r;
    int erro = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!za) {
        ADD_FAILURE() << "arquivo inválido: " << erro;
        return r;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, i, 0, &st);
        Entrada e{st.name, {}, st.comp_method, st.encryption_method};
        if (st.encryption_method == ZIP_EM_NONE) {
            zip_file_t* f = zip_fopen_index(za, i, 0);
            e.conteudo.resize(st.size);
            zip_fread(f, e.conteudo.data(), st.size);
            zip_fclose(f);
        }
        r.push_back(e);
    }
    zip_close(za);
    return r;
}

void gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

struct Compactacao : ::testing::Test {
    QTemporaryDir dir;
    QString p(const QString& nome) const { return dir.path() + "/" + nome; }
    QStringList arquivosDaPasta() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(Compactacao, UmaEntradaPorArquivoComNomeSimplesNaOrdem) {
    QDir().mkpath(p("saida"));
    gravar(p("saida/Licitacao.xml"), QByteArray(5000, 'a'));
    gravar(p("saida/LicitacaoItemLote.xml"), "<x>\r\n");
    gravar(p("saida/Ação.xml"), "z");
    const QString zip = p("ORVIK_CONTRATAÇÃO_1_03.zip");
    ZIP({p("saida/LicitacaoItemLote.xml"), p("saida/Licitacao.xml"), p("saida/Ação.xml")}, zip);

    const auto e = entradas(zip);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].nome, "LicitacaoItemLote.xml");
    EXPECT_EQ(e[0].conteudo, "<x>\r\n");
    EXPECT_EQ(e[1].nome, "Licitacao.xml");
    EXPECT_EQ(e[1].conteudo, std::string(5000, 'a'));
    EXPECT_EQ(e[1].metodo, ZIP_CM_DEFLATE);
    EXPECT_EQ(e[2].nome, "Ação.xml");
    EXPECT_EQ(arquivosDaPasta(), QStringList{"ORVIK_CONTRATAÇÃO_1_03.zip"});
}

TEST_F(Compactacao, ListaVaziaDaArquivoValidoSemEntradas) {
    const QString zip = p("ORVIK_ORÇAMENTO_1_.zip");
    ZIP({}, zip);
    EXPECT_EQ(QFileInfo(zip).size(), 22);
    EXPECT_TRUE(entradas(zip).empty());
}

TEST_F(Compactacao, SubstituiOArquivoAnteriorSoQuandoCompleto) {
    gravar(p("A.xml"), "primeira");
    const QString zip = p("ORVIK_MENSAIS_1_03.zip");
    ZIP({p("A.xml")}, zip);
    gravar(p("A.xml"), "segunda");
    ZIP({p("A.xml")}, zip);
    ASSERT_EQ(entradas(zip).size(), 1u);
    EXPECT_EQ(entradas(zip)[0].conteudo, "segunda");

    // A file that cannot be read: the error names the archive and the earlier one stays.
    try {
        ZIP({p("A.xml"), p("sumiu.xml")}, zip);
        FAIL() << "sem erro";
    } catch (const cidades::ErroCompactacao& e) {
        const QString msg = QString::fromStdString(e.what());
        EXPECT_TRUE(msg.contains("ORVIK_MENSAIS_1_03.zip") && msg.contains("sumiu.xml")) << e.what();
    }
    EXPECT_EQ(entradas(zip)[0].conteudo, "segunda");
    EXPECT_EQ(arquivosDaPasta(), (QStringList{"A.xml", "ORVIK_MENSAIS_1_03.zip"}));
}

TEST_F(Compactacao, PastaInexistenteEErro) {
    gravar(p("A.xml"), "x");
    for (const QStringList& lista : {QStringList{}, QStringList{p("A.xml")}})
        EXPECT_THROW(ZIP(lista, p("nao/existe/ORVIK.zip")), cidades::ErroCompactacao);
}

// A link at the archive's name: the archive takes the link's place, its target is never written.
TEST_F(Compactacao, LinkNoNomeDoArquivoESubstituidoSemTocarNoAlvo) {
    namespace fs = std::filesystem;
    QTemporaryDir fora;
    gravar(fora.path() + "/anterior.zip", "arquivo de outro sistema");
    gravar(p("A.xml"), "<a/>");
    const QString zip = p("ORVIK_MENSAIS_1_03.zip");
    for (const QStringList& lista : {QStringList{p("A.xml")}, QStringList{}}) {
        fs::create_symlink((fora.path() + "/anterior.zip").toStdString(), zip.toStdString());
        ZIP(lista, zip);
        EXPECT_FALSE(fs::is_symlink(zip.toStdString()));
        EXPECT_EQ(entradas(zip).size(), static_cast<std::size_t>(lista.size()));
        QFile::remove(zip);
    }
    QFile alvo(fora.path() + "/anterior.zip");
    ASSERT_TRUE(alvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(alvo.readAll(), "arquivo de outro sistema");
}

TEST_F(Compactacao, SenhaCifraAsEntradas) {
    gravar(p("A.xml"), "segredo");
    ZIP({p("A.xml")}, p("c.zip"), true, "s3nha");
    const auto e = entradas(p("c.zip"));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].cifra, ZIP_EM_AES_256);
}

}  // namespace

// Temporary archives of a packing that was killed go at the next packing of the folder;
// a fresh one (a packing under way) and other files stay.
TEST(Zip, RemoveTemporariosAbandonados) {
    QTemporaryDir dir;
    const QString pasta = dir.path();
    auto criar = [&](const QString& nome, int idadeSeg) {
        QFile f(pasta + "/" + nome);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.flush();
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-idadeSeg), QFileDevice::FileModificationTime);
        f.close();
    };
    criar(".ORVIK_MENSAIS_PM_03.zip.a1B2c3", 2 * 3600);
    criar(".ORVIK_MENSAIS_PM_02.zip.zZ9yY8.Qw3rTy", 2 * 3600);
    criar(".ORVIK_MENSAIS_PM_04.zip.k7L8m9", 10);
    criar(".outro.zip.a1B2c3", 2 * 3600);
    ZIP({}, pasta + "/ORVIK_MENSAIS_PM_03.zip");
    QStringList restantes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    EXPECT_EQ(restantes, QStringList({".ORVIK_MENSAIS_PM_04.zip.k7L8m9", ".outro.zip.a1B2c3", "ORVIK_MENSAIS_PM_03.zip"}));
}
