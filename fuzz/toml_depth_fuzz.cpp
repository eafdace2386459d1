// Builds deeply nested TOML documents from a short recipe and reads them:
// table headers, dotted keys, arrays and inline tables mixed at any depth, up
// to millions of levels, with a mutated tail. Reading must end in a document
// or a parse error, never a crash; a document read is copied and shown.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "brolt/util/errors.hpp"
#include "brolt/util/toml_values.hpp"

namespace {

constexpr std::size_t kMaxSize = 16 << 20;

class Recipe {
  public:
    Recipe(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }
    // A count from 1 up to about a million, spread over orders of magnitude.
    std::size_t count() {
        std::uint8_t value = byte();
        return (static_cast<std::size_t>(value & 0x0f) + 1) << (value >> 4);
    }
    std::string_view rest() const {
        return empty() ? std::string_view()
                       : std::string_view(reinterpret_cast<const char*>(data_) + position_,
                                          size_ - position_);
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

std::string dotted_key(std::size_t parts) {
    std::string key = "a";
    for (std::size_t i = 1; i < parts; ++i) key += ".a";
    return key;
}

// One nesting step: the text that opens it and the text that closes it.
struct Step {
    std::string open;
    std::string close;
};

Step next_step(Recipe& recipe) {
    switch (recipe.byte() % 6) {
        case 0:
            return {"[", "]"};
        case 1:
            return {"[{a = ", "}]"};
        case 2:
            return {"[1, [", "], 2]"};
        case 3:
            return {"{x = 1, \"q\".a = ", "}"};
        case 4:
            return {"[{" + dotted_key(recipe.count()) + " = ", "}]"};
        default:
            return {"{" + dotted_key(recipe.count()) + " = ", "}"};
    }
}

// A header line, a dotted key, then up to 8 runs of nesting steps around a
// value, and the recipe's remaining bytes before the closing text.
std::string build_document(Recipe& recipe) {
    std::string document;
    switch (recipe.byte() % 3) {
        case 1:
            document += "[" + dotted_key(recipe.count()) + "]\n";
            break;
        case 2:
            document += "[[" + dotted_key(recipe.count()) + "]]\n";
            break;
    }
    document += dotted_key(recipe.count()) + " = ";
    std::string closing;  // written backwards, turned round at the end
    for (int run = 0; run < 8 && !recipe.empty() && document.size() < kMaxSize; ++run) {
        Step step = next_step(recipe);
        std::size_t times = recipe.count();
        for (std::size_t i = 0; i < times && document.size() < kMaxSize; ++i) {
            document += step.open;
            closing.append(step.close.rbegin(), step.close.rend());
        }
    }
    document += "1";
    document += recipe.rest();
    std::reverse(closing.begin(), closing.end());
    return document + closing + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Recipe recipe(data, size);
    std::string document = build_document(recipe);
    try {
        toml::table table = toml::parse(document);
        toml::table copy = table;
        brolt::python_repr(copy);
    } catch (const toml::parse_error&) {
    } catch (const brolt::Error&) {
    }
    return 0;
}
