#include "online/daily_requests.h"

#include "app/globals.h"
#include "app/sound.h"
#include "storage/daily_deals.h"

#include "protocol/deal_number.h"
#include "protocol/refusal.h"

#include "engine/platform/console.h"

#include <cctype>
#include <memory>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

bool isDateText(const std::string& text) {
    if (text.size() != 10) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 4 || i == 7;
        if (dash != (text[i] == '-')) return false;
        if (!dash && std::isdigit(static_cast<unsigned char>(text[i])) == 0) return false;
    }
    return true;
}

// Refusals the same result would meet again however often it were sent.
bool isFinalRefusal(const std::string& body) {
    auto refusal = protocol::parseRefusal(trimmedAnswer(body));
    return refusal == protocol::Refusal::BadRequest || refusal == protocol::Refusal::Unknown ||
           refusal == protocol::Refusal::ImpossibleResult;
}

// A run sends one result after the other. A call while one runs waits for it and then runs again,
// so that a result kept meanwhile is sent too.
struct Run {
    bool sending = false;
    bool again = false;
    std::vector<std::function<void()>> waiting; // `finished` of the calls this run answers
    std::vector<std::function<void()>> next;    // those of the calls made while it runs
};

Run& run() {
    static Run state;
    return state;
}

void startRun();

void endRun() {
    Run& state = run();
    auto finished = std::exchange(state.waiting, {});
    state.sending = false;
    if (std::exchange(state.again, false)) {
        state.waiting = std::exchange(state.next, {});
        startRun();
    }
    for (auto& done : finished)
        if (done) done();
}

void sendFrom(std::shared_ptr<const std::vector<DailyResult>> results, std::size_t next) {
    while (next < results->size() && (*results)[next].playerID != me.id.value_or(""))
        ++next;
    if (next == results->size() || !isNetworkOn()) return endRun();
    const DailyResult& result = (*results)[next];
    postGameServer(PHP_URL_DAILY_RESULT,
                   {{"playerID", result.playerID},
                    {"date", result.date},
                    {"dealNumber", std::to_string(result.dealNumber)},
                    {"points", std::to_string(result.points)},
                    {"seconds", std::to_string(result.seconds)}},
                   Acting::ForPlayer, [results, next](const engine::HttpResponse& answer) {
                       const DailyResult& sent = (*results)[next];
                       bool taken = !answer.failed() && isOkAnswer(answer.body);
                       bool refused = !answer.failed() && !taken && isFinalRefusal(answer.body);
                       if (!taken && !refused) return endRun();
                       if (refused)
                           engine::consoleLine("daily result of " + sent.date +
                                               " dropped: the server refused it with " +
                                               std::string(trimmedAnswer(answer.body)));
                       settleDailyResult(sent.playerID, sent.date, taken);
                       sendFrom(results, next + 1);
                   });
}

void startRun() {
    run().sending = true;
    if (!me.username || !me.id) return endRun();
    sendFrom(std::make_shared<std::vector<DailyResult>>(pendingDailyResults()), 0);
}

} // namespace

DailyDealAnswer readDailyDealAnswer(const std::string& body) {
    DailyDealAnswer answer;
    if (protocol::parseRefusal(trimmedAnswer(body))) {
        answer.kind = Answer::Refused;
        answer.code = std::string(trimmedAnswer(body));
        return answer;
    }
    answer.kind = Answer::NotJson;
    json read = parseAnswer(body);
    if (!read.is_object()) return answer;
    auto date = read.find("date");
    auto number = read.find("dealNumber");
    if (date == read.end() || !date->is_string() || number == read.end()) return answer;
    auto dealNumber = answerInt(*number);
    if (!isDateText(date->get<std::string>()) || !dealNumber ||
        *dealNumber < protocol::DEAL_NUMBER_MIN || *dealNumber > protocol::DEAL_NUMBER_MAX)
        return answer;
    answer.kind = Answer::Accepted;
    answer.date = date->get<std::string>();
    answer.dealNumber = *dealNumber;
    return answer;
}

engine::HttpHandle fetchDailyDeal(std::function<void(const DailyDealAnswer&)> onAnswer) {
    return postGameServer(PHP_URL_DAILY_DEAL, {}, Acting::Anonymous,
                          [onAnswer = std::move(onAnswer)](const engine::HttpResponse& response) {
                              DailyDealAnswer answer = response.failed()
                                                           ? DailyDealAnswer{}
                                                           : readDailyDealAnswer(response.body);
                              if (answer.kind == Answer::Accepted)
                                  keepDailyDeal(answer.date, answer.dealNumber);
                              if (onAnswer) onAnswer(answer);
                          });
}

void sendDailyResults(std::function<void()> finished) {
    Run& state = run();
    if (state.sending) {
        state.again = true;
        state.next.push_back(std::move(finished));
        return;
    }
    state.waiting.push_back(std::move(finished));
    startRun();
}
