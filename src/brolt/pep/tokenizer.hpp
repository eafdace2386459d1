#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "brolt/util/errors.hpp"

namespace brolt::pep {

// Reads the tokens of the PEP 508 grammar from a cursor, the way Python's
// packaging recognises them. Every `take_*` moves past what it returns and
// leaves the position alone when it returns nothing.
class Tokenizer {
  public:
    // Syntax errors are thrown as brolt::Error of `error_kind`.
    Tokenizer(std::string_view source, ErrorKind error_kind)
        : source_(source), error_kind_(error_kind) {}

    std::size_t position() const { return pos_; }
    bool at_end() const { return pos_ == source_.size(); }
    bool peek(char c) const { return pos_ < source_.size() && source_[pos_] == c; }
    bool peek(std::string_view s) const { return source_.substr(pos_).starts_with(s); }

    bool take(char c) {
        if (!peek(c)) return false;
        ++pos_;
        return true;
    }
    // Spaces and tabs; true if there were any.
    bool skip_whitespace() {
        const std::size_t start = pos_;
        while (peek(' ') || peek('\t')) ++pos_;
        return pos_ != start;
    }

    // A name: ASCII letters, digits, ".", "_" and "-", starting with a letter
    // or digit and ending at a word boundary.
    std::optional<std::string_view> take_identifier();
    bool peek_identifier() const;
    // One of the marker variables (including the dotted spellings).
    std::optional<std::string_view> take_variable();
    // '...' or "..." with the quotes.
    std::optional<std::string_view> take_quoted_string();
    std::optional<std::string_view> take_comparison_operator();
    // "and" or "or" as whole words.
    std::optional<std::string_view> take_boolean_operator();
    bool take_keyword(std::string_view word);
    std::optional<std::string_view> take_url();
    std::optional<std::string_view> take_specifier();

    // The run of printable ASCII (and tabs) from here that ends at ";", ")"
    // or the end of the source, without moving; nothing if empty or if
    // another character ends it.
    std::optional<std::string_view> peek_specifier_list() const;
    void skip(std::size_t length) { pos_ += length; }

    // Whether a local version label ("+abc.1") follows.
    bool peek_local_label() const;

    [[noreturn]] void fail(const std::string& message) const { fail(message, pos_, pos_); }
    [[noreturn]] void fail(const std::string& message, std::size_t span_start) const {
        fail(message, span_start, pos_);
    }
    // The message, then the source, then a line that marks the span.
    [[noreturn]] void fail(const std::string& message, std::size_t span_start,
                           std::size_t span_end) const;

  private:
    std::size_t identifier_length() const;

    std::string_view source_;
    ErrorKind error_kind_;
    std::size_t pos_ = 0;
};

}  // namespace brolt::pep
