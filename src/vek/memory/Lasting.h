#pragma once

namespace VEK::Objects::detail {

/// A static that is never destroyed. A host's own statics may use it to the very end, and the
/// host's allocator, which may have made its blocks, can be gone by the time the library unloads.
template <class T>
union Lasting {
    constexpr Lasting() : value() {}
    ~Lasting() {}  // NOLINT(modernize-use-equals-default): a defaulted one would be deleted

    T value;
};

}  // namespace VEK::Objects::detail
