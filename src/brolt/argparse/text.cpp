/*
 * Turns command-line bytes into the forms Python's argparse prints. python_text keeps valid UTF-8
 * and writes each rejected byte as a surrogate escape. wrap collapses whitespace, decodes to code
 * points (rejected bytes become 0xDC00 plus the byte, so widths count code points), cuts the text
 * into word and space chunks with ChunkSplitter, and packs the chunks greedily into lines. It cuts
 * over-long chunks with cut_long_chunk and re-encodes each line, turning the surrogates back into
 * their original bytes; fill joins wrap's lines.
 */
#include "brolt/argparse/text.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "brolt/util/text.hpp"
#include "brolt/util/utf8.hpp"

namespace brolt::argparse::detail {

// ---------------------------------------------------------------------------
// Text as Python sees it: command-line bytes decode as UTF-8, and each byte
// that is not part of a valid sequence becomes a lone surrogate U+DC80..DCFF.

namespace {

using utf8::decode_at;

std::string surrogate_escape(unsigned char byte) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\udc%02x", byte);
    return buffer;
}

// Walks the bytes with decode_at: an accepted sequence adds its code point and advances by its
// length, and a rejected byte adds 0xDC00 plus that byte and advances by one, so no input byte is
// lost.
std::u32string decode(std::string_view text) {
    std::u32string decoded;
    for (std::size_t i = 0; i < text.size();) {
        if (auto code = decode_at(text, i)) {
            decoded += code->value;
            i += code->length;
        } else {
            decoded += static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(text[i++]));
        }
    }
    return decoded;
}

// Reverses decode: code points U+DC80..DCFF go back to the single byte they came from (U+DCE9 to
// 0xE9), and everything else is written as UTF-8, so rejected bytes at or above 0x80 come back
// unchanged.
std::string encode(std::u32string_view text) {
    std::string encoded;
    for (char32_t c : text) {
        if (c >= 0xDC80 && c <= 0xDCFF) {
            encoded += static_cast<char>(c - 0xDC00);
        } else {
            utf8::append(encoded, c);
        }
    }
    return encoded;
}

}  // namespace

// Unlike decode, this keeps accepted sequences as their original bytes and replaces only rejected
// bytes, one escape each.
std::string python_text(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        if (auto code = decode_at(text, i)) {
            shown.append(text.substr(i, code->length));
            i += code->length;
        } else {
            shown += surrogate_escape(static_cast<unsigned char>(text[i++]));
        }
    }
    return shown;
}

// ---------------------------------------------------------------------------
// Line wrapping as Python's textwrap.wrap() does it for help texts: runs of
// whitespace collapse to one space, words break after hyphens between
// letters, and words longer than a line are cut.

