#include <QDateTime>
#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <random>
#include <set>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include "apoio_teste.h"
#include "apoio_zip.h"
#include "components/gravacaosegura.h"
#include "data/configuracao.h"
#include "discocheio.h"
#include "entradafilho.h"
#include "export/zip.h"

namespace {

struct Entrada {
    std::string nome;
    std::string conteudo;
    zip_uint16_t metodo;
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
        Entrada e{st.name, {}, st.comp_method};
        zip_file_t* f = zip_fopen_index(za, i, 0);
        e.conteudo.resize(st.size);
        zip_fread(f, e.conteudo.data(), st.size);
        zip_fclose(f);
        r.push_back(e);
    }
    zip_close(za);
    return r;
}

// The folder of `arquivo`, opened as a run opens its output folder.
std::shared_ptr<const Funcoes::Pasta> pastaDe(const QString& arquivo) {
    auto pasta = Funcoes::Pasta::abrir(QFileInfo(arquivo).absolutePath());
    if (!pasta) throw std::runtime_error("a pasta de " + arquivo.toStdString() + " não abre");
    return pasta;
}

// The packing that goes along with a run, fed as the writer feeds it: each file in blocks of
// varying size, then its end with the file's time; then the archive written and put in place.
// A file that cannot be read is handed over without bytes.
void compactarAoLongo(const QStringList& lista, const QString& destino) {
    cidades::Compactador c(pastaDe(destino), destino);
    std::mt19937 gerador(31);
    for (const QString& caminho : lista) {
        QFile f(caminho);
        c.iniciarEntrada(QFileInfo(caminho).fileName());
        for (bool aberto = f.open(QIODevice::ReadOnly); aberto;) {
            QByteArray bloco = c.blocoLivre();
            bloco.append(f.read(1 + gerador() % (400 * 1024)));
            if (bloco.isEmpty()) break;
            c.acrescentar(std::move(bloco));
        }
        c.concluirEntrada(caminho);
    }
    if (c.gravar()) c.porNoLugar();
}

// XML lines as a month of a municipality has them: names, streets and amounts of varied length.
QByteArray xmlVariado(int linhas, std::uint32_t semente) {
    const char* nomes[] = {"Maria das Graças Souza", "José Antônio Ferreira", "Construtora Irmãos Piva Ltda",
                           "Posto São Cristóvão", "Ana Lúcia", "Papelaria & Cia"};
    const char* ruas[] = {"Rua Sete de Setembro", "Av. Jerônimo Monteiro", "Travessa do Comércio", "Rodovia ES-166"};
    std::mt19937 g(semente);
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PrestacaoContasMensal>\r\n";
    for (int i = 0; i < linhas; ++i) {
        r += "    <Credor>\r\n      <IdNumRegistro>" + QByteArray::number(i + 1) + "</IdNumRegistro>\r\n";
        r += QByteArray("      <Nome>") + nomes[g() % 6] + " " + QByteArray::number(g() % 100000) + "</Nome>\r\n";
        r += QByteArray("      <Endereco>") + ruas[g() % 4] + ", " + QByteArray::number(g() % 3000) + "</Endereco>\r\n";
        r += "      <Valor>" + QByteArray::number(g() % 10000000 / 100.0, 'f', 2) + "</Valor>\r\n    </Credor>\r\n";
    }
    return r + "</PrestacaoContasMensal>\r\n";
}

// Records whose free-text fields (justifications, objects) are filled to 1,000-5,000
// characters with text that packs badly: about `bytes` of XML.
QByteArray xmlQueCompactaMal(qint64 bytes, std::uint32_t semente) {
    static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .";
    std::mt19937 g(semente);
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<RemessaContratacao>\r\n";
    r.reserve(bytes + 8192);
    for (int i = 1; r.size() < bytes; ++i) {
        r += "  <Licitacao>\r\n    <IdNumRegistro>" + QByteArray::number(i) + "</IdNumRegistro>\r\n";
        r += "    <JustificativaNecessidadeContratacao>";
        for (int n = 1000 + static_cast<int>(g() % 4001); n > 0; --n) r += kLetras[g() % 64];
        r += "</JustificativaNecessidadeContratacao>\r\n  </Licitacao>\r\n";
    }
    return r + "</RemessaContratacao>\r\n";
}

