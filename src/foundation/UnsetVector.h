#pragma once
// A vector whose growing leaves its new values unset instead of clearing
// them: for tables of megabytes of which only the entries marked elsewhere
// are ever read, so that making one costs no pass over its memory, and
// pages never written are never made. Only for values without
// initializers of their own (trivially default constructible).

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvex {

template <typename T>
class LeavingUnset : public std::allocator<T> {
public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = LeavingUnset<U>;
    };
    LeavingUnset() = default;
    template <typename U>
    explicit LeavingUnset(const LeavingUnset<U>& /*other*/) noexcept {}

    template <typename U>
    void construct(U* place) noexcept {
        static_assert(std::is_trivially_default_constructible_v<U>, "its initializers would be left out");
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

template <typename T>
using UnsetVector = std::vector<T, LeavingUnset<T>>;

}  // namespace corvex
