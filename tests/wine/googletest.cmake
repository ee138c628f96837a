# GoogleTest for the cross build, compiled from the sources that libgtest-dev ships, with the
# target names that find_package(GTest) gives on the host.
set(SPOTWISE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# Windows primitives rather than pthreads inside GoogleTest, as a native build would use.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${SPOTWISE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock gmock_main)
    # Third-party code: built with its own warning flags rather than ours (our -Werror must not
    # stop on a warning in GoogleTest's sources), and its headers are system headers to the tests
    # that include them, as an installed GoogleTest's are.
    get_target_property(options ${lib} COMPILE_OPTIONS)
    if(options)
        list(REMOVE_ITEM options ${SPOTWISE_WARNING_FLAGS})
        set_target_properties(${lib} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
    set_target_properties(${lib} PROPERTIES SYSTEM ON)
    if(NOT TARGET GTest::${lib})
        add_library(GTest::${lib} ALIAS ${lib})
    endif()
endforeach()