// Bytes of the temporaries of `arquivo`'s packings in its folder.
qint64 bytesDosTemporarios(const QString& arquivo) {
    const QFileInfo fi(arquivo);
    qint64 n = 0;
    for (const QFileInfo& t : QDir(fi.absolutePath()).entryInfoList({"." + fi.fileName() + ".*"}, QDir::Files | QDir::Hidden))
        n += t.size();
    return n;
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
    // In the files' folder, as a run makes it.
    const QString zip = p("saida/ORVIK_CONTRATAÇÃO_1_03.zip");
    compactarAoLongo({p("saida/LicitacaoItemLote.xml"), p("saida/Licitacao.xml"), p("saida/Ação.xml")}, zip);

    const auto e = entradas(zip);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].nome, "LicitacaoItemLote.xml");
    EXPECT_EQ(e[0].conteudo, "<x>\r\n");
    EXPECT_EQ(e[1].nome, "Licitacao.xml");
    EXPECT_EQ(e[1].conteudo, std::string(5000, 'a'));
    EXPECT_EQ(e[1].metodo, ZIP_CM_DEFLATE);
    EXPECT_EQ(e[2].nome, "Ação.xml");
    EXPECT_EQ(QDir(p("saida")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"Ação.xml", "Licitacao.xml", "LicitacaoItemLote.xml", "ORVIK_CONTRATAÇÃO_1_03.zip"}));
}

TEST_F(Compactacao, ListaVaziaDaArquivoValidoSemEntradas) {
    const QString zip = p("ORVIK_ORÇAMENTO_1_.zip");
    compactarAoLongo({}, zip);
    EXPECT_EQ(QFileInfo(zip).size(), 22);
    EXPECT_TRUE(entradas(zip).empty());
}

TEST_F(Compactacao, SubstituiOArquivoAnteriorSoQuandoCompleto) {
    gravar(p("A.xml"), "primeira");
    const QString zip = p("ORVIK_MENSAIS_1_03.zip");
    compactarAoLongo({p("A.xml")}, zip);
    gravar(p("A.xml"), "segunda");
    compactarAoLongo({p("A.xml")}, zip);
    ASSERT_EQ(entradas(zip).size(), 1u);
    EXPECT_EQ(entradas(zip)[0].conteudo, "segunda");

    // A file that cannot be read: the error names the archive and the earlier one stays.
    try {
        compactarAoLongo({p("A.xml"), p("sumiu.xml")}, zip);
        FAIL() << "sem erro";
    } catch (const cidades::ErroCompactacao& e) {
        const QString msg = QString::fromStdString(e.what());
        EXPECT_TRUE(msg.contains("ORVIK_MENSAIS_1_03.zip") && msg.contains("sumiu.xml")) << e.what();
    }
    EXPECT_EQ(entradas(zip)[0].conteudo, "segunda");
    EXPECT_EQ(arquivosDaPasta(), (QStringList{"A.xml", "ORVIK_MENSAIS_1_03.zip"}));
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
        compactarAoLongo(lista, zip);
        EXPECT_FALSE(fs::is_symlink(zip.toStdString()));
        EXPECT_EQ(entradas(zip).size(), static_cast<std::size_t>(lista.size()));
        QFile::remove(zip);
    }
    QFile alvo(fora.path() + "/anterior.zip");
    ASSERT_TRUE(alvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(alvo.readAll(), "arquivo de outro sistema");
}

// The packing along with the run makes, entry by entry, the archive libzip makes of the files
// packed one after the other: names, order, times, permissions, sizes, checks and contents,
// deflated alike.
TEST_F(Compactacao, AoLongoDaExecucaoIgualAoSequencial) {
    QDir().mkpath(p("saida"));
    gravar(p("saida/Licitacao.xml"), xmlVariado(120000, 1));  // larger than the data kept waiting
    gravar(p("saida/Vazio.xml"), "");
    gravar(p("saida/Ação.xml"), xmlVariado(30, 2));
    gravar(p("saida/InscricaoGenerica.xml"), "<x>\r\n");
    QFile::setPermissions(p("saida/Vazio.xml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList lista{p("saida/InscricaoGenerica.xml"), p("saida/Licitacao.xml"), p("saida/Vazio.xml"),
                            p("saida/Ação.xml")};
    zipDeReferencia(lista, p("sequencial.zip"));
    compactarAoLongo(lista, p("saida/aolongo.zip"));

    auto atributos = [](const QString& arquivo) {
        std::vector<std::tuple<std::string, zip_uint64_t, zip_uint64_t, zip_uint32_t, time_t, zip_uint8_t, zip_uint32_t>> r;
        int erro = 0;
        zip_t* za = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
        EXPECT_NE(za, nullptr) << erro;
        if (!za) return r;
        for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
            zip_stat_t st;
            zip_stat_index(za, i, 0, &st);
            zip_uint8_t sistema = 0;
            zip_uint32_t externos = 0;
            zip_file_get_external_attributes(za, i, 0, &sistema, &externos);
            r.emplace_back(st.name, st.size, st.comp_size, st.crc, st.mtime, sistema, externos);
        }
        zip_close(za);
        return r;
    };
    const auto sequencial = entradas(p("sequencial.zip"));
    const auto aoLongo = entradas(p("saida/aolongo.zip"));
    ASSERT_EQ(aoLongo.size(), 4u);
    ASSERT_EQ(sequencial.size(), aoLongo.size());
    for (std::size_t i = 0; i < aoLongo.size(); ++i) {
        EXPECT_EQ(aoLongo[i].nome, sequencial[i].nome);
        EXPECT_EQ(aoLongo[i].metodo, ZIP_CM_DEFLATE);
        EXPECT_EQ(aoLongo[i].metodo, sequencial[i].metodo);
        EXPECT_TRUE(aoLongo[i].conteudo == sequencial[i].conteudo) << aoLongo[i].nome;
    }
    EXPECT_EQ(atributos(p("saida/aolongo.zip")), atributos(p("sequencial.zip")));
    // Deflated with the same parameters: the very same bytes.
    EXPECT_TRUE(ler(p("saida/aolongo.zip")) == ler(p("sequencial.zip")));
    EXPECT_EQ(aoLongo[3].nome, "Ação.xml");
    EXPECT_EQ(arquivosDaPasta(), QStringList{"sequencial.zip"});
    EXPECT_TRUE(QDir(p("saida")).entryList({".*"}, QDir::Files | QDir::Hidden).isEmpty());

    // No file: the archive without entries.
    compactarAoLongo({}, p("vazio.zip"));
    EXPECT_EQ(QFileInfo(p("vazio.zip")).size(), 22);
    EXPECT_TRUE(entradas(p("vazio.zip")).empty());
}

