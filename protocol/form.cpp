/*
 * Writes and reads form bodies. Encoding escapes names and values first and joins them afterwards,
 * so an "&" or "=" within a value can't be taken for a separator. Decoding goes the other way
 * round: it splits the raw text first and unescapes each part afterwards.
 */
#include "protocol/form.h"

#include <optional>

namespace protocol {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must lie within the text: "%4" is refused here, "%41" passes.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = hexValue(text[i + 1]);
            int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%2F" gives 2 * 16 + 15 = 47, the character "/".
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

const std::string* Form::find(std::string_view name) const {
    // The returned pointer refers into this form and is valid no longer than the form itself.
    for (const auto& [fieldName, value] : fields_)
        if (fieldName == name) return &value;
    return nullptr;
}

std::string encodeFormValue(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Reading bytes as unsigned keeps the table index below within 0..15 for bytes above 127, such
    // as 0xC3, which becomes "%C3".
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

std::string encodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // After the first field the body holds at least "=", so this test finds every later field
        // even if the first name and value were empty.
        if (!body.empty()) body += '&';
        body += encodeFormValue(name);
        body += '=';
        body += encodeFormValue(value);
    }
    return body;
}

std::variant<Form, FormError> decodeForm(std::string_view body) {
    FormFields fields;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop; "<=" also lets a trailing "&"
    // through as an empty, skipped piece.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view piece = body.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        // Only the first "=" separates, so "a=b=c" is the field "a" with the value "b=c".
        size_t equals = piece.find('=');
        std::string_view rawName = piece.substr(0, equals);
        std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view{} : piece.substr(equals + 1);
        auto name = decodeComponent(rawName);
        auto value = decodeComponent(rawValue);
        if (!name || !value) return FormError{"malformed percent-escape"};
        if (name->empty()) return FormError{"field without a name"};
        // Names are compared after decoding, so "a=1&%61=2" counts as a repeat of "a".
        for (const auto& field : fields)
            if (field.first == *name) return FormError{"field \"" + *name + "\" occurs twice"};
        fields.emplace_back(std::move(*name), std::move(*value));
    }
    return Form{std::move(fields)};
}

} // namespace protocol
