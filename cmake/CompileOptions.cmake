# Options for everything that this project compiles. None of them reaches a host's own targets.

if(PROJECT_IS_TOP_LEVEL AND NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "The kind of build" FORCE)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)

# No fused multiply-add, so that a vertex has the same bits on every processor.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-math-errno)

if(VEK_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

if(VEK_SANITIZE)
    add_compile_options(-fsanitize=${VEK_SANITIZE} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VEK_SANITIZE})
endif()
