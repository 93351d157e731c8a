#include "game/deck.h"

#include "engine/platform/random.h"

Mirror<Card> card;
Mirror<int> cardPile;
int topPileCardIndex = 1;
int cardsDealt = 0;

namespace {
Mirror<int> shuffleOrder;
}

void makeDeck() {
    card.clear();
    int index = 1;
    for (Suit suit : {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club}) {
        for (int value = 2; value <= 14; ++value, ++index) {
            Card& c = card[index];
            c.suit = suit;
            c.value = value;
            c.gameValue = value == 11 ? 1 : value > 11 ? value - 1 : value;
            c.color = (suit == Suit::Spade || suit == Suit::Club) ? 1 : 2;
        }
    }
}

void shuffleFisherYates(int n) {
    for (int i = n; i >= 2; --i) {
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
