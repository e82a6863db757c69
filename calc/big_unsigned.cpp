#include "calc/big_unsigned.h"

#include <algorithm>

namespace calc::detail {

BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigUnsigned BigUnsigned::FromDecimalDigits(std::string_view digits) {
    BigUnsigned value;
    for (const char c : digits) {
        value.MultiplyBy(10);
        value.Add(BigUnsigned(static_cast<std::uint64_t>(c - '0')));
    }
    return value;
}

void BigUnsigned::Trim() noexcept {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUnsigned::BitLength() const noexcept {
    if (limbs_.empty()) return 0;
    int top = 32;
    while ((limbs_.back() >> (top - 1)) == 0) --top;
    return static_cast<int>(limbs_.size() - 1) * 32 + top;
}

bool BigUnsigned::Bit(int index) const noexcept {
    const auto limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1) != 0;
}

BigUnsigned& BigUnsigned::MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
    return *this;
}

BigUnsigned& BigUnsigned::MultiplyByPowerOfTen(int n) {
    constexpr std::uint32_t kTenToTheNinth = 1'000'000'000;
    for (; n >= 9; n -= 9) MultiplyBy(kTenToTheNinth);
    for (; n > 0; --n) MultiplyBy(10);
    return *this;
}

BigUnsigned& BigUnsigned::ShiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return *this;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    limbs_.insert(limbs_.begin(), whole, 0);
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::size_t i = whole; i < limbs_.size(); ++i) {
            const std::uint32_t limb = limbs_[i];
            limbs_[i] = (limb << part) | carry;
            carry = limb >> (32 - part);
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    return *this;
}

BigUnsigned& BigUnsigned::Add(const BigUnsigned& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const std::uint64_t sum =
            std::uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
        limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

BigUnsigned& BigUnsigned::Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t difference =
            std::int64_t{limbs_[i]} - (i < other.limbs_.size() ? other.limbs_[i] : 0) - borrow;
        borrow = difference < 0 ? 1 : 0;
        if (difference < 0) difference += std::int64_t{1} << 32;
        limbs_[i] = static_cast<std::uint32_t>(difference);
    }
    Trim();
    return *this;
}

BigUnsigned Multiply(const BigUnsigned& a, const BigUnsigned& b) {
    BigUnsigned product;
    if (a.IsZero() || b.IsZero()) return product;
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
            const std::uint64_t sum =
                std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
            product.limbs_[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.Trim();
    return product;
}

int Compare(const BigUnsigned& a, const BigUnsigned& b) noexcept {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

BigSigned& BigSigned::Add(const BigSigned& other) {
    if (negative == other.negative) {
        magnitude.Add(other.magnitude);
    } else if (Compare(magnitude, other.magnitude) >= 0) {
        magnitude.Subtract(other.magnitude);
    } else {
        BigUnsigned larger = other.magnitude;
        larger.Subtract(magnitude);
        magnitude = std::move(larger);
        negative = other.negative;
    }
    if (magnitude.IsZero()) negative = false;
    return *this;
}

}  // namespace calc::detail