namespace {

// Only these six ASCII characters count, so non-ASCII spaces stay inside words.
bool is_space(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Python's \w over ASCII; characters beyond ASCII count as letters.
bool is_word(char32_t c) {
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '_';
}

bool is_letter(char32_t c) { return is_word(c) && !(c >= '0' && c <= '9'); }

// Characters that may come before an em-dash run: word characters plus the listed punctuation.
bool is_word_punctuation(char32_t c) {
    return is_word(c) || std::u32string_view(U"!\"'&.,?").find(c) != std::u32string_view::npos;
}

bool is_blank(std::u32string_view chunk) {
    return std::all_of(chunk.begin(), chunk.end(), is_space);
}

// Splits decoded text into chunks of whitespace runs and word pieces. A word piece ends before
// whitespace, after a hyphen that hyphen_break_at accepts, or before a dash run that em_dash_at
// accepts. It keeps a reference, so the text must outlive the splitter.
class ChunkSplitter {
  public:
    explicit ChunkSplitter(const std::u32string& text) : text_(text) {}

    std::vector<std::u32string> split() const {
        std::vector<std::u32string> chunks;
        std::size_t start = 0;
        while (start < text_.size()) {
            std::size_t end = is_space(text_[start]) ? space_end(start) : word_chunk_end(start);
            chunks.push_back(text_.substr(start, end - start));
            start = end;
        }
        return chunks;
    }

  private:
    // Returns 0 outside the text, so lookbehind and lookahead at either end compare as neither
    // letter, dash nor space instead of indexing past the string.
    char32_t at(std::ptrdiff_t i) const {
        if (i < 0 || i >= static_cast<std::ptrdiff_t>(text_.size())) return 0;
        return text_[static_cast<std::size_t>(i)];
    }

    std::size_t space_end(std::size_t i) const {
        while (i < text_.size() && is_space(text_[i])) ++i;
        return i;
    }

    // Relies on at() returning 0 past the end, so the loop stops at the end of the text.
    std::size_t dash_run_end(std::size_t i) const {
        while (at(static_cast<std::ptrdiff_t>(i)) == '-') ++i;
        return i;
    }

    // Two or more dashes at `i` leading into a word, after word punctuation.
    bool em_dash_at(std::size_t i) const {
        std::size_t end = dash_run_end(i);
        auto here = static_cast<std::ptrdiff_t>(i);
        return is_word_punctuation(at(here - 1)) && end - i >= 2 &&
               is_word(at(static_cast<std::ptrdiff_t>(end)));
    }

    // The dash at `i` ends a chunk: letters (or letter-dash-letter) before
    // it, and letter, optional dash, letter after it.
    bool hyphen_break_at(std::size_t i) const {
        // In "well-known" the dash at index 4 has "ll" before it and "kn" after it, so the chunk
        // "well-" ends after it; in "a-b" the single letters fail both tests and the word stays
        // whole.
        auto h = static_cast<std::ptrdiff_t>(i);
        bool after_letters = (is_letter(at(h - 2)) && is_letter(at(h - 1))) ||
                             (is_letter(at(h - 3)) && at(h - 2) == '-' && is_letter(at(h - 1)));
        bool before_letters = is_letter(at(h + 1)) &&
                              (is_letter(at(h + 2)) || (at(h + 2) == '-' && is_letter(at(h + 3))));
        return at(h) == '-' && after_letters && before_letters;
    }

    // The loop starts at start+1, so every chunk holds at least one character and split always
    // advances. An em-dash run found mid-word ends the chunk before it, and the next call,
    // starting on that run, returns the run alone.
    std::size_t word_chunk_end(std::size_t start) const {
        if (em_dash_at(start)) return dash_run_end(start);
        for (std::size_t i = start + 1;; ++i) {
            if (i >= text_.size() || is_space(text_[i])) return i;
            if (hyphen_break_at(i)) return i + 1;
            if (em_dash_at(i)) return i;
        }
    }

    const std::u32string& text_;
};

// Puts as much of an over-long chunk on the line as fits, preferring to cut
// after a hyphen.
void cut_long_chunk(std::vector<std::u32string>& pending, std::vector<std::u32string>& line,
                    std::size_t line_length, std::size_t width) {
    // Room left on the line, 0 when the line is already full.
    std::size_t space_left = width > line_length ? width - line_length : 0;
    std::u32string& chunk = pending.back();
    std::size_t end = space_left;
    if (chunk.size() > space_left) {
        // Looks for the last hyphen at or before space_left-1, so the piece cut after it still
        // fits. A hyphen at 0 or after only dashes is not used, and then the cut is hard at
        // space_left. Example: "abc-defghij" with space_left 6 finds the hyphen at 3, end becomes
        // 4, and "abc-" goes on the line.
        std::size_t hyphen = chunk.rfind(U'-', space_left == 0 ? 0 : space_left - 1);
        bool usable = space_left > 0 && hyphen != std::u32string::npos && hyphen > 0 &&
                      chunk.find_first_not_of(U'-') < hyphen;
        if (usable) end = hyphen + 1;
    }
    // With space_left 0 this pushes an empty piece that wrap drops as blank, and the chunk stays
    // whole for the next line.
    line.push_back(chunk.substr(0, end));
    chunk.erase(0, end);
}

}  // namespace

// Leading whitespace sets pending_space but adds nothing while the result is empty, and trailing
// whitespace is never followed by a character, so "  a \t b  " becomes "a b".
std::string collapse_whitespace(std::string_view text) {
    std::string collapsed;
    bool pending_space = false;
    for (char c : text) {
        if (is_space(static_cast<unsigned char>(c))) {
            pending_space = true;
            continue;
        }
        if (pending_space && !collapsed.empty()) collapsed += ' ';
        pending_space = false;
        collapsed += c;
    }
    return collapsed;
}

// Each round drops a blank chunk at the start of every line but the first and takes whole chunks
// while they fit. It then cuts the next chunk if it alone is wider than the line and drops a
// trailing blank. Example: "aa bb cc" at width 5 gives "aa bb" (5 wide), then the space is dropped
// and "cc" follows.
std::vector<std::string> wrap(std::string_view text, int width_limit) {
    const std::u32string normalized = decode(collapse_whitespace(text));
    std::vector<std::u32string> pending = ChunkSplitter(normalized).split();
    // Reversed so the next chunk sits at the back and can be popped.
    std::reverse(pending.begin(), pending.end());
    // A width below 1 becomes 1, so an over-long chunk always gives up at least one character and
    // each round makes progress.
    const auto width = static_cast<std::size_t>(std::max(width_limit, 1));
    std::vector<std::string> lines;
    while (!pending.empty()) {
        if (!lines.empty() && is_blank(pending.back())) pending.pop_back();
        std::vector<std::u32string> line;
        std::size_t length = 0;
        while (!pending.empty() && length + pending.back().size() <= width) {
            length += pending.back().size();
            line.push_back(std::move(pending.back()));
            pending.pop_back();
        }
        if (!pending.empty() && pending.back().size() > width) {
            cut_long_chunk(pending, line, length, width);
        }
        if (!line.empty() && is_blank(line.back())) line.pop_back();
        // A round that took only blanks produces no line and continues with the remaining chunks.
        if (line.empty()) continue;
        std::u32string joined;
        for (const auto& chunk : line) joined += chunk;
        lines.push_back(encode(joined));
    }
    return lines;
}

std::string fill(std::string_view text, int width) { return join(wrap(text, width), "\n"); }

}  // namespace brolt::argparse::detail