// A packing left off half way (a cancelled or failed run) leaves nothing behind.
TEST_F(Compactacao, AoLongoDescartadoNaoDeixaNada) {
    gravar(p("ORVIK_MENSAIS_1_03.zip"), "anterior");
    {
        cidades::Compactador c(pastaDe(p("ORVIK_MENSAIS_1_03.zip")), p("ORVIK_MENSAIS_1_03.zip"));
        c.iniciarEntrada("Licitacao.xml");
        c.acrescentar(xmlVariado(20000, 3));
    }
    EXPECT_EQ(arquivosDaPasta(), QStringList{"ORVIK_MENSAIS_1_03.zip"});
    QFile anterior(p("ORVIK_MENSAIS_1_03.zip"));
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), "anterior");
}

// A cancel while the archive is written stops the writing there: nothing of the new archive
// stays and the earlier one is kept.
TEST_F(Compactacao, CancelarAoGravarOArquivoMantemOAnterior) {
    gravar(p("Licitacao.xml"), xmlQueCompactaMal(6 << 20, 7));
    gravar(p("Contrato.xml"), xmlQueCompactaMal(2 << 20, 8));
    const QStringList lista{p("Licitacao.xml"), p("Contrato.xml")};
    QDir().mkpath(p("sequencial"));
    zipDeReferencia(lista, p("sequencial/ORVIK_CONTRATAÇÃO_1_03.zip"));
    const qint64 tamanhoDoArquivo = QFileInfo(p("sequencial/ORVIK_CONTRATAÇÃO_1_03.zip")).size();
    ASSERT_GT(tamanhoDoArquivo, 5 << 20);  // packs badly

    const QString destino = p("ORVIK_CONTRATAÇÃO_1_03.zip");
    gravar(destino, "anterior");
    cidades::Compactador c(pastaDe(destino), destino);
    for (const QString& caminho : lista) {
        c.iniciarEntrada(QFileInfo(caminho).fileName());
        c.acrescentar(ler(caminho));
        c.concluirEntrada(caminho);
    }
    // The user cancels once a megabyte of the archive is written (the deflated entries lie
    // beside it, a little less than the archive).
    qint64 maior = 0;
    const bool gravado = c.gravar([&] {
        maior = std::max(maior, bytesDosTemporarios(destino));
        return maior > tamanhoDoArquivo + (1 << 20);
    });
    EXPECT_FALSE(gravado);
    EXPECT_LT(maior, tamanhoDoArquivo + (3 << 20)) << "the writing did not stop at the cancel";
    EXPECT_EQ(arquivosDaPasta(), (QStringList{"Contrato.xml", "Licitacao.xml", QStringLiteral("ORVIK_CONTRATAÇÃO_1_03.zip")}));
    EXPECT_EQ(ler(destino), "anterior");
}

}  // namespace

