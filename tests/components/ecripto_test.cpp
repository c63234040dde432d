/*
 * Pins down the text forms produced by TEvCriptografa: a character form, its hexadecimal version,
 * and a salted form whose output varies from call to call. The first two are also held as views
 * beside the plain text, and setting one view recalculates the others under the current key. A key
 * must be set to something usable before text is converted, and changing it empties the views.
 * Literal results guard the exact format, while round trips cover longer and accented texts.
 */
#include "components/ecripto.h"

#include "db/error.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(Cripto, KnownCharacterAndHexForms) {
    TEvCriptografa c;
    c.setKey("AB");
    // "xy" reversed is "yx"; 'y' ^ ('B' + 1), 'x' ^ ('A' + 2).
    EXPECT_EQ(c.TextToCriptoBin("xy"), ":;");
    // The bytes of the character form written as hex pairs: 0x79 ^ 0x43 = 0x3A and 0x78 ^ 0x43 =
    // 0x3B. Reading accepts small letters too.
    EXPECT_EQ(c.TextToCriptoHex("xy"), "3A3B");
    EXPECT_EQ(c.CriptoHexToText("3a3b"), "xy");
    EXPECT_EQ(c.TextToCriptoBin(""), "");
    EXPECT_EQ(TEvCriptografa::Invert("abc"), "cba");
    // Values below 16 are padded to two digits, which keeps every byte at a fixed width.
    EXPECT_EQ(TEvCriptografa::DecToHex(10), "0A");
    EXPECT_EQ(TEvCriptografa::HexToDec("ff"), 255);
}

TEST(Cripto, RoundTrips) {
    // The 300-character text is longer than each key, so the key has to be reused; the text with a
    // leading null character shows that length, not a terminator, marks the end.
    const QString texts[] = {"a", "Senha do banco 123", "Ação é ótima", QString(1, QChar(0)) + "x", QString(300, 'z')};
    const QString keys[] = {"K", "#$%&", "VORKCHAV", "ção"};
    for (const QString& key : keys) {
        TEvCriptografa c;
        c.setKey(key);
        for (const QString& t : texts) {
            EXPECT_EQ(c.CriptoBinToText(c.TextToCriptoBin(t)), t) << key.toStdString();
            // The hex form keeps the low byte of each character only.
            QString latin1Only;
            for (QChar ch : t)
                if (ch.unicode() < 256)
                    latin1Only += ch;
            EXPECT_EQ(c.CriptoHexToText(c.TextToCriptoHex(latin1Only)), latin1Only) << key.toStdString();
            // A blank text has no salted form, so "x" takes its place. The length is two digits
            // for the salt plus two per character: "a" gives 4, the 300-character text 602.
            const QString salted = c.TextToCripto128(t.trimmed().isEmpty() ? "x" : t);
            EXPECT_EQ(salted.size(), 2 + 2 * (t.trimmed().isEmpty() ? 1 : t.size()));
        }
    }
}

TEST(Cripto, PropertiesStayInStep) {
    TEvCriptografa c;
    EXPECT_EQ(c.Key(), ORVIK_CRIPTO_DEFAULT_KEY);
    c.setKey("AB");
    c.setText("xy");
    EXPECT_EQ(c.CriptoBin(), ":;");
    EXPECT_EQ(c.CriptoHex(), "3A3B");

    // Setting the hex view must refill the plain text and the character form.
    c.setCriptoHex("3B3A");
    EXPECT_EQ(c.Text(), c.CriptoHexToText("3B3A"));
    EXPECT_EQ(c.CriptoBin(), c.TextToCriptoBin(c.Text()));

    c.setCriptoBin(":;");
    EXPECT_EQ(c.Text(), "xy");
    EXPECT_EQ(c.CriptoHex(), "3A3B");

    c.setKey("AB");  // the same key changes nothing
    EXPECT_EQ(c.Text(), "xy");
    // A different key clears all three views instead of converting them again.
    c.setKey("CD");
    EXPECT_EQ(c.Text(), "");
    EXPECT_EQ(c.CriptoBin(), "");
    EXPECT_EQ(c.CriptoHex(), "");

    EXPECT_TRUE(c.setProperty("Text", "abc"));
    EXPECT_EQ(c.property("CriptoHex").toString(), c.TextToCriptoHex("abc"));
}

TEST(Cripto, EmptyKeyIsRefusedWithoutChangingTheViews) {
    TEvCriptografa c;
    c.setKey("AB");
    c.setText("xy");
    c.setKey("");
    c.setText("");  // an empty text needs no key
    // The exception must come before anything is stored, so the views stay as empty as the key
    // change left them.
    EXPECT_THROW(c.setText("abc"), std::invalid_argument);
    EXPECT_EQ(c.Text(), "");
    EXPECT_EQ(c.CriptoBin(), "");
    EXPECT_THROW(c.TextToCriptoHex("a"), std::invalid_argument);
}

TEST(Cripto, SaltedForm) {
    TEvCriptografa c;
    c.setKey("AB");
    // Salt 0x10; 'x': ((0x10 + 120) mod 255) ^ 'A' = 0xC9.
    EXPECT_EQ(c.Cripto128ToText("10C9"), "x");
    EXPECT_EQ(c.Cripto128ToText("10c9"), "x");

    const QString text = "Prefeitura Municipal de Vitória";
    QStringList forms;
    for (int i = 0; i < 8; ++i) {
        const QString s = c.TextToCripto128(text);
        EXPECT_EQ(s.size(), 2 + 2 * text.size());
        EXPECT_EQ(s, s.toUpper());
        EXPECT_EQ(c.Cripto128ToText(s), text);
        forms << s;
    }
    forms.removeDuplicates();
    EXPECT_GT(forms.size(), 1);  // the salt changes between calls

    EXPECT_EQ(c.TextToCripto128("   "), "");
    EXPECT_EQ(c.Cripto128ToText("  "), "");
    TEvCriptografa blankKey;
    blankKey.setKey("  ");
    // The salted form answers a blank key with an empty string, unlike the plain forms, which
    // throw on an empty key.
    EXPECT_EQ(blankKey.TextToCripto128("abc"), "");
    EXPECT_EQ(blankKey.Cripto128ToText("10C9"), "");

    // Codes 0 and 255 fall on the same residue mod 255: each comes back as 0 or 255,
    // depending on the salted byte before it; the letters around them are intact.
    const QString edge = QString("a") + QChar(0) + QChar(255) + "b";
    // Repeated because the salt, and with it the outcome for codes 0 and 255, changes between
    // calls.
    for (int round = 0; round < 50; ++round) {
        const QString back = c.Cripto128ToText(c.TextToCripto128(edge));
        ASSERT_EQ(back.size(), 4);
        EXPECT_EQ(back.at(0), QChar('a'));
        for (int k : {1, 2}) EXPECT_TRUE(back.at(k).unicode() == 0 || back.at(k).unicode() == 255) << round;
        EXPECT_EQ(back.at(3), QChar('b'));
    }

    // A salt with no character after it is refused, as are digits that are not hexadecimal.
    EXPECT_THROW(c.Cripto128ToText("10"), db::ConversionError);
    EXPECT_THROW(c.Cripto128ToText("10ZZ"), db::ConversionError);
}
