# Sanitizer builds apply to everything compiled in the tree.
if(LUMICORD_ASAN)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(LUMICORD_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if(LUMICORD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "LUMICORD_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
    endif()
    # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
    # Optimised a little: unoptimised container code made a flood of frames cost 7 us each.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined -O1)
    add_link_options(-fsanitize=address,undefined)
endif()
