// The day's deal.

#include "server/daily/daily_deal.h"
#include "server/handlers/service.h"

namespace server {

Answer readDailyDeal(Service& service, const protocol::Form&, const Caller&) {
    std::string date = utcDate(service.now());
    return jsonAnswer({{"date", date}, {"dealNumber", dailyDealNumber(date)}});
}

} // namespace server