// Temporaries of saves that were killed go at the next packing of the folder, whatever file
// they were for (of another machine, once this workstation has seen them unchanged for an
// hour); one that changes meanwhile (a packing under way) and hidden files without the
// program's mark stay.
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
    const Funcoes::Maquina outra{"ESTACAO-02", "0000000000e2"};
    auto temporario = [&](const char* arquivo, const char* sufixo) {
        return Funcoes::GravacaoSegura::nomeTemporario(arquivo, 4242, sufixo, outra);
    };
    const QString fresco = temporario("ORVIK_MENSAIS_PM_04.zip", "k7L8m9"), outro = temporario("outro.zip", "a1B2c3");
    criar(temporario("ORVIK_MENSAIS_PM_03.zip", "a1B2c3"), 2 * 3600);
    criar(".ORVIK_MENSAIS_PM_02.zip.zZ9yY8.Qw3rTy", 2 * 3600);
    criar(fresco, 10);
    criar(outro, 2 * 3600);
    compactarAoLongo({}, pasta + "/ORVIK_MENSAIS_PM_03.zip");
    EXPECT_TRUE(QFile::exists(pasta + "/" + outro));
    Funcoes::travas::avancarRelogio(std::chrono::hours(2));
    {
        QFile f(pasta + "/" + fresco);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("y");
    }
    compactarAoLongo({}, pasta + "/ORVIK_MENSAIS_PM_03.zip");
    QStringList restantes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    QStringList esperados{".ORVIK_MENSAIS_PM_02.zip.zZ9yY8.Qw3rTy", fresco, "ORVIK_MENSAIS_PM_03.zip"};
    esperados.sort();
    EXPECT_EQ(restantes, esperados);
}

namespace {

// Another process that keeps a temporary under a write lock, as a packing under way does,
// until it is killed. Only system calls run in the child.
class OutroEmpacotamento {
public:
    OutroEmpacotamento() {
        if (::pipe(paraFilho_) != 0 || ::pipe(doFilho_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            char caminho[4096];
            const ssize_t n = ::read(paraFilho_[0], caminho, sizeof caminho - 1);
            if (n <= 0) ::_exit(1);
            caminho[n] = 0;
            const int fd = ::open(caminho, O_WRONLY | O_CREAT | O_EXCL, 0644);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            char ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0 && ::write(fd, "PK", 2) == 2 ? 1 : 0;
            if (::write(doFilho_[1], &ok, 1) != 1) ::_exit(1);
            ::read(paraFilho_[0], &ok, 1);  // until killed
            ::_exit(0);
        }
    }
    ~OutroEmpacotamento() { matar(); }
    pid_t pid() const { return pid_; }
    bool criar(const QString& caminho) {
        const QByteArray c = QFile::encodeName(caminho);
        char ok = 0;
        return ::write(paraFilho_[1], c.constData(), static_cast<size_t>(c.size())) == c.size() &&
               ::read(doFilho_[0], &ok, 1) == 1 && ok == 1;
    }
    void matar() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int paraFilho_[2]{}, doFilho_[2]{};
};

}  // namespace

// The temporary of a packing killed on this workstation goes at the next packing of the
// folder, however fresh; one that a packing under way holds (in another process or in this
// one) stays, and so does one of another workstation that changes while this one watches,
// which may still be writing it; one seen unchanged for an hour goes.
TEST(Zip, TemporarioDeEmpacotamentoMortoSaiNaHora) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/";
    auto temporarioDe = [&](const QString& arquivo, qint64 pid, const QString& sufixo, const Funcoes::Maquina& m) {
        return Funcoes::GravacaoSegura::nomeTemporario(pasta + arquivo, pid, sufixo, m);
    };
    auto temporario = [&](const QString& arquivo, qint64 pid, const QString& sufixo) {
        return temporarioDe(arquivo, pid, sufixo, Funcoes::maquinaLocal());
    };
    OutroEmpacotamento morto, vivo;
    const QString doMorto = temporario("ORVIK_MENSAIS_1_02.zip", morto.pid(), "a1B2c3");
    const QString doVivo = temporario("ORVIK_MENSAIS_1_03.zip", vivo.pid(), "d4E5f6");
    ASSERT_TRUE(morto.criar(pasta + doMorto));
    ASSERT_TRUE(vivo.criar(pasta + doVivo));

    const Funcoes::Maquina outra{"ESTACAO-02", "0000000000e2"};
    const QString deOutraEstacao = temporarioDe("ORVIK_MENSAIS_1_04.zip", 4242, "g7H8i9", outra);
    const QString deOutraEstacaoAntigo = temporarioDe("ORVIK_MENSAIS_1_01.zip", 4243, "j1K2l3", outra);
    for (const QString& nome : {deOutraEstacao, deOutraEstacaoAntigo}) gravar(pasta + nome, "PK");
    // Seen by a save an hour ago; only the first has changed since.
    {
        Funcoes::GravacaoSegura vista(pasta + "B.xml");
        ASSERT_TRUE(vista.abrir());
    }
    ASSERT_TRUE(QFile::exists(pasta + deOutraEstacaoAntigo));
    Funcoes::travas::avancarRelogio(std::chrono::hours(2));
    {
        QFile f(pasta + deOutraEstacao);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("K");
    }
    morto.matar();

