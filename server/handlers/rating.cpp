// The player's rating record and the promotional coins the operator put on offer.

#include "server/handlers/fields.h"
#include "server/handlers/service.h"

namespace server {

using protocol::Refusal;

Answer readRating(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    PlayerId player = fields.playerId("id");
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto record = service.store.ratingRecord(player);
    if (!record) return unavailableAnswer(record.failure());
    if (!*record) return jsonAnswer(nlohmann::json::array());
    const RatingRecord& r = **record;
    return jsonAnswer(nlohmann::json::array({nlohmann::json::array(
        {r.rating, r.wins, r.losses, r.ties, r.name, r.country, r.promoCoins})}));
}

Answer collectCoins(Service& service, const protocol::Form& form, const Caller&) {
    Fields fields(form);
    PlayerId player = fields.playerId("playerID");
    if (!fields.ok()) return refusalAnswer(Refusal::BadRequest);
    auto collection = service.store.collectPromoCoins(player);
    if (!collection) return unavailableAnswer(collection.failure());
    switch (collection->outcome) {
    case CoinCollection::Outcome::Collected:
        return okAnswer();
    case CoinCollection::Outcome::UnknownPlayer:
        return refusalAnswer(Refusal::Unknown);
    case CoinCollection::Outcome::NothingToCollect:
        break;
    }
    return refusalAnswer(Refusal::NotPermitted);
}

} // namespace server
