#pragma once

/// Marks what the shared library offers to its hosts. Everything else is hidden.
#define VEK_API __attribute__((visibility("default")))

/// Marks a small inline operation that a host's code inlines whatever its optimizer weighs.
#define VEK_INLINE [[gnu::always_inline]] inline

/// Ends the header of a geometry template: its float and double forms live in the library.
#define VEK_EXTERN_PRECISIONS(Class)    \
    extern template class Class<float>; \
    extern template class Class<double>

/// Ends the source file of a geometry template.
#define VEK_INSTANTIATE_PRECISIONS(Class) \
    template class Class<float>;          \
    template class Class<double>
