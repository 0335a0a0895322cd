#pragma once

#include <typeinfo>

namespace VEK::Platform {

/// The name of a type as source code writes it, namespaces included.
class TypeName {
public:
    explicit TypeName(const std::type_info& type) noexcept;
    ~TypeName();

    TypeName(const TypeName&) = delete;
    TypeName& operator=(const TypeName&) = delete;

    /// Null when there was no memory for it.
    const char* Text() const { return mText; }

private:
    char* mText;
};

}  // namespace VEK::Platform
