#pragma once
// Whether an access token belongs to a Facebook user: the Graph API's "me" for the token must name
// that user. Nothing a client says about its Facebook identity is taken without this check.

#include <string>

namespace server {

class FacebookIdentity {
  public:
    // `graphUrl` is the Graph API's base address, without the trailing slash.
    explicit FacebookIdentity(std::string graphUrl) : graphUrl_(std::move(graphUrl)) {}

    // False also when the Graph API cannot be reached in time or answers anything unexpected.
    bool tokenBelongsTo(const std::string& token, const std::string& facebookId) const;

  private:
    std::string graphUrl_;
};

} // namespace server
