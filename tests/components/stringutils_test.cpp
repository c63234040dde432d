/*
 * Pins down the text helpers of TStringUtils, mostly through tables of inputs and expected
 * results. The calls are static and the tests share no data, so their order does not matter. Blank
 * input is where the helpers differ: the JSON date and IsMatchRegex throw std::invalid_argument,
 * while Like, ToBoolean and the shape checks just answer false.
 */
#include "components/stringutils.h"

#include "db/error.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(StringUtils, DateJSONToDateTime) {
    EXPECT_EQ(TStringUtils::DateJSONToDateTime("2022-05-31"), QDate(2022, 5, 31));
    EXPECT_EQ(TStringUtils::DateJSONToDateTime("2022-31-05"), QDate(2022, 5, 31));  // month above 12: swapped
    // Both readings are possible here; the middle number is taken as the month whenever it is 12
    // or less.
    EXPECT_EQ(TStringUtils::DateJSONToDateTime("2022-01-02"), QDate(2022, 1, 2));
    // Text of another shape gives an invalid date without throwing. Callers therefore have to
    // check isValid() as well as catch the exceptions tested below.
    EXPECT_FALSE(TStringUtils::DateJSONToDateTime("2022/05/31").isValid());
    EXPECT_FALSE(TStringUtils::DateJSONToDateTime("2022-05-31T10:00:00").isValid());
    EXPECT_FALSE(TStringUtils::DateJSONToDateTime("2022-5-31").isValid());
    // Caught by hand, since EXPECT_THROW would check the type but not the message.
    try {
        TStringUtils::DateJSONToDateTime("  ");
        FAIL() << "blank accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Data JSON não pode ser vazia.");
    }
    // The shape is right but the day does not exist, which is a ConversionError. In the next case
    // swapping 13 and 13 still leaves no valid month.
    EXPECT_THROW(TStringUtils::DateJSONToDateTime("2022-02-30"), db::ConversionError);
    EXPECT_THROW(TStringUtils::DateJSONToDateTime("2022-13-13"), db::ConversionError);
}

TEST(StringUtils, Equality) {
    // Case is ignored unless the last argument is true, and that covers accented letters too.
    EXPECT_TRUE(TStringUtils::IsEquals("AÇÃO", "ação"));
    EXPECT_FALSE(TStringUtils::IsEquals("AÇÃO", "ação", true));
    EXPECT_TRUE(TStringUtils::IsEquals("a", "a", true));

    EXPECT_TRUE(TStringUtils::IsEqualsAnd("a", {"A", "a"}));
    EXPECT_FALSE(TStringUtils::IsEqualsAnd("a", {"A", "a"}, true));
    // An empty list is false even for the "and" form, where a plain loop over all items would end
    // in true.
    EXPECT_FALSE(TStringUtils::IsEqualsAnd("a", {}));
    EXPECT_TRUE(TStringUtils::IsEqualsOr("a", {"x", "A"}));
    EXPECT_FALSE(TStringUtils::IsEqualsOr("a", {"x", "A"}, true));
    EXPECT_FALSE(TStringUtils::IsEqualsOr("a", {}));
}

