#include "protocol/deal_number.h"

#include "play_fixture.h"

namespace {

// The layouts the reference board generator prints for these numbers: column 1 on the first line,
// each line from row 1 up.
struct ClassicCase {
    int number;
    const char* board;
};

const ClassicCase CLASSIC_CASES[] = {
    {1, "JD KD 2S 4C 3S 6D 6S\n"
        "2D KC KS 5C TD 8S 9C\n"
        "9H 9S 9D TS 4S 8D 2H\n"
        "JC 5S QD QH TH QS 6H\n"
        "5D AD JS 4H 8H 6C\n"
        "7H QC AS AC 2C 3D\n"
        "7C KH AH 4D JH 8C\n"
        "5H 3H 3C 7S 7D TC\n"},
    {617, "7D TD TH KD 4C 4S JD\n"
          "AD 7S QC 5H QS TS KS\n"
          "5C QD 3H 9S 9C 2H KC\n"
          "3S AC 9D 3C 9H 5D 4H\n"
          "5S 6D 6S 8S 7C JC\n"
          "8C 8H 8D 7H 6H 6C\n"
          "2D AS 3D 4D 2C JH\n"
          "AH KH TC JS 2S QH\n"},
    {11982, "AH 3D KD JC 6C JD KC\n"
            "AS 3H 6H 5D 2C 7D 8D\n"
            "4H QS 5S 5C TH 8H 2S\n"
            "AC QC 4D 8C QH 9C 3S\n"
            "2D 8S 9H 9D 6D 2H\n"
            "6S 7H JH TD TC QD\n"
            "TS AD 9S KH 4S 4C\n"
            "JS KS 3C 7C 7S 5H\n"},
    {32000, "QD 3S 8C JH 3D 6H TC\n"
            "8D JD 9H 7D 7S 8H 2S\n"
            "QS 7C 5S 6S 2H TS 3H\n"
            "4H 9D 4C 9C AD 6C AH\n"
            "2C KD 5H 3C AS 4D\n"
            "JC 5C AC 9S JS QC\n"
            "2D 5D KS TD KH KC\n"
            "TH 6D 7H QH 8S 4S\n"},
    {1000000, "2D 9C KD JD 3H TC TS\n"
              "6H 3D 5H 7S 4S AS AH\n"
              "6S 7D 5D QD 3S 6D 9S\n"
              "TH 7C QH 8D KC 8H 4H\n"
              "JC QC JH 2H KH 2C\n"
              "3C AC 6C AD 9D QS\n"
              "4D 2S 9H 5C 7H 5S\n"
              "TD 4C KS 8C 8S JS\n"},
};

// The board as the dealt table holds it.
std::string tableBoard(const TableModel& model) {
    std::string text;
    for (int c = 1; c <= 8; ++c) {
        for (size_t row = 0; row < model.columns[c].size(); ++row) {
            const Card& k = card[model.columns[c][row]];
            text += std::string(row ? " " : "") + "23456789TAJQK"[k.value - 2] +
                    "SHDC"[suitNumber(k.suit) - 1];
        }
        text += '\n';
    }
    return text;
}

class DealNumberTest : public PlayTest {};

TEST_F(DealNumberTest, TheTableShowsTheClassicLayoutOfEachNumber) {
    for (const auto& c : CLASSIC_CASES) {
        SCOPED_TRACE(c.number);
        auto deck = protocol::classicDeal(c.number);
        EXPECT_EQ(protocol::boardText(deck), c.board);
        deal(deck);
        EXPECT_EQ(tableBoard(table().model), c.board);
        session->end();
        session.reset();
        view->removeSelf();
    }
}

TEST(DealNumber, OnlyWholeNumbersInTheRangeAreRead) {
    EXPECT_EQ(protocol::parseDealNumber("1"), 1);
    EXPECT_EQ(protocol::parseDealNumber("1000000"), 1000000);
    EXPECT_EQ(protocol::parseDealNumber("011982"), 11982);
    for (const char* wrong : {"", "0", "1000001", "-5", "+5", "12a", " 12", "1.5", "99999999999"})
        EXPECT_EQ(protocol::parseDealNumber(wrong), std::nullopt) << wrong;
}

} // namespace