    Funcoes::GravacaoSegura destaExecucao(pasta + "ORVIK_CONTRATAÇÃO_1_03.zip");
    ASSERT_TRUE(destaExecucao.abrir());

    gravar(pasta + "A.xml", "<a/>");
    compactarAoLongo({pasta + "A.xml"}, pasta + "ORVIK_MENSAIS_1_03.zip");
    QStringList restantes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    QStringList esperados{doVivo, QFileInfo(destaExecucao.temporario()).fileName(), deOutraEstacao, "A.xml",
                          "ORVIK_MENSAIS_1_03.zip"};
    esperados.sort();
    EXPECT_EQ(restantes, esperados);
    EXPECT_EQ(entradas(pasta + "ORVIK_MENSAIS_1_03.zip").size(), 1u);

    // The packing under way in this process goes on undisturbed.
    ASSERT_TRUE(destaExecucao.gravar("PK\5\6", 4));
    EXPECT_TRUE(destaExecucao.concluir());
    EXPECT_TRUE(QFileInfo::exists(pasta + "ORVIK_CONTRATAÇÃO_1_03.zip"));
}

// A packing that fails says the cause in Portuguese, the system's or libzip's own text only as
// the detail, and whether the earlier archive of the name was kept.
TEST(Zip, FalhaDizACausaEmPortuguesEOArquivoAnteriorMantido) {
    testdb::DiscoCheio disco(384);
    if (!disco.ok()) GTEST_SKIP() << "sem permissão para montar um sistema de arquivos pequeno";
    const QString pasta = QString::fromStdString(disco.pasta()) + "/";
    // Accounting entries do not pack to nothing: bytes that deflate cannot shrink.
    QByteArray lancamentos(160 * 1024, '\0');
    std::mt19937 gerador(2022);
    for (char& c : lancamentos) c = static_cast<char>(gerador());
    gravar(pasta + "Lancamento.xml", lancamentos);
    const QString anterior = pasta + "ORVIK_MENSAIS_1_03.zip";
    compactarAoLongo({}, anterior);
    ASSERT_TRUE(QDir().mkpath(pasta + "ORVIK_MENSAIS_1_04.zip"));

    struct Caso {
        const char* arquivo;
        const char* causa;
        const char* detalhe;
        bool anteriorMantido;
    } casos[] = {
        {"ORVIK_MENSAIS_1_03.zip", "não há espaço livre no disco", "No space left on device", true},
        {"ORVIK_MENSAIS_1_04.zip", "já existe uma pasta com esse nome", "Is a directory", false},
    };
    disco.encher(16 * 1024);
    for (const Caso& c : casos) {
        auto verificar = [&](const QString& msg) {
            const QString texto = msg.section("\r\rDetalhe: ", 0, 0);
            const QString detalhe = msg.section("\r\rDetalhe: ", 1);
            EXPECT_TRUE(texto.startsWith(QString("Não foi possível gerar o arquivo compactado \"%1%2\": %3")
                                             .arg(pasta, c.arquivo, c.causa)))
                << msg.toStdString();
            EXPECT_FALSE(texto.contains(c.detalhe)) << msg.toStdString();
            EXPECT_TRUE(detalhe.contains(c.detalhe)) << msg.toStdString();
            EXPECT_EQ(texto.contains("O arquivo compactado anterior, de mesmo nome, foi mantido."), c.anteriorMantido)
                << msg.toStdString();
        };
        try {
            compactarAoLongo({pasta + "Lancamento.xml"}, pasta + c.arquivo);
            ADD_FAILURE() << c.arquivo << ": sem erro";
        } catch (const cidades::ErroCompactacao& e) {
            verificar(QString::fromUtf8(e.what()));
        }
        // ZIP says the same, as a false with its cause.
        QString causa;
        EXPECT_FALSE(cidades::ZIP({pasta + "Lancamento.xml"}, pasta + c.arquivo, false, &causa)) << c.arquivo;
        verificar(causa);
    }
    disco.esvaziar();
    EXPECT_EQ(QFileInfo(anterior).size(), 22);
    QStringList restantes = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    restantes.sort();
    EXPECT_EQ(restantes, (QStringList{"Lancamento.xml", "ORVIK_MENSAIS_1_03.zip"}));
}

