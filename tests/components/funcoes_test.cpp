/*
 * Pins down the text, line-counting, version and message helpers through tables of inputs and
 * expected results. Most tests loop over such a table and stream the input on failure, so a broken
 * case can be told from its neighbours. The line-counting tests write real files in a temporary
 * folder, and the dialog test reads what a recorder captured.
 */
#include "components/funcoes.h"
#include "components/messagebox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Funcoes;

TEST(Funcoes, Peganumero) {
    const struct { QString in, out; } cases[] = {
        {"1.2-3", "123"},
        {"abc", ""},
        {"", ""},
        {"111.444.777-35", "11144477735"},
        {QString::fromUtf8("1٢3۴5"), "135"},  // Arabic-Indic digits are not ASCII digits
        {QString::fromUtf8("１2"), "2"},      // nor are full-width ones
    };
    for (const auto& c : cases)
        EXPECT_EQ(Peganumero(c.in), c.out) << c.in.toStdString();
}

// A count of zero or less gives an empty text in both functions, and Right returns the whole text
// when asked for more than it has.
TEST(Funcoes, ReplicAndRight) {
    EXPECT_EQ(Replic(3, '0'), "000");
    EXPECT_EQ(Replic(0, 'x'), "");
    EXPECT_EQ(Replic(-2, 'x'), "");

    const QString long300 = QString(295, 'a') + "vwxyz";
    const struct { QString in; int count; QString out; } cases[] = {
        {long300, 5, "vwxyz"},
        {"abc", 0, ""},
        {"abc", 2, "bc"},
        {"abc", 3, "abc"},
        {"abc", 10, "abc"},
        {"", 0, ""},
        {"abc", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Right(c.in, c.count), c.out) << c.in.size() << " " << c.count;
}

// Non-digits are dropped first, then the result is brought to the exact width: "12a3" at 6 becomes
// 123 and then 000123, while "1234567" at 4 loses its leading digits and leaves 4567.
TEST(Funcoes, StrZero) {
    const struct { QString in; int width; QString out; } cases[] = {
        {"12a3", 6, "000123"},
        {"1234567", 4, "4567"},
        {"abc", 3, "000"},
        {"", 0, ""},
        {"1.234", 4, "1234"},
        {"-5", 3, "005"},  // the sign is not a digit
        {QString::fromUtf8("٣7"), 2, "07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrZero(c.in, c.width), c.out) << c.in.toStdString() << " " << c.width;
}

// Only spaces count as empty; a tab or a line feed makes the text non-empty.
TEST(Funcoes, EmptyAndIsDigit) {
    EXPECT_TRUE(Empty(""));
    EXPECT_TRUE(Empty(QString(300, ' ')));
    EXPECT_FALSE(Empty(QString(299, ' ') + "a"));
    EXPECT_FALSE(Empty("\t"));
    EXPECT_FALSE(Empty(" \n "));

    // The text must appear as one run inside "0123456789", so "12" passes and "13" fails although
    // both are made of digits. The empty text is refused.
    const struct { QString in; bool digit; } cases[] = {
        {"5", true}, {"a", false}, {"12", true}, {"", false}, {"13", false}, {"0123456789", true}, {" ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDigit(c.in), c.digit) << c.in.toStdString();
}

// Pulo is a lone carriage return, with no line feed. IIF takes branches of different types, so the
// caller converts the result.
TEST(Funcoes, PuloAndIif) {
    EXPECT_EQ(Pulo(), "\r");
    EXPECT_EQ(IIF(true, 1, "b").toInt(), 1);
    EXPECT_EQ(IIF(false, 1, "b").toString(), "b");
}

// The result is the number of lines minus one, never below zero. A final line break opens no
// further line: five lines give 4 with or without it.
TEST(Funcoes, QuantasLinCountsLinesAfterTheFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct { QByteArray content; int lines; } cases[] = {
        {"", 0},
        {"one", 0},
        {"one\r\n", 0},
        {"1\r\n2\r\n3\r\n4\r\n5\r\n", 4},
        {"1\n2\n3\n4\n5", 4},
        {"1\r\n\r\n3", 2},  // an empty line is a line
        {"\r\n", 0},
        {"\n\n", 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("f%1.txt").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // Closing flushes the content to disk before QuantasLin opens the file by its path.
        f.close();
        EXPECT_EQ(QuantasLin(path), c.lines) << c.content.toStdString();
    }
}

TEST(Funcoes, QuantasLinLargeFileAcrossReadBlocks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first CR LF pair straddles the 64 KiB read block and must count once.
    f.write(QByteArray(65535, 'x') + "\r\n");
    // The file holds 5001 lines, so 5000 are counted; a pair counted twice would give 5001. At 101
    // bytes a line, none of these later breaks straddles a 64 KiB boundary, so the first pair
    // alone tests that case.
    const QByteArray line = QByteArray(99, 'x') + "\r\n";
    for (int i = 0; i < 5000; ++i)
        f.write(line);
    f.close();
    EXPECT_EQ(QuantasLin(path), 5000);
}

// A missing file raises an error, where an empty one gives 0.
TEST(Funcoes, QuantasLinMissingFileThrows) {
    QTemporaryDir dir;
    EXPECT_THROW(QuantasLin(dir.filePath("nao-existe.txt")), InOutError);
}

// The expected version comes from the build's own macros, so a version change needs no edit here.
// A blank prefix gives the bare number, without parentheses.
TEST(Funcoes, GetBuildInfo) {
    const QString v = QString("%1.%2.%3.%4")
                          .arg(ORVIK_VERSION_MAJOR)
                          .arg(ORVIK_VERSION_MINOR)
                          .arg(ORVIK_VERSION_PATCH)
                          .arg(ORVIK_VERSION_TWEAK);
    EXPECT_EQ(GetBuildInfo(""), v);
    EXPECT_EQ(GetBuildInfo("   "), v);
    EXPECT_EQ(GetBuildInfo("ORVIK"), "ORVIK (" + v + ")");
    EXPECT_EQ(GetBuildInfo(" ORVIK "), " ORVIK  (" + v + ")");  // the prefix is kept as given
    EXPECT_EQ(v.count('.'), 3);
}

TEST(Funcoes, UniMensagemShowsTheStandardDialog) {
    ui::MessageRecorder rec(ui::No);
    const struct { TMsgDlgType type; ui::Icon icon; QString caption; } cases[] = {
        {TMsgDlgType::mtWarning, ui::Icon::Warning, "Aviso"},
        {TMsgDlgType::mtError, ui::Icon::Error, "Erro"},
        {TMsgDlgType::mtInformation, ui::Icon::Information, QString::fromUtf8("Informação")},
        {TMsgDlgType::mtConfirmation, ui::Icon::Question, QString::fromUtf8("Confirmação")},
        // A box of no kind says it is a message, never the executable's name.
        {TMsgDlgType::mtCustom, ui::Icon::None, "Mensagem"},
    };
    for (const auto& c : cases) {
        // Clearing makes the count of 1 below refer to this case alone.
        rec.clear();
        uniMENSAGEM("Linha 1" + Pulo() + "Linha 2", c.type, ui::Yes | ui::No);
        // An assertion that stops the test, so that last() is not read when nothing was recorded.
        ASSERT_EQ(rec.count(), 1u);
        EXPECT_EQ(rec.last().text, "Linha 1\rLinha 2");
        EXPECT_EQ(rec.last().icon, c.icon);
        EXPECT_EQ(rec.last().caption, c.caption);
        EXPECT_EQ(rec.last().buttons, ui::Yes | ui::No);
        EXPECT_EQ(rec.last().owner, nullptr);
    }
    rec.clear();
    uniShowMessage("Arquivos gerados com Sucesso!!!", TMsgDlgType::mtInformation, ui::Ok);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Arquivos gerados com Sucesso!!!");
    EXPECT_EQ(rec.last().buttons, ui::Ok);
}
