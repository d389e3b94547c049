#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tce::db {

// A set of column positions (the fields assigned in a row), kept as bits. The first 192
// columns live inside the object (32 bytes, one per pending row of a cached table); wider
// tables spill into a vector.
class FieldSet {
public:
    FieldSet() = default;
    FieldSet(const FieldSet& other)
        : inline_(other.inline_),
          extra_(other.extra_ ? std::make_unique<std::vector<std::uint64_t>>(*other.extra_) : nullptr) {}
    FieldSet& operator=(const FieldSet& other) {
        if (this != &other) *this = FieldSet(other);
        return *this;
    }
    FieldSet(FieldSet&&) noexcept = default;
    FieldSet& operator=(FieldSet&&) noexcept = default;

    void add(std::size_t column) {
        const std::size_t word = column / 64;
        std::uint64_t bit = std::uint64_t{1} << (column % 64);
        if (word < Inline) {
            inline_[word] |= bit;
            return;
        }
        if (!extra_) extra_ = std::make_unique<std::vector<std::uint64_t>>();
        if (extra_->size() <= word - Inline) extra_->resize(word - Inline + 1, 0);
        (*extra_)[word - Inline] |= bit;
    }
    bool contains(std::size_t column) const {
        const std::size_t word = column / 64;
        const std::uint64_t bits = word < Inline ? inline_[word]
                                   : extra_ && word - Inline < extra_->size() ? (*extra_)[word - Inline] : 0;
        return (bits >> (column % 64) & 1) != 0;
    }
    // The set as bytes, usable as a hash key.
    std::string key() const {
        std::string bytes(reinterpret_cast<const char*>(inline_.data()), sizeof inline_);
        if (extra_) bytes.append(reinterpret_cast<const char*>(extra_->data()), extra_->size() * sizeof(std::uint64_t));
        while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
        return bytes;
    }

    bool operator==(const FieldSet& other) const {
        if (inline_ != other.inline_) return false;
        const std::size_t mine = extra_ ? extra_->size() : 0;
        const std::size_t theirs = other.extra_ ? other.extra_->size() : 0;
        for (std::size_t i = 0; i < mine || i < theirs; ++i) {
            if ((i < mine ? (*extra_)[i] : 0) != (i < theirs ? (*other.extra_)[i] : 0)) return false;
        }
        return true;
    }

private:
    static constexpr std::size_t Inline = 3;
    std::array<std::uint64_t, Inline> inline_{};
    std::unique_ptr<std::vector<std::uint64_t>> extra_;
};

} // namespace tce::db