// The deflated entries go to disk as they are made, beside the archive, named as its
// temporaries are: a packing killed half way (kill -9 in another process) leaves them to
// the next packing of the folder, which removes them with the archive's own temporary.
TEST(Zip, DeflatadosVaoAoDiscoESaemComOsTemporariosDeUmaExecucaoMorta) {
    QTemporaryDir dir;
    const QString arquivo = dir.path() + "/ORVIK_CONTRATAÇÃO_1_03.zip";
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("ORVIK_TESTE_COMPACTACAO_MORTA", arquivo);
    ambiente.insert(QString::fromLatin1(variavelEntradaFilho()), "CompactacaoQueSeraMorta");
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(), {});
    ASSERT_TRUE(filho.waitForStarted());
    QByteArray saida;
    while (!saida.contains("compactando") && filho.waitForReadyRead(120000)) saida += filho.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("compactando")) << saida.toStdString();
    // 32 MB handed over, at most 8 behind the deflating: more than 10 MB deflated on disk.
    EXPECT_GT(bytesDosTemporarios(arquivo), 10 << 20);
    filho.kill();  // SIGKILL
    ASSERT_TRUE(filho.waitForFinished());

    compactarAoLongo({}, arquivo);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ORVIK_CONTRATAÇÃO_1_03.zip")});
}

// The other process of the test above: hands over 32 MB of text that packs badly, says so
// and waits to be killed.
ORVIK_ENTRADA_FILHO(CompactacaoQueSeraMorta) {
    const QString arquivo = qEnvironmentVariable("ORVIK_TESTE_COMPACTACAO_MORTA");
    cidades::Compactador c(pastaDe(arquivo), arquivo);
    c.iniciarEntrada("EditalLicitacao.xml");
    const QByteArray dados = xmlQueCompactaMal(32 << 20, 11);
    for (qsizetype i = 0; i < dados.size(); i += 256 * 1024) c.acrescentar(dados.mid(i, 256 * 1024));
    std::printf("compactando\n");
    std::fflush(stdout);
    ::pause();
    return 0;
}

// ---- ZIP: a list of files packed by the run's packing ----------------------------------------

namespace {

// A program folder whose "VORK.INI" is `ini`, and an environment of the test's own.
class InstalacaoComSenha {
public:
    explicit InstalacaoComSenha(const QByteArray& ini) {
        data::Instalacao in;
        in.pastaPrograma = dir_.path() + "/";
        in.nomeExecutavel = "orvik";
        in.separadorLocal = '/';
        in.ambiente = [this](const QString& nome) { return env.value(nome); };
        data::setInstalacao(in);
        gravar(dir_.path() + "/VORK.INI", ini);
    }
    ~InstalacaoComSenha() { data::setInstalacao(data::instalacaoPadrao()); }
    InstalacaoComSenha(const InstalacaoComSenha&) = delete;
    InstalacaoComSenha& operator=(const InstalacaoComSenha&) = delete;
    QMap<QString, QString> env;

private:
    QTemporaryDir dir_;
};

// The entries of a protected archive read with `senha` (none: without one): the contents, or
// libzip's error code of the first entry that does not open.
struct Leitura {
    std::vector<std::string> conteudos;
    std::vector<zip_uint16_t> criptografia;
    std::vector<zip_int32_t> metodos;
    int erro = 0;
};
Leitura lerComSenha(const QString& arquivo, const char* senha) {
    Leitura r;
    int erro = 0;
    zip_t* za = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (!za) {
        r.erro = erro;
        return r;
    }
    if (senha) zip_set_default_password(za, senha);
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, i, 0, &st);
        r.criptografia.push_back(st.encryption_method);
        r.metodos.push_back(st.comp_method);
        zip_file_t* f = zip_fopen_index(za, i, 0);
        if (!f) {
            r.erro = zip_error_code_zip(zip_get_error(za));
            break;
        }
        std::string c(st.size, '\0');
        const zip_int64_t lidos = zip_fread(f, c.data(), st.size);
        if (lidos != static_cast<zip_int64_t>(st.size)) r.erro = zip_error_code_zip(zip_file_get_error(f));
        if (zip_fclose(f) != 0 && r.erro == 0) r.erro = -1;  // a check that does not match
        if (r.erro != 0) break;
        r.conteudos.push_back(c);
    }
    zip_discard(za);
    return r;
}

struct ZipDaLista : Compactacao {
    // No password anywhere unless a test gives one.
    InstalacaoComSenha instalacao{"[VORK]\r\nAno=2022\r\n"};
};

}  // namespace

