#pragma once
// The URL-encoded form bodies every request to the game server carries
// (application/x-www-form-urlencoded). The decoder is strict, because its output feeds validation:
// a malformed escape or a field named twice is an error, never a guess.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace protocol {

using FormFields = std::vector<std::pair<std::string, std::string>>;

class Form {
  public:
    Form() = default;
    explicit Form(FormFields fields) : fields_(std::move(fields)) {}

    // The decoded value of a field, or nullptr when the field is absent.
    const std::string* find(std::string_view name) const;
    const FormFields& fields() const { return fields_; }

  private:
    FormFields fields_;
};

struct FormError {
    std::string reason;
};

// Percent-encodes one name or value the way form values are: letters, digits and "-._~" stay,
// a space becomes "+", every other byte becomes "%XX".
std::string encodeFormValue(std::string_view text);

// Joins the fields, in order, as name=value pairs separated by "&".
std::string encodeForm(const FormFields& fields);

// Splits on "&" (empty pieces are skipped), decodes "+" and "%XX" in names and values, and refuses
// a malformed escape or a field name that occurs twice. A piece without "=" is a field with an
// empty value.
std::variant<Form, FormError> decodeForm(std::string_view body);

} // namespace protocol
