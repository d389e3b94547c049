#pragma once
#include <utility>

namespace tce::db {

// Owns one reference to a reference-counted Firebird interface (attachment, transaction,
// statement, cursor, blob, metadata) and releases it when destroyed.
//
// The closing calls of the API (commit, rollback, detach, free, close) release the interface
// themselves when they succeed and leave it to the caller when they fail. So after a closing call
// the holder is told which: closed() when it succeeded (the holder forgets the pointer), nothing
// when it failed (the holder still releases it).
template <class Interface>
class InterfaceRef {
public:
    InterfaceRef() = default;
    // Takes over a reference (a pointer the API returned); nullptr holds nothing.
    explicit InterfaceRef(Interface* pointer) noexcept : pointer_(pointer) {}
    ~InterfaceRef() { reset(); }
    InterfaceRef(InterfaceRef&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    InterfaceRef& operator=(InterfaceRef&& other) noexcept {
        if (this != &other) reset(std::exchange(other.pointer_, nullptr));
        return *this;
    }
    InterfaceRef(const InterfaceRef&) = delete;
    InterfaceRef& operator=(const InterfaceRef&) = delete;

    Interface* get() const noexcept { return pointer_; }
    Interface* operator->() const noexcept { return pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

    // Releases the reference held now, if any, and holds `pointer` instead.
    void reset(Interface* pointer = nullptr) noexcept {
        if (pointer_) pointer_->release();
        pointer_ = pointer;
    }
    // A closing call succeeded and released the interface: forget it without releasing.
    void closed() noexcept { pointer_ = nullptr; }

private:
    Interface* pointer_ = nullptr;
};

} // namespace tce::db
