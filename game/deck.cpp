#include "game/deck.h"

#include "game/table_model.h"

#include "engine/platform/random.h"

Mirror<Card> card;
Mirror<int> cardPile;

namespace {
Mirror<int> shuffleOrder;
}

void makeDeck() {
    card.clear();
    int index = 1;
    // Suit order and value order fix the index: spades take 1 to 13, so the ace of spades (value
    // 11) is 10, and the two of hearts is 14.
    for (Suit suit : {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club}) {
        for (int value = 2; value <= 14; ++value, ++index) {
            PlayCard facts = playCard(index);
            card[index] = {
                .suit = suit, .value = value, .gameValue = facts.gameValue, .color = facts.color};
        }
    }
}

void shuffleFisherYates(int n) {
    for (int i = n; i >= 2; --i) {
        // The range includes i, so an entry may stay where it is; without that the permutations
        // would not be equally likely.
        int j = engine::randomInt(1, i);
        std::swap(shuffleOrder[i], shuffleOrder[j]);
    }
}

void shuffle(int count) {
    for (int i = 1; i <= count; ++i)
        shuffleOrder[i] = i;
    shuffleFisherYates(count);
    for (int i = 1; i <= count; ++i)
        cardPile[i] = shuffleOrder[i];
}

// Gives the full order only before the deal, since dealt entries read -1.
protocol::Deck pileAsDeck() {
    protocol::Deck deck{};
    for (int i = 1; i <= protocol::DECK_SIZE; ++i)
        deck[i - 1] = cardPile[i];
    return deck;
}

void setPileFromDeck(const protocol::Deck& deck) {
    for (int i = 1; i <= protocol::DECK_SIZE; ++i)
        cardPile[i] = deck[i - 1];
}
