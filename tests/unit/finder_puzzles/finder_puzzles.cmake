# The puzzle generator: the finder's table test, its evaluation tool and the finder benchmark
# include this file, whichever of them is built first defines the library.
if(NOT TARGET spotwise_finder_puzzles)
    add_library(spotwise_finder_puzzles STATIC
        ${CMAKE_CURRENT_LIST_DIR}/canvas_codecs.cpp
        ${CMAKE_CURRENT_LIST_DIR}/photo_library.cpp
        ${CMAKE_CURRENT_LIST_DIR}/planted_differences.cpp
        ${CMAKE_CURRENT_LIST_DIR}/puzzle_canvas.cpp
        ${CMAKE_CURRENT_LIST_DIR}/puzzle_generator.cpp
        ${CMAKE_CURRENT_LIST_DIR}/puzzle_scoring.cpp
        ${CMAKE_CURRENT_LIST_DIR}/screen_scenery.cpp)
    target_include_directories(spotwise_finder_puzzles PUBLIC ${CMAKE_CURRENT_LIST_DIR}
                                                              ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(spotwise_finder_puzzles PUBLIC spotwise_host)
    if(NOT MSVC)
        target_compile_options(spotwise_finder_puzzles PRIVATE -Wshadow -Wconversion -Wpedantic)
        # Making the puzzles is not what the tests examine: optimised even in the sanitizer's
        # Debug build (still instrumented), it keeps the table test short there.
        target_compile_options(spotwise_finder_puzzles PRIVATE $<$<CONFIG:Debug>:-O2>)
    endif()
endif()
