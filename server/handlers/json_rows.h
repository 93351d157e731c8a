#pragma once
// The long answers (the game list, leaderboard pages) are arrays of rows of numbers and texts.
// They are written here straight into one string, as nlohmann's dump would write them, without
// first building a value per field: for a list of 100 games that took most of the answer's time.

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class JsonRows {
  public:
    JsonRows() : out_("[") {}

    void beginRow();
    void number(std::int64_t value);
    // Printable ASCII is copied as it is; any other text is escaped by nlohmann, invalid UTF-8
    // replaced, as every other answer is.
    void text(std::string_view value);
    void endRow();

    // The whole array; the writer is spent.
    std::string finish();

  private:
    void separate();

    std::string out_;
    bool rowEmpty_ = true;
    bool listEmpty_ = true;
};

} // namespace server
