/*
 * Checks the card records, the shuffle and the deck's text form. makeDeck fills card and shuffle
 * fills cardPile, both counted from 1; pileAsDeck gives the same order as an array counted from 0,
 * which encodeDeck turns into text and decodeDeck reads back. Each random test sets its own seed,
 * so it gives the same result on every run.
 */
#include "game/deck.h"
#include "protocol/deck_text.h"

#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

TEST(Deck, RecordsAreTheSameOnEveryBuild) {
    makeDeck();
    auto first = card;
    makeDeck();
    for (int i = 1; i <= 52; ++i) {
        EXPECT_EQ(card[i].suit, first[i].suit);
        EXPECT_EQ(card[i].gameValue, first[i].gameValue);
    }
    // value and gameValue differ: the ace at 10 has value 11 but gameValue 1, and the last card of
    // the suit has 14 and 13.
    EXPECT_EQ(card[10].suit, Suit::Spade);
    EXPECT_EQ(card[10].value, 11);
    EXPECT_EQ(card[10].gameValue, 1);
    EXPECT_EQ(card[13].value, 14);
    EXPECT_EQ(card[13].gameValue, 13);
    EXPECT_EQ(card[52].suit, Suit::Club);
    EXPECT_EQ(card[52].gameValue, 13);
    // Cards 14 to 39 are the two middle suits, which share a colour; the first and last suits have
    // the other.
    for (int i = 14; i <= 39; ++i)
        EXPECT_EQ(card[i].color, 2) << i;
    for (int i : {1, 13, 40, 52})
        EXPECT_EQ(card[i].color, 1) << i;
    EXPECT_EQ(card[1].gameValue, 2);
    EXPECT_EQ(card[12].gameValue, 12); // queen
}

TEST(Deck, ShuffleIsAPermutationAndFollowsTheSeed) {
    engine::seedRandom(1234);
    shuffle(52);
    auto deck = pileAsDeck();
    auto sorted = deck;
    // Sorted, the deck must be exactly 1 to 52, so no card is lost or doubled.
    std::sort(sorted.begin(), sorted.end());
    std::array<int, 52> expected;
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(sorted, expected);
    engine::seedRandom(1234);
    shuffle(52);
    EXPECT_EQ(pileAsDeck(), deck);
}

TEST(Deck, ShuffleDrawsEveryPositionUniformly) {
    // Where card 1 ends up over many shuffles: every position about equally often.
    engine::seedRandom(99);
    std::array<int, 52> where{};
    const int rounds = 52000;
    for (int r = 0; r < rounds; ++r) {
        shuffle(52);
        for (int i = 1; i <= 52; ++i)
            if (cardPile[i] == 1) ++where[i - 1];
    }
    // Each position expects 52000 / 52 = 1000 hits, with a standard deviation of about 31. A
    // margin of 160 is some five of those, so only a real bias falls outside it.
    for (int count : where)
        EXPECT_NEAR(count, rounds / 52, 160);
}

TEST(DeckText, RoundTrips) {
    engine::seedRandom(5);
    shuffle(52);
    auto deck = pileAsDeck();
    auto decoded = protocol::decodeDeck(protocol::encodeDeck(deck));
    ASSERT_TRUE(std::holds_alternative<protocol::Deck>(decoded));
    EXPECT_EQ(std::get<protocol::Deck>(decoded), deck);
}

TEST(DeckText, RefusesEveryMalformedText) {
    std::array<int, 52> ok;
    std::iota(ok.begin(), ok.end(), 1);
    std::string good = protocol::encodeDeck(ok);
    // The good text begins with "[1,", so dropping two characters removes the bracket and card 1.
    // With "2" the result starts "[2,2,3".
    auto replaceFirst = [&](const std::string& with) { return "[" + with + good.substr(2); };
    // The last two are about number size: 1e400 is too large for a double, and
    // 18446744073709551617 is 2^64 + 1, which would wrap to 1 in 64 bits and pass as the right
    // card.
    const std::string bad[] = {
        "",
        "not json",
        "{\"deck\": 1}",
        "[1,2,3]",
        good.substr(0, good.size() - 1),          // cut short
        good.substr(0, good.size() - 1) + ",53]", // 53 entries
        replaceFirst("2"),                        // 2 twice, 1 missing
        replaceFirst("0"),                        // outside 1..52
        replaceFirst("53"),
        replaceFirst("-1"),
        replaceFirst("1.5"),
        replaceFirst("\"1\""),
        replaceFirst("null"),
        replaceFirst("true"),
        replaceFirst("[1]"),
        replaceFirst("1e400"),
        replaceFirst("18446744073709551617"),
    };
    for (const auto& text : bad) {
        auto result = protocol::decodeDeck(text);
        // ASSERT ends the test here, because std::get on the next line would throw if the text had
        // been accepted.
        ASSERT_TRUE(std::holds_alternative<protocol::DeckError>(result)) << text;
        EXPECT_FALSE(std::get<protocol::DeckError>(result).reason.empty()) << text;
    }
    // A whole number written with a fraction part is still the same card.
    EXPECT_TRUE(std::holds_alternative<protocol::Deck>(protocol::decodeDeck(replaceFirst("1.0"))));
}

} // namespace