TEST_F(ZipDaLista, DuasEntradasNoNivelDeCimaNaOrdemDaLista) {
    QDir().mkpath(p("Remessa"));
    QDir().mkpath(p("envio"));
    gravar(p("Remessa/Licitacao.xml"), xmlVariado(40, 1));
    gravar(p("Remessa/LicitacaoItemLote.xml"), "<x>\r\n");
    const QString zip = p("envio/ORVIK_CONTRATAÇÃO_1_03.zip");
    QString causa = "nada";
    ASSERT_TRUE(cidades::ZIP({p("Remessa/Licitacao.xml"), p("Remessa/LicitacaoItemLote.xml")}, zip, false, &causa)) << causa.toStdString();
    EXPECT_EQ(causa, "nada");
    const auto e = entradas(zip);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].nome, "Licitacao.xml");
    EXPECT_EQ(e[0].conteudo, xmlVariado(40, 1).toStdString());
    EXPECT_EQ(e[0].metodo, ZIP_CM_DEFLATE);
    EXPECT_EQ(e[1].nome, "LicitacaoItemLote.xml");
    EXPECT_EQ(e[1].conteudo, "<x>\r\n");
    EXPECT_EQ(QDir(p("envio")).entryList(QDir::Files | QDir::Hidden), QStringList{"ORVIK_CONTRATAÇÃO_1_03.zip"});

    // An empty list: a valid archive without entries.
    ASSERT_TRUE(cidades::ZIP({}, p("envio/ORVIK_ORÇAMENTO_1_.zip")));
    EXPECT_EQ(QFileInfo(p("envio/ORVIK_ORÇAMENTO_1_.zip")).size(), 22);
    EXPECT_TRUE(entradas(p("envio/ORVIK_ORÇAMENTO_1_.zip")).empty());
}