TEST(StringUtils, GetNumeros) {
    // Each character that is not a digit becomes a space, and the flags then act on those spaces:
    // " 1a2 " turns into " 1 2 ", and trimming leaves "1 2". Removing spaces joins the digits.
    const struct { QString in; bool removeSpaces, trim; QString out; } cases[] = {
        {"11.222.333/0001-81", true, true, "11222333000181"},
        {" 1a2 ", false, true, "1 2"},
        {" 1a2 ", false, false, " 1 2 "},
        {"a1", false, false, " 1"},
        {"abc", true, true, ""},
        {"١2", true, true, "2"},  // only ASCII digits are digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(TStringUtils::GetNumeros(c.in, c.removeSpaces, c.trim), c.out) << c.in.toStdString();
}

TEST(StringUtils, DateShapes) {
    // The whole text has to match, so a trailing space or a two-digit year fails all four checks.
    // Slashes and dots tell the display form from the database form, and no text passes two
    // checks.
    const struct { QString in; bool date, dateDb, ts, tsDb; } cases[] = {
        {"31/02/2022", true, false, false, false},  // shape only
        {"31.12.2022", false, true, false, false},
        {"31/12/2022 23:59:59", false, false, true, false},
        {"31.12.2022 23:59:59", false, false, false, true},
        {"31/12/22", false, false, false, false},
        {"31/12/2022 ", false, false, false, false},
        {"", false, false, false, false},
        {"31-12-2022", false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TStringUtils::IsDate(c.in), c.date) << c.in.toStdString();
        EXPECT_EQ(TStringUtils::IsDateDB(c.in), c.dateDb) << c.in.toStdString();
        EXPECT_EQ(TStringUtils::IsTimestamp(c.in), c.ts) << c.in.toStdString();
        EXPECT_EQ(TStringUtils::IsTimesTampDB(c.in), c.tsDb) << c.in.toStdString();
    }
}

TEST(StringUtils, LikeAndIsMatchRegex) {
    // The search is a regular expression that may match anywhere. "b*" matches nothing at the
    // start of "abc" but finds "b" one character later, so the search has to go on past empty
    // matches.
    const struct { QString text, search; bool like; } cases[] = {
        {"Prefeitura Municipal", "Munic", true},
        {"Prefeitura Municipal", "^Munic", false},
        {"abc", "x*", false},  // an empty match does not count
        {"abc", "b*", true},
        {"abc", "", false},
        {"  ", "a", false},
        {"abc", "  ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TStringUtils::Like(c.text, c.search), c.like) << c.text.toStdString() << " / " << c.search.toStdString();

    EXPECT_TRUE(TStringUtils::IsMatchRegex("2022", "^\\d{4}$"));
    EXPECT_FALSE(TStringUtils::IsMatchRegex("abc", "x?"));
    try {
        TStringUtils::IsMatchRegex("", "a");
        FAIL() << "blank accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Value e Regex não podem ser vazios.");
    }
    EXPECT_THROW(TStringUtils::IsMatchRegex("a", " "), std::invalid_argument);
    // A pattern that does not compile throws the same type as a blank one; only the message could
    // tell them apart.
    EXPECT_THROW(TStringUtils::IsMatchRegex("a", "(unclosed"), std::invalid_argument);
}

TEST(StringUtils, CaseConversions) {
    EXPECT_EQ(TStringUtils::UpperCase("ação"), "AÇÃO");
    EXPECT_EQ(TStringUtils::LowerCase("ÁGUA"), "água");
    // The inner quote is doubled, as in an SQL literal, and the result is wrapped in quotes. Empty
    // text still gives the two outer quotes.
    EXPECT_EQ(TStringUtils::UpperCaseQuoted("d'água"), "'D''ÁGUA'");
    EXPECT_EQ(TStringUtils::LowerCaseQuoted("X"), "'x'");
    EXPECT_EQ(TStringUtils::LowerCaseQuoted(""), "''");
}

TEST(StringUtils, RemoveAcentosAndSpecialCharacters) {
    // A character with no plain equivalent becomes "?". The emoji takes two UTF-16 units in a
    // QString, yet yields a single "?".
    const struct { QString in, plain; } accents[] = {
        {"Ação", "Acao"},
        {"ÁÉÍÓÚ àèìòù âêô ãõ ç ü", "AEIOU aeiou aeo ao c u"},
        {"nº 1ª", "no 1a"},
        {"€ 5", "? 5"},
        {"😀", "?"},
    };
    for (const auto& c : accents)
        EXPECT_EQ(TStringUtils::RemoveAcentos(c.in), c.plain) << c.in.toStdString();

    // In the first row the accents go, "&" and "/" are dropped, "$" becomes "S" and each space an
    // underscore. The two spaces around "&" both survive, hence the double underscore. Outer
    // spaces are trimmed first, so the second row has no underscores.
    const struct { QString in, out; } special[] = {
        {"Ação & Cia/ $1", "Acao__Cia_S1"},
        {"  a@b!c?d%e&f*g/h\\i  ", "abcdefghi"},
        {"Nº 5", "No_5"},
    };
    for (const auto& c : special)
        EXPECT_EQ(TStringUtils::RemoveCaracterEspeciais(c.in), c.out) << c.in.toStdString();
}

TEST(StringUtils, ToBoolean) {
    // The trimmed word has to match as a whole, in any case: "simm" is false, and so is "1".
    const struct { QString in; bool value; } cases[] = {
        {"  Sim  ", true}, {"s", true}, {"TRUE", true}, {"t", true}, {"Yes", true}, {"y", true},
        {"no", false},     {"", false}, {"   ", false}, {"1", false}, {"simm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TStringUtils::ToBoolean(c.in), c.value) << c.in.toStdString();
}
