// The rules client and server share: form encoding, refusal codes, the rating rule and the
// results a challenge can have.

#include "protocol/form.h"
#include "protocol/rating.h"
#include "protocol/refusal.h"

#include <gtest/gtest.h>

namespace {

using protocol::Form;
using protocol::FormError;

// A failed decode is recorded without stopping the test, and an empty Form comes back so that the
// caller still has an object to ask.
Form decoded(const std::string& body) {
    auto result = protocol::decodeForm(body);
    EXPECT_TRUE(std::holds_alternative<Form>(result)) << body;
    return std::holds_alternative<Form>(result) ? std::get<Form>(result) : Form{};
}

TEST(FormCodec, RoundTripsTextAsTyped) {
    // The values hold the format's own signs (&, =, + and %), a double space, multi-byte
    // characters and an empty text, each of which must come back unchanged.
    protocol::FormFields fields = {{"player1", "Jo & Co = \"best\" 'x'; DROP TABLE players;--"},
                                   {"name", "Zoë  Ünal 山田 🂡"},
                                   {"empty", ""},
                                   {"plus", "1+1%"}};
    std::string body = protocol::encodeForm(fields);
    EXPECT_EQ(body.find(' '), std::string::npos);
    EXPECT_EQ(decoded(body).fields(), fields);
}

TEST(FormCodec, DecodesTheUsualSpellings) {
    // A plus becomes a space and %41%62 becomes Ab. A name without "=" counts as empty, the gap in
    // && is skipped, and an absent name gives nullptr, which keeps it apart from an empty value.
    Form form = decoded("a=x+y&b=%41%62&c&&d=");
    EXPECT_EQ(*form.find("a"), "x y");
    EXPECT_EQ(*form.find("b"), "Ab");
    EXPECT_EQ(*form.find("c"), "");
    EXPECT_EQ(*form.find("d"), "");
    EXPECT_EQ(form.find("e"), nullptr);
}

TEST(FormCodec, RefusesWhatCannotBeReadOneWay) {
    // Refused are cut-off or non-hex escapes, in names as in values, a name given twice and an
    // empty name.
    for (const char* body : {"a=%", "a=%4", "a=%zz", "a=1&a=2", "=1", "a%2=1", "%g1=2"})
        EXPECT_TRUE(std::holds_alternative<FormError>(protocol::decodeForm(body))) << body;
}

TEST(RefusalCodes, AreTheSixCodesAndNothingElse) {
    EXPECT_EQ(protocol::refusalCode(protocol::Refusal::NameTaken), "e2");
    EXPECT_EQ(protocol::parseRefusal("e6"), protocol::Refusal::Unavailable);
    // The match is exact: the neighbours e0 and e7, a capital E and a trailing space all fail.
    for (const char* answer : {"e0", "e7", "E1", "e1 ", "OK", ""})
        EXPECT_FALSE(protocol::parseRefusal(answer)) << answer;
}

TEST(CalcElo, FollowsTheRatingRule) {
    struct Case {
        double result;
        int own, opponent, change;
    };
    // The changes agree with the usual Elo formula at factor 16. A win at 1500 against 1900 had an
    // expected result of 1/11, so 16 * 10/11 = 14.5 gives 15.
    for (const Case& c : {Case{1, 1500, 1500, 8}, Case{1, 1500, 1900, 15}, Case{0, 1900, 1500, -15},
                          Case{0.5, 1500, 1500, 0}, Case{0, 1500, 1500, -8},
                          Case{0.5, 1600, 1500, -2}, Case{0, 1500, 1900, -1},
                          Case{1, 1900, 1500, 1}, Case{1, 3000, 100, 0}, Case{0, 100, 3000, 0}})
        EXPECT_EQ(protocol::calcELO(c.result, c.own, c.opponent), c.change)
            << c.result << " " << c.own << " " << c.opponent;
}

TEST(ChallengeResults, OnlyReachableScoresPass) {
    struct Case {
        long long score, bonus;
        bool reachable;
    };
    // 1378 is the highest score without a bonus and 300 the largest bonus, hence the limit of
    // 1678. A score sent with a bonus must contain the full 1378: 1420 with 42 passes, 1300 with
    // 42 does not.
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, true}, Case{3, 0, true}, Case{2, 0, false},
                          Case{1378, 0, true}, Case{1420, 42, true}, Case{1420, 0, true},
                          Case{1678, 300, true}, Case{1678, 0, true}, Case{1679, 0, false},
                          Case{1379, 1, true}, Case{1300, 42, false}, Case{1378 + 301, 301, false},
                          Case{1377, 0, false}, Case{-1, 0, false}, Case{1378, -1, false}})
        EXPECT_EQ(protocol::isReachableResult(c.score, c.bonus), c.reachable)
            << c.score << " / " << c.bonus;
}

} // namespace