// The same files give the same archive, byte for byte, through ZIP and through the packing
// along with a run (and so as libzip makes it of the files).
TEST_F(ZipDaLista, IgualAoDaExecucao) {
    QDir().mkpath(p("Remessa"));
    gravar(p("Remessa/Licitacao.xml"), xmlVariado(120000, 4));  // many blocks
    gravar(p("Remessa/Vazio.xml"), "");
    gravar(p("Remessa/Ação.xml"), xmlVariado(30, 5));
    QFile::setPermissions(p("Remessa/Vazio.xml"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList lista{p("Remessa/Ação.xml"), p("Remessa/Licitacao.xml"), p("Remessa/Vazio.xml")};
    compactarAoLongo(lista, p("Remessa/execucao.zip"));
    ASSERT_TRUE(cidades::ZIP(lista, p("Remessa/lista.zip")));
    zipDeReferencia(lista, p("referencia.zip"));
    EXPECT_TRUE(ler(p("Remessa/lista.zip")) == ler(p("Remessa/execucao.zip")));
    EXPECT_TRUE(ler(p("Remessa/lista.zip")) == ler(p("referencia.zip")));
    EXPECT_EQ(entradas(p("Remessa/lista.zip")).size(), 3u);
}

// A second packing replaces the first; one that fails leaves it as it was, says why, and
// leaves nothing of its own.
TEST_F(ZipDaLista, SubstituiOAnteriorEFalhaOMantem) {
    gravar(p("A.xml"), "primeira");
    const QString zip = p("ORVIK_MENSAIS_1_03.zip");
    ASSERT_TRUE(cidades::ZIP({p("A.xml")}, zip));
    gravar(p("A.xml"), "segunda");
    ASSERT_TRUE(cidades::ZIP({p("A.xml")}, zip));
    ASSERT_EQ(entradas(zip).size(), 1u);
    EXPECT_EQ(entradas(zip)[0].conteudo, "segunda");
    const QByteArray anterior = ler(zip);

    namespace fs = std::filesystem;
    QDir().mkpath(p("pasta.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(p("fila.xml")).constData(), 0600), 0);  // nobody writes it
    fs::create_symlink(p("sumido.xml").toStdString(), p("link.xml").toStdString());
    struct Caso {
        const char* nome;
        const char* causa;
    };
    std::vector<Caso> casos{{"sumiu.xml", "não existe"},
                            {"link.xml", "não existe"},
                            {"pasta.xml", "é uma pasta"},
                            {"fila.xml", "não é um arquivo comum"}};
    gravar(p("fechado.xml"), "<a/>");
    QFile::setPermissions(p("fechado.xml"), {});
    if (::geteuid() != 0) casos.push_back({"fechado.xml", "não tem permissão para lê-lo"});  // the superuser reads it
    for (const Caso& c : casos) {
        QString causa;
        EXPECT_FALSE(cidades::ZIP({p("A.xml"), p(c.nome)}, zip, false, &causa)) << c.nome;
        EXPECT_TRUE(causa.contains("ORVIK_MENSAIS_1_03.zip") && causa.contains(c.nome) && causa.contains(c.causa) &&
                    causa.contains("O arquivo compactado anterior, de mesmo nome, foi mantido."))
            << causa.toStdString();
        EXPECT_TRUE(ler(zip) == anterior) << c.nome;
    }
    std::set<std::string> nomes;
    for (const auto& e : fs::directory_iterator(dir.path().toStdString())) nomes.insert(e.path().filename().string());
    EXPECT_EQ(nomes, (std::set<std::string>{"A.xml", "ORVIK_MENSAIS_1_03.zip", "fechado.xml", "fila.xml", "link.xml",
                                            "pasta.xml"}));

    // A folder that cannot be opened, a path without a file name: false with the cause.
    QString causa;
    EXPECT_FALSE(cidades::ZIP({p("A.xml")}, p("nao-existe/x.zip"), false, &causa));
    EXPECT_TRUE(causa.contains("x.zip")) << causa.toStdString();
    causa.clear();
    EXPECT_FALSE(cidades::ZIP({p("A.xml")}, dir.path() + "/", false, &causa));
    EXPECT_FALSE(causa.isEmpty());
    EXPECT_FALSE(cidades::ZIP({p("A.xml")}, p("pasta.xml")));  // a folder at the archive's name
    EXPECT_TRUE(QFileInfo(p("pasta.xml")).isDir());
}

// With a password the entries are encrypted with the installation's: they open with it only.
TEST_F(ZipDaLista, SenhaDaInstalacao) {
    gravar(p("Licitacao.xml"), xmlVariado(20000, 6));  // a few blocks
    gravar(p("LicitacaoItemLote.xml"), "<x>\r\n");
    const QStringList lista{p("Licitacao.xml"), p("LicitacaoItemLote.xml")};
    const QString zip = p("ORVIK_CONTRATAÇÃO_1_03.zip");
    const std::vector<std::string> conteudos{xmlVariado(20000, 6).toStdString(), "<x>\r\n"};

    InstalacaoComSenha comSenha("[VORK]\r\nAno=2022\r\nSenha_ZIP=Çofre 2022!\r\n");
    QString causa;
    ASSERT_TRUE(cidades::ZIP(lista, zip, true, &causa)) << causa.toStdString();
    Leitura l = lerComSenha(zip, "Çofre 2022!");
    EXPECT_EQ(l.erro, 0);
    EXPECT_EQ(l.conteudos, conteudos);
    EXPECT_EQ(l.criptografia, (std::vector<zip_uint16_t>{ZIP_EM_AES_256, ZIP_EM_AES_256}));
    EXPECT_EQ(lerComSenha(zip, nullptr).erro, ZIP_ER_NOPASSWD);
    EXPECT_EQ(lerComSenha(zip, "Çofre 2021!").erro, ZIP_ER_WRONGPASSWD);
    EXPECT_EQ(l.metodos, (std::vector<zip_int32_t>{ZIP_CM_DEFLATE, ZIP_CM_DEFLATE}));  // deflated, then encrypted
    EXPECT_FALSE(ler(zip).contains("Çofre"));

    // The environment's comes first.
    comSenha.env["ORVIK_ZIP_PASSWORD"] = "outra";
    ASSERT_TRUE(cidades::ZIP(lista, zip, true));
    EXPECT_EQ(lerComSenha(zip, "outra").conteudos, conteudos);
    EXPECT_EQ(lerComSenha(zip, "Çofre 2022!").erro, ZIP_ER_WRONGPASSWD);

    // Without a password the same files pack as before.
    ASSERT_TRUE(cidades::ZIP(lista, zip, false));
    EXPECT_EQ(lerComSenha(zip, nullptr).conteudos, conteudos);

    // A failure never shows the password.
    causa.clear();
    EXPECT_FALSE(cidades::ZIP({p("sumiu.xml")}, zip, true, &causa));
    EXPECT_FALSE(causa.isEmpty());
    EXPECT_FALSE(causa.contains("outra"));
}

// Protection asked for with no password configured: nothing is written, and the cause says
// where to give it.
TEST_F(ZipDaLista, SenhaPedidaSemSenhaConfigurada) {
    gravar(p("A.xml"), "<a/>");
    const QString zip = p("ORVIK_MENSAIS_1_03.zip");
    QString causa;
    EXPECT_FALSE(cidades::ZIP({p("A.xml")}, zip, true, &causa));
    EXPECT_TRUE(causa.contains("ORVIK_MENSAIS_1_03.zip") && causa.contains("Senha_ZIP") &&
                causa.contains("ORVIK_ZIP_PASSWORD") && causa.contains("VORK.INI"))
        << causa.toStdString();
    EXPECT_EQ(arquivosDaPasta(), QStringList{"A.xml"});

    // An empty key is no password either; an earlier archive stays.
    InstalacaoComSenha vazia("[VORK]\r\nSenha_ZIP=\r\n");
    gravar(zip, "anterior");
    EXPECT_FALSE(cidades::ZIP({p("A.xml")}, zip, true, &causa));
    EXPECT_EQ(ler(zip), "anterior");
    EXPECT_EQ(arquivosDaPasta(), (QStringList{"A.xml", "ORVIK_MENSAIS_1_03.zip"}));
}
